/*
 * Adds two choice lists to the shared date criterion, each made of label and value pairs, the
 * value being what the filter stores or compares. The current filter is loaded last, once both
 * lists exist to show it.
 */
#include "AdvancedSearchDialogOrders.h"

#include "AdvancedSearchPropertiesOrders.h"
#include "ModuleShop.h"
#include "ModuleShopManager.h"
#include "TableOrder.h"
#include "WidgetEditionOrder.h"

#include <QVBoxLayout>

AdvancedSearchDialogOrders::AdvancedSearchDialogOrders(QWidget* parent, AdvancedSearchProperties* filter)
    : AdvancedSearchDialogShopRecords(parent, filter, new AdvancedSearchPropertiesOrders())
{
    QList<QPair<QString, QVariant>> statuses;
    // Both ends are included, so a status added after READY_IN_PICKUP_POINT would not be offered
    // until this bound changes.
    for (int status = TableOrder::CANCELED; status <= TableOrder::READY_IN_PICKUP_POINT; ++status)
        statuses << qMakePair(TableOrder::orderStatusTranlation(TableOrder::OrderStatus(status)), QVariant(status));
    addListeChoice(TableOrder::F_STATUT_ORDER, WidgetEditionOrder::label_OrderStatut(), statuses);
    QList<QPair<QString, QVariant>> payments;
    // One choice per payment module, shown by name and identified by its module id.
    for (ModuleShop* module : ModuleShopManager().listModules(ModuleShopManager::TYPE_MODULE_PAYMENT))
        payments << qMakePair(module->name(), QVariant(module->idModule()));
    addListeChoice(TableOrder::F_TYPE_PAYMENT, WidgetEditionOrder::label_OrderTypePayment(), payments);
    criteriaLayout()->addStretch(0);
    readProperties(filter);
}
