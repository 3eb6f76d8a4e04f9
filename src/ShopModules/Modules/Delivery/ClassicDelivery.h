#pragma once
#include "DeliveryRangeSettings.h"
#include "ModuleDelivery.h"
#include "ModuleSettings.h"

#include <QCoreApplication>

// The settings of one delivery way: its price grids by weight and by order amount, which of
// them the shop charges by, and the tax rule applied to the delivery price.
class ClassicDeliverySettings : public ModuleSettings
{
public:
    typedef int TypeDeliveryCharging;
    static const TypeDeliveryCharging TYPE_CHARGING_BY_PRICE = 2;
    static const TypeDeliveryCharging TYPE_CHARGING_BY_WEIGHT = 3;

    void sync() override;
    // The grid of the chosen type is checked by the settings form before it saves.
    bool settingsAreCorrectlyFilled() const override { return true; }

    TypeDeliveryCharging typeDeliveryCharging() const { return type_computing; }
    // The grid of the charging type; null for a type that has none.
    const DeliveryRangeSettings* chargedGrid() const;

    DeliveryRangeSettings ranges_by_weight;               // "ranges_by_weight"
    DeliveryRangeSettings ranges_by_price;                // "ranges_by_price"
    TypeDeliveryCharging type_computing = TYPE_CHARGING_BY_PRICE; // "type_computing"
    qint64 tax_rule = -1;                                 // "tax_rule": SQL id of the tax rule row, -1 none
};

// The shop's delivery module: each of its records is a carrier with its own price grids.
class ClassicDelivery : public ModuleDelivery
{
    Q_DECLARE_TR_FUNCTIONS(ModuleDelivery)
public:
    static const QString ID_MODULE; // "classic_delivery"

    QString idModule() const override { return ID_MODULE; }
    QString label(TypeLabel kind) const override;
    // ":/modules/delivery/classic_delivery.png", a resource of the application.
    QString iconFilePath() const override;
    // The class of constants "id_tax_rule", "type_delivery_charging" and "zones": one entry per
    // row of the charged grid, most specific zone first, with its ranges in ascending order
    // and their prices. A cell without price (negative or missing) is written null, and so is
    // a negative price beyond the last range: the server offers no delivery there.
    QString computePhpFile(const Document* doc, const Serializable* settings) const override;
    ModuleSettings* newInstanceOfModuleSettings() const override;
    // A ClassicDeliverySettingsWidget.
    ModuleSettingsWidget* newInstanceOfModuleSettingsWidget(QWidget* parent) const override;
};
