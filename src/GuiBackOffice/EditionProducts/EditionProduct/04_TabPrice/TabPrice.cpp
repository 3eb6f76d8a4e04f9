/*
 * Lets the merchant edit a product's price with or without tax, its tax rule and the text for a
 * null price. The constructor reads the tax rules first, because both the combo box and the choice
 * between a known and an unknown rate depend on that reading. A rule chosen later is written to
 * the document, then the rate is worked out again and passed to the synchronizer, which refreshes
 * the price with tax. Only the excluding-tax field is bound to the form. Validation compares the
 * price shown with the stored fixed-amount promotions.
 */
#include "TabPrice.h"
#include "ui_TabPrice.h"

#include "ClassicTaxRuleSettings.h"
#include "Document.h"
#include "DocumentGlobalShopParameters.h"
#include "DocumentPromotionSerializableWrapper.h"
#include "DrawGuiElement.h"
#include "Field.h"
#include "FormDeclinaison.h"
#include "FormProduct.h"
#include "FrameEditOneProduct.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "InputValidator.h"
#include "MessageBoxDravo.h"
#include "ModuleTaxRule.h"
#include "PriceFieldSynchronizerAccordingTax.h"
#include "ProductPrices.h"
#include "TabCombinationWidget.h"
#include "TableProduct.h"

#include <QLabel>
#include <QLayout>
#include <QScopedPointer>
#include <QTabWidget>

TabPrice::TabPrice(QWidget* parent, Document* product)
    : TabEditionCommon(parent, product)
    , ui(new Ui_TabPrice)
{
    ui->setupUi(this);
    // activated comes only from a choice by the user, so filling the list and selecting the
    // current rule below do not count as a modification.
    connect(ui->cb_tva_rule, QOverload<int>::of(&QComboBox::activated), this, &TabPrice::onTaxRuleChange);

    QList<Document> rules;
    mTaxRulesRead = ModuleTaxRule::getAllTaxRules(activeSqlDatabase(), rules);
    if (mTaxRulesRead) {
        // The first entry carries -1, the value intValue() falls back to below, so a product with
        // no rule of its own selects the default entry.
        ui->cb_tva_rule->addItem(rules.isEmpty() ? tr("No tax rules defined !") : tr("Default global tax rule"),
                                 QVariant::fromValue<qlonglong>(-1));
        for (const Document& rule : qAsConst(rules)) {
            ClassicTaxRuleSettings settings;
            if (ModuleTaxRule::getTaxRule(activeSqlDatabase(), rule.sqlId(), &settings, -1))
                ui->cb_tva_rule->addItem(settings.ruleName(), QVariant::fromValue<qlonglong>(rule.sqlId()));
        }
        const QString field = taxRuleField();
        const long long current = (mDocument && !field.isEmpty()) ? mDocument->intValue(field, -1) : -1;
        // findData() gives -1 when the stored rule has no entry, for instance because its settings
        // could not be read; the selection is then left alone.
        const int index = ui->cb_tva_rule->findData(QVariant::fromValue<qlonglong>(current));
        if (index >= 0)
            ui->cb_tva_rule->setCurrentIndex(index);
    }

    FormProduct* productForm = form();
    ui->groupBox_price->setTitle(FormProduct::labelAmount());
    if (productForm)
        productForm->bind(FormProduct::F_PRICE, ui->edit_amount_ht);

    // init() has to come before updateTaxRate(), which hands the synchronizer its first rate. The
    // page owns the object as its parent.
    mPriceSynchronizer = new PriceFieldSynchronizerAccordingTax(this);
    mPriceSynchronizer->init(ui->edit_amount_ht, ui->edit_amount_ttc);
    mLabelTaxUnknown = new QLabel(DocumentGlobalShopParameters::messageFiscalCountryUnknown(), ui->groupBox_price);
    mLabelTaxUnknown->setObjectName(QStringLiteral("label_tax_unknown"));
    mLabelTaxUnknown->setWordWrap(true);
    ui->groupBox_price->layout()->addWidget(mLabelTaxUnknown);
    // updateTaxRate() reads this flag, so it is set first. A failed reading and an empty list both
    // give false, and then the rate is not treated as unknown.
    mTaxRulesExist = mTaxRulesRead && !rules.isEmpty();
    updateTaxRate();
    connect(mPriceSynchronizer, &PriceFieldSynchronizerAccordingTax::modified, this, &TabPrice::updateWidgetNullPricing);

    // The text for a null price comes and goes with the price: its room stays, so that the
    // price fields do not move while the merchant types.
    QSizePolicy nullPricing = ui->widget_label_when_pricing_null->sizePolicy();
    nullPricing.setRetainSizeWhenHidden(true);
    ui->widget_label_when_pricing_null->setSizePolicy(nullPricing);

    ui->label_amount_ht->setText(FormProduct::labelAmountHT());
    ui->label_amount_ttc->setText(FormProduct::labelAmountTTC());

    // A product whose rule no longer exists now refers to the rule shown.
    writeTaxRule();

    if (productForm)
        productForm->bind(FormProduct::F_LABEL_WHEN_PRICE_IS_NULL, ui->edit_label_when_pricing_null);
    if (GlobalNexaDBEventDispatcher::isShopMultiLang(activeSqlDatabase()))
        DrawGuiElement::putMultilangIcon(ui->label_alt_label_for_null_pricing_icon_multilang);
    else
        ui->label_alt_label_for_null_pricing_icon_multilang->clear();
}

TabPrice::~TabPrice()
{
    delete ui;
}

QString TabPrice::taxRuleField() const
{
    // A document of another table makes the cast null and the name empty; the callers take an
    // empty name to mean there is no rule to read or write.
    const auto* table = mDocument ? dynamic_cast<const TableProduct*>(mDocument->mainTable()) : nullptr;
    return (table && table->fieldTaxRule()) ? table->fieldTaxRule()->name() : QString();
}

void TabPrice::writeTaxRule()
{
    // Without a readable list there is no choice: the stored rule stays.
    if (!mTaxRulesRead || !mDocument || ui->cb_tva_rule->currentIndex() < 0)
        return;
    const QString field = taxRuleField();
    if (field.isEmpty())
        return;
    const long long id = ui->cb_tva_rule->currentData().toLongLong();
    // Only a different id is written, so an unchanged rule leaves the document alone: a missing
    // value reads as -1 and already equals the default entry.
    if (mDocument->intValue(field, -1) != id)
        mDocument->setValue(field, id);
}

void TabPrice::retrieveProperties()
{
    // A new product has no price yet: the price with tax follows the one its field shows.
    if (mDocument) {
        // A null price is kept apart from a stored 0: null takes whatever the field shows, while 0
        // is converted as a real price.
        const QVariant price = mDocument->value(FormProduct::F_PRICE);
        mPriceSynchronizer->onAmount_HT_Changed(price.isNull() ? ui->edit_amount_ht->valueText()
                                                               : mDocument->valueString(FormProduct::F_PRICE));
    }
    updateWidgetNullPricing();
}

void TabPrice::saveProperties()
{
    writeTaxRule();
}

void TabPrice::showSavedProperties()
{
    // The price as stored, in the currency's decimals ("29" typed shows "29.00"), and the price
    // with tax worked from it.
    if (FormProduct* productForm = form(); productForm && mDocument)
        productForm->setWidgetValue(FormProduct::F_PRICE, mDocument->value(FormProduct::F_PRICE));
    retrieveProperties();
}

bool TabPrice::validate()
{
    // A price with tax is one the shop sells at: it takes its currency's decimals only.
    if (ui->edit_amount_ttc->isEnabled() && !ui->edit_amount_ttc->text().trimmed().isEmpty()) {
        // A disabled field (unknown rate) or an empty one is not checked; any other text must pass
        // a validator that runs from 0 to amountMax().
        const QScopedPointer<InputValidator> withTax(
            FormProduct::amountValidator(FormProduct::labelAmountTTC(), 0.0, FormProduct::amountMax()));
        if (!withTax->checkEdit(ui->edit_amount_ttc, this))
            return false;
    }
    double price = 0.0;
    // A product without a sql id cannot be named by a stored promotion, so there is nothing to
    // compare. The check also ends here when no price can be obtained from the form.
    if (!mDocument || mDocument->sqlId() < 0 || !shownProductPrice(form(), &price))
        return true;
    const QList<PromotionCatalog> rules = DocumentPromotionSerializableWrapper::storedCatalogRules(activeSqlDatabase());
    // The price it sells at: its own, or its cheapest combination's, which a refusal then names.
    double lowest = price;
    TabCombinationWidget* combinations = mFrameEdit ? mFrameEdit->findChild<TabCombinationWidget*>() : nullptr;
    AttrCombination cheapest;
    bool anyCombination = false;
    if (combinations) {
        for (const AttrCombination& combination : combinations->combinations().list()) {
            bool ok = false;
            const double sold = ProductPrices::combinationPrice(
                price, combination.mDocumentCombination.valueString(FormDeclinaison::F_PRICE_IMPACT), &ok);
            // The first combination with a usable impact replaces the product's own price even
            // when it is dearer, as combinations are then what is sold. With a price of 20 and
            // combinations at 25 and 22, lowest goes 20, 25, 22. An impact that cannot be used is
            // skipped.
            if (ok && (!anyCombination || sold < lowest)) {
                cheapest = combination;
                lowest = sold;
                anyCombination = true;
            }
        }
    }
    const QDateTime now = PromotionRule::currentDateTime();
    for (const PromotionCatalog& rule : rules) {
        // A rule with no valid end date is never over, and the start date is not looked at. For a
        // lowest price of 5, a discount of 8 gives -3 and the price is refused.
        const bool over = rule.dateEnd().isValid() && rule.dateEnd() < now;
        if (over || rule.typeDiscount() != PromotionRule::TYPE_DISCOUNT_AMOUNT
            || !rule.productIds().contains(mDocument->sqlId())
            || !ProductPrices::isBelowZero(lowest - rule.discountAmount()))
            continue;
        const QString sold = ProductPrices::formatPrice(lowest - rule.discountAmount());
        if (anyCombination) {
            combinations->showCombination(cheapest);
            MessageBoxDravo::warning(
                this, QString(),
                tr("%1 of the combination %2: %3 on the product's price of %4 sells it at %5; the catalogue "
                   "promotion \"%6\" would sell it at %7, below zero. Change the impact or the product's price, "
                   "or lower the promotion's discount first.")
                    .arg(FormDeclinaison::labelPriceImpact(), combinations->describe(cheapest),
                         ProductPrices::formatImpact(
                             cheapest.mDocumentCombination.valueString(FormDeclinaison::F_PRICE_IMPACT)),
                         ProductPrices::formatPrice(price), ProductPrices::formatPrice(lowest),
                         rule.descriptionRuleValue(), sold),
                QMessageBox::Ok);
            return false;
        }
        // The page comes to the front before its field takes the focus, so that the merchant sees
        // which price is meant.
        if (mFrameEdit)
            mFrameEdit->tabWidget()->setCurrentWidget(this);
        ui->edit_amount_ht->setFocus(Qt::OtherFocusReason);
        MessageBoxDravo::warning(
            this, QString(),
            tr("%1: at %2, the catalogue promotion \"%3\" would sell this product at %4, below zero. "
               "Keep a higher price, or lower the promotion's discount first.")
                .arg(FormProduct::labelAmountHT(), ProductPrices::formatPrice(lowest), rule.descriptionRuleValue(),
                     sold),
            QMessageBox::Ok);
        return false;
    }
    return true;
}

void TabPrice::updateWidgetNullPricing()
{
    // currentPriceHT() also gives 0 for text that is not a number, so an empty field shows the
    // null-price text too.
    ui->widget_label_when_pricing_null->setVisible(mPriceSynchronizer->currentPriceHT() == 0.0);
}

void TabPrice::updateTaxRate()
{
    // With tax rules but no fiscal country, no rate applies: the price with tax is unknown.
    const bool unknown = mTaxRulesExist && !DocumentGlobalShopParameters(activeSqlDatabase(), -1).hasFiscalCountry();
    FormProduct* productForm = form();
    if (unknown)
        mPriceSynchronizer->setTaxUnknown(DocumentGlobalShopParameters::messageFiscalCountryUnknown());
    else
        mPriceSynchronizer->setTax(productForm ? productForm->currentLocalTaxRate() : 0.0);
    mLabelTaxUnknown->setVisible(unknown);
}

void TabPrice::onTaxRuleChange()
{
    // Writing comes first because the rate asked for next is that of the product's rule.
    writeTaxRule();
    updateTaxRate();
    if (FormProduct* productForm = form())
        productForm->emitModified();
}
