#include "UserCustomSettingsFrameClientsCommandes.h"

#include "DBView.h"
#include "DBViewCustomers.h"
#include "DBViewOrders.h"
#include "FrameEditionClientsCommandes.h"

#include <QHeaderView>
#include <QTableView>

PERSIST_REGISTER_CLASS(UserCustomSettingsFrameClientsCommandes, "UserCustomSettingsFrameClientsCommandes");

UserCustomSettingsFrameClientsCommandes::UserCustomSettingsFrameClientsCommandes() = default;

UserCustomSettingsFrameClientsCommandes::~UserCustomSettingsFrameClientsCommandes() = default;

Serializable* UserCustomSettingsFrameClientsCommandes::newInstance()
{
    return new UserCustomSettingsFrameClientsCommandes();
}

QString UserCustomSettingsFrameClientsCommandes::className() const
{
    return QStringLiteral("UserCustomSettingsFrameClientsCommandes");
}

QString UserCustomSettingsFrameClientsCommandes::classNameForInstMap() const
{
    return className();
}

void UserCustomSettingsFrameClientsCommandes::sync()
{
    UserCustomPropertyDialog::sync();
    SContext::syncMember(context(), QStringLiteral("header_geometry_customers"), mHeaderGeometryCustomers);
    SContext::syncMember(context(), QStringLiteral("header_geometry_orders"), mHeaderGeometryOrders);
}

const char* UserCustomSettingsFrameClientsCommandes::classNameLowLevel() const
{
    return "UserCustomSettingsFrameClientsCommandes";
}

void UserCustomSettingsFrameClientsCommandes::copy(const Serializable* other)
{
    const auto* source = dynamic_cast<const UserCustomSettingsFrameClientsCommandes*>(other);
    if (!source || source == this)
        return;
    UserCustomPropertyDialog::copy(other);
    mHeaderGeometryCustomers = source->mHeaderGeometryCustomers;
    mHeaderGeometryOrders = source->mHeaderGeometryOrders;
    clearSmartListParent();
}

void UserCustomSettingsFrameClientsCommandes::capColumnWidths(QTableView* table)
{
    QHeaderView* header = table ? table->horizontalHeader() : nullptr;
    if (!header)
        return;
    header->setMaximumSectionSize(MAX_COLUMN_WIDTH);
    for (int i = 0; i < header->count(); ++i) {
        if (header->sectionSize(i) > MAX_COLUMN_WIDTH)
            header->resizeSection(i, MAX_COLUMN_WIDTH);
    }
}

void UserCustomSettingsFrameClientsCommandes::restoreHeaderGeometry(QTableView* table, const QByteArray& state)
{
    if (table && table->horizontalHeader()) {
        table->horizontalHeader()->restoreState(state);
        capColumnWidths(table);
    }
}

void UserCustomSettingsFrameClientsCommandes::saveHeaderGeometry(QTableView* table, QByteArray& state)
{
    if (table && table->horizontalHeader())
        state = table->horizontalHeader()->saveState();
}

void UserCustomSettingsFrameClientsCommandes::restoreGeometry(QWidget* widget)
{
    auto* frame = qobject_cast<FrameEditionClientsCommandes*>(widget);
    if (!frame || !frame->viewCustomers() || !frame->viewOrders())
        return;
    restoreHeaderGeometry(frame->viewCustomers()->dbView()->tableView(), mHeaderGeometryCustomers);
    restoreHeaderGeometry(frame->viewOrders()->dbView()->tableView(), mHeaderGeometryOrders);
    // Widths the merchant gave are kept, not fitted to the rows again.
    if (!mHeaderGeometryCustomers.isEmpty())
        frame->viewCustomers()->dbView()->setColumnsSizedByUser(true);
    if (!mHeaderGeometryOrders.isEmpty())
        frame->viewOrders()->dbView()->setColumnsSizedByUser(true);
}

void UserCustomSettingsFrameClientsCommandes::saveGeometry(QWidget* widget)
{
    auto* frame = qobject_cast<FrameEditionClientsCommandes*>(widget);
    if (!frame || !frame->viewCustomers() || !frame->viewOrders())
        return;
    saveHeaderGeometry(frame->viewCustomers()->dbView()->tableView(), mHeaderGeometryCustomers);
    saveHeaderGeometry(frame->viewOrders()->dbView()->tableView(), mHeaderGeometryOrders);
}
