/*
 * Builds the form of a delivery way and moves values between it and a ClassicDeliverySettings. The
 * constructor fills the two combo boxes and creates both grids, retrieveValues() loads the
 * settings into them, and saveValues() writes them back once the chosen grid validates. An entry
 * is tied to its setting by its item data, not by its text or position, so entries can be
 * reordered or translated. mTaxRulesListed, set once in the constructor, decides whether loading
 * and saving touch the tax rule.
 */
#include "ClassicDeliverySettingsWidget.h"

#include "ClassicDelivery.h"
#include "ClassicTaxRuleSettings.h"
#include "CurrencyUtils.h"
#include "FormProduct.h"
#include "LogUtils.h"
#include "ModuleTaxRule.h"
#include "Project.h"
#include "WidgetDeliveryZoneSetting.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

void addInRow(QVBoxLayout* layout, QWidget* widget)
{
    // The stretch takes the spare width, so the widget is not widened to fill the line.
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(widget);
    row->addStretch();
    layout->addLayout(row);
}

} // namespace

// Defined with the form, which the module's own file does not need to know.
ModuleSettingsWidget* ClassicDelivery::newInstanceOfModuleSettingsWidget(QWidget* parent) const
{
    return new ClassicDeliverySettingsWidget(parent);
}

ClassicDeliverySettingsWidget::ClassicDeliverySettingsWidget(QWidget* parent)
    : ModuleSettingsWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    mChargingType = new QComboBox(this);
    mChargingType->addItem(tr("By price"), int(ClassicDeliverySettings::TYPE_CHARGING_BY_PRICE));
    mChargingType->addItem(tr("By weight"), int(ClassicDeliverySettings::TYPE_CHARGING_BY_WEIGHT));
    // activated is emitted when the user picks an entry, not when code sets the index, so
    // retrieveValues() has to call the slot itself.
    connect(mChargingType, QOverload<int>::of(&QComboBox::activated), this,
            &ClassicDeliverySettingsWidget::onTypeDeliveryChargingChange);
    addInRow(layout, mChargingType);

    layout->addWidget(new QLabel(tr("Tax rule applied to this shipping amount"), this));
    mTaxRule = new QComboBox(this);
    const LocalSqlDatabase* db = Project::instance() ? Project::instance()->activeLocalDB() : nullptr;
    QList<Document> rules;
    // This needs both an open project database and a successful query. An empty list that was read
    // still counts as listed, so the -1 entry can be chosen and saved.
    mTaxRulesListed = db && ModuleTaxRule::getAllTaxRules(db, rules);
    if (mTaxRulesListed) {
        // -1 charges the shipping amount without tax; with rules to choose from, the entry says
        // so instead of saying that there is none.
        QString noTax = tr("No tax on the shipping amount");
        if (rules.isEmpty())
            noTax = QCoreApplication::translate("TabPrice", "No tax rules defined !");
        mTaxRule->addItem(noTax, QVariant::fromValue<qlonglong>(-1));
        for (const Document& rule : qAsConst(rules)) {
            // A rule whose settings can't be read gets no entry here; if it is the stored one,
            // retrieveValues() adds an entry for it.
            ClassicTaxRuleSettings settings;
            if (ModuleTaxRule::getTaxRule(db, rule.sqlId(), &settings, -1))
                mTaxRule->addItem(settings.ruleName(), QVariant::fromValue<qlonglong>(rule.sqlId()));
        }
    } else {
        LOG_STREAM(2) << "delivery form: the tax rules can't be listed";
        mTaxRule->setEnabled(false);
    }
    addInRow(layout, mTaxRule);

    mWeightGrid = new WidgetDeliveryZoneSetting(this, QStringLiteral("Kg"));
    mPriceGrid = new WidgetDeliveryZoneSetting(
        this, CurrencyUtils::currencySymbol(FormProduct::defaultCurrency(), QLocale::CurrencySymbol));
    mPriceGrid->setDecimals(FormProduct::priceDecimals(), FormProduct::defaultCurrency());
    layout->addWidget(mWeightGrid);
    layout->addWidget(mPriceGrid);
}

void ClassicDeliverySettingsWidget::retrieveValues(ModuleSettings* moduleSettings)
{
    auto* settings = dynamic_cast<ClassicDeliverySettings*>(moduleSettings);
    if (!settings)
        return;
    int index = mChargingType->findData(settings->typeDeliveryCharging());
    if (index < 0) {
        // A type the form does not offer has no grid on the server: show the default one.
        LOG_STREAM(2) << "delivery form: charging type " << settings->typeDeliveryCharging() << " not offered";
        // Saving the form then replaces the unknown type with the one shown here.
        index = mChargingType->findData(int(ClassicDeliverySettings::TYPE_CHARGING_BY_PRICE));
    }
    mChargingType->setCurrentIndex(index);
    mWeightGrid->retrieveProperties(&settings->ranges_by_weight);
    mPriceGrid->retrieveProperties(&settings->ranges_by_price);
    // Setting the index above did not run the slot. Until this call the constructor has left both
    // grids unhidden.
    onTypeDeliveryChargingChange();

    if (!mTaxRulesListed)
        return;
    // A stored -1 finds the entry without tax. A stored 42 that has no entry gets one with 42 as
    // its data, so saving the untouched form writes 42 back, and loading again finds that entry
    // instead of adding a second.
    const qlonglong taxRule = settings->tax_rule;
    index = mTaxRule->findData(QVariant::fromValue(taxRule));
    if (index < 0 && taxRule >= 0) {
        // A rule that can't be read now stays chosen until the merchant picks another.
        mTaxRule->addItem(tr("Unavailable tax rule (%1)").arg(taxRule), QVariant::fromValue(taxRule));
        index = mTaxRule->count() - 1;
    }
    if (index >= 0)
        mTaxRule->setCurrentIndex(index);
}

void ClassicDeliverySettingsWidget::onTypeDeliveryChargingChange()
{
    const int type = mChargingType->currentData().toInt();
    // Both grids are hidden first, so a type without a grid shows none.
    mWeightGrid->hide();
    mPriceGrid->hide();
    if (type == ClassicDeliverySettings::TYPE_CHARGING_BY_WEIGHT)
        mWeightGrid->show();
    else if (type == ClassicDeliverySettings::TYPE_CHARGING_BY_PRICE)
        mPriceGrid->show();
}

bool ClassicDeliverySettingsWidget::saveValues(ModuleSettings* moduleSettings)
{
    auto* settings = dynamic_cast<ClassicDeliverySettings*>(moduleSettings);
    // Without a current entry there is no charging type to store, so the save is refused.
    if (!settings || mChargingType->currentIndex() < 0)
        return false;
    const int type = mChargingType->currentData().toInt();
    WidgetDeliveryZoneSetting* chosen = type == ClassicDeliverySettings::TYPE_CHARGING_BY_WEIGHT ? mWeightGrid : mPriceGrid;
    // This must make the same choice as the line above, so that a grid is validated with its own
    // ranges.
    DeliveryRangeSettings& chosenRanges =
        type == ClassicDeliverySettings::TYPE_CHARGING_BY_WEIGHT ? settings->ranges_by_weight : settings->ranges_by_price;
    // Only the chosen grid has to pass; the other is saved below without this check, so an
    // unfinished weight grid does not block charging by price. A refusal returns before the
    // charging type and the tax rule are changed.
    if (!chosen->validate(&chosenRanges))
        return false;
    settings->type_computing = type;
    mWeightGrid->saveProperties(&settings->ranges_by_weight);
    mPriceGrid->saveProperties(&settings->ranges_by_price);
    // Without a readable list of rules the stored rule stays.
    if (mTaxRulesListed && mTaxRule->currentIndex() >= 0)
        settings->tax_rule = mTaxRule->currentData().toLongLong();
    return true;
}
