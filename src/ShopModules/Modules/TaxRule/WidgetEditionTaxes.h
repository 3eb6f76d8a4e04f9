#pragma once
#include "DocumentGlobalShopParameters.h"
#include "DocumentModuleGlobalSerializableWrapper.h"

#include <QWidget>

class QComboBox;
class WidgetListingTaxRules;

// The content of the taxes frame: the listing of the shop's tax rules (the first one is the
// shop's default rule) and the choice of how the storefront shows prices.
class WidgetEditionTaxes : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetEditionTaxes(QWidget* parent);
    ~WidgetEditionTaxes() override;

    // Stores the default tax rule (the first tile's rule, -1 without one) and the price
    // display, both in one transaction; a record whose value did not change is not written.
    // False when they could not be stored; true without an open shop (nothing to store).
    bool saveProperties();

    WidgetListingTaxRules* listing() const { return mListing; }
    QComboBox* comboDisplayPrices() const { return mComboDisplayPrices; }

    static QString messageSaveFailed();

public slots:
    void onTaxRulesChange();

private:
    // The order of the tiles is not stored with the rules: the default rule is put back in
    // the first place when the page opens (before its changes are watched).
    void putDefaultRuleFirst();
    long long defaultTaxRuleId() const;
    // A tile moved to the first place makes its rule the default: asked first, as removing the
    // default is. False when the merchant cancels: the tiles are then put back in their order.
    bool confirmMovedDefault();
    // The tiles' keys in view order: the order the last accepted change left.
    QStringList tileOrder() const;
    void restoreOrder();

    QStringList mOrder;
    bool mRestoringOrder = false;

    DocumentGlobalShopParameters mGlobalParameters;
    DocumentModuleGlobalSerializableWrapper mGlobalSettings;
    WidgetListingTaxRules* mListing;
    QComboBox* mComboDisplayPrices;
};
