// Prices follow the decimals of the shop's currency: a price with tax is one in the currency's
// decimals, typed so it comes back as typed everywhere (the editor, the products list, a
// combination's impact, the shop's PHP), its price without tax stored to six decimals; a
// percentage impact is the same with tax and without. After EUR -> JPY, or wherever a stored
// amount has more decimals than its currency, every screen shows it as stored, and what is
// stored stays as it is until the merchant types a new amount. The amounts in the shop's
// currency (delivery fees and price ranges, promotion amounts, a combination's price impact)
// are typed in the currency's decimals, a price without tax or an impact with up to six.
#include "02_TabCombination/AttributeShop.h"
#include "ConditionWait.h"
#include "DanglingRows.h"
#include "DrawnOrder.h"
#include "MerchantClicks.h"
#include "MerchantTyping.h"
#include "MessageBoxAnswer.h"
#include "ModalWidgets.h"
#include "ProductsListCell.h"
#include "TestMain.h"

#include "CurrencyChooserDialog.h"
#include "DeliveryWays.h"
#include "DocumentDeclinaison.h"
#include "DocumentPromotionSerializableWrapper.h"
#include "EditCombinationDialog.h"
#include "EditModuleDialog.h"
#include "EditPromoCartRuleDialog.h"
#include "CurrencyUtils.h"
#include "ClassicDeliverySettingsWidget.h"
#include "FormDeclinaison.h"
#include "FrameEditionReglesFraisPort.h"
#include "FrameEditionReglesPromotion.h"
#include "GenericDocumentManager.h"
#include "ModulePromotionSerializableSettings.h"
#include "PromotionCart.h"
#include "RelationRecord.h"
#include "TabCombinationWidget.h"
#include "TableCombinationWidget.h"
#include "TablePromoRulesWidget.h"
#include "TableWidgetDeliveryDelegate.h"
#include "TableWidgetDeliveryRanges.h"
#include "WidgetDeliveryZoneSetting.h"
#include "WidgetEditionReglesFraisPort.h"
#include "WidgetGlobalPromotion.h"
#include "WidgetListingDelivery.h"
#include "DocumentGlobalShopParameters.h"
#include "DocumentProduct.h"
#include "PhpCli.h"
#include "PriceFieldSynchronizerAccordingTax.h"
#include "ProductPrices.h"
#include "ShopModuleRecords.h"
#include "StringUtils.h"
#include "TableProduct.h"
#include "FormProduct.h"
#include "FrameEditOneProduct.h"
#include "FrameGlobalParameters.h"
#include "LineEdit.h"
#include "TabPrice.h"
#include "WidgetGestionDevises.h"
#include "WidgetGlobalParameters.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPointer>
#include <QScopeGuard>
#include <QToolButton>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using namespace AttributeShop;

QString taxRuleField()
{
    return static_cast<const TableProduct*>(db()->base_modele()->getNsTable(TableProduct::TABLE_NAME))->fieldTaxRule()->name();
}

double storedPrice(qint64 id)
{
    DocumentProduct product(db(), lang());
    return product.load(id) ? product.value(FormProduct::F_PRICE).toDouble() : -1.0;
}

// On the currency page: the currency of `code` (one without decimals) picked through the
// chooser's filter, and the question that follows, which says so, answered Yes.
void changeCurrency(const QString& filter, const QString& code)
{
    FrameGlobalParameters frame;
    QVERIFY(showOnScreen(&frame));
    bool missed = false;
    onNextModal<CurrencyChooserDialog>(
        [&](CurrencyChooserDialog* chooser) {
            merchantTypeInto(chooser->filterEdit(), filter);
            QListWidget* list = chooser->list();
            for (int row = 0; row < list->count(); ++row) {
                QListWidgetItem* item = list->item(row);
                if (!item->isHidden() && item->data(Qt::UserRole).toString() == code)
                    merchantClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  list->visualItemRect(item).center());
            }
            merchantClick(chooser->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
        },
        &missed);
    MessageBoxAnswer answers(QMessageBox::Yes);
    QVERIFY(merchantClick(frame.page()->currencies()->changeButton()));
    QVERIFY(!missed);
    QCOMPARE(answers.count, 1);
    QVERIFY2(answers.texts.first().contains(code + QStringLiteral(" has no decimals")), qPrintable(answers.texts.first()));
    // A stored amount with decimals is shown rounded in lists, as stored in the tooltip and its field.
    QVERIFY2(answers.texts.first().contains(QStringLiteral("lists show it in whole units")), qPrintable(answers.texts.first()));
    QCOMPARE(DocumentGlobalShopParameters(db(), -1).currency(), code);
    frame.done(QDialog::Accepted);
}

// The product editor open on the stored product `id`, on screen; no frame when it can't load.
struct ProductEditor
{
    explicit ProductEditor(qint64 id) : product(db(), lang())
    {
        if (!product.load(id))
            return;
        frame.reset(new FrameEditOneProduct(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product));
        if (!showOnScreen(frame.get()))
            frame.reset();
    }
    LineEdit* field(const char* name) const { return frame->findChild<TabPrice*>()->findChild<LineEdit*>(QLatin1String(name)); }

    DocumentProduct product;
    std::unique_ptr<FrameEditOneProduct> frame;
};

void clickButton(QDialog* dialog, QDialogButtonBox::StandardButton which)
{
    merchantClick(dialog->findChild<QDialogButtonBox*>()->button(which));
}

// An amount field of a window, reached as the merchant reaches it. `act` gets the field (opened
// when it is a grid's cell) and the merchant's way of confirming it (Return in a grid, OK in a
// dialog); then the window is left through OK and saved.
using FieldAct = std::function<void(const std::function<QLineEdit*()>& field, const std::function<void()>& confirm)>;

struct AmountWindow
{
    virtual ~AmountWindow() = default;
    // Stores `amount` as the field's value; false on failure.
    virtual bool seed(const QString& amount) = 0;
    // The field's value as stored, as text.
    virtual QString stored() const = 0;
    virtual void edit(const FieldAct& act) = 0;
    // The box with tax beside the field as the window opened, for a window that has one.
    virtual QString withTax() const { return QString(); }
};

const DeliveryZoneIdentifier FRANCE(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY, QStringLiteral("fr"));

// The only delivery way, charged by price: France from 0 to `bound`, then beyond.
struct DeliveryWindow : AmountWindow
{
    explicit DeliveryWindow(bool bound) : mBound(bound) {}

    bool seed(const QString& amount) override
    {
        for (const long long id : deliveryWayIds()) {
            StoredWay way;
            if (!way.open(id) || !way.wrapper.remove())
                return false;
        }
        const double value = amount.toDouble();
        return storeDeliveryWay([&](ClassicDeliverySettings& settings) {
                   DemoDeliveryWays::fillGrid(settings.ranges_by_price, {mBound ? value : 50.0},
                                              {{FRANCE, {mBound ? 4.0 : value}, 3.0}});
               })
               >= 0;
    }
    QString stored() const override
    {
        StoredWay way;
        if (!way.open(deliveryWayIds().value(0, -1)))
            return QString();
        const DeliveryRangeSettings& grid = way.settings()->ranges_by_price;
        return QString::number(mBound ? maximaOf(grid).value(0) : pricesOf(grid, FRANCE).value(0));
    }
    void edit(const FieldAct& act) override
    {
        FrameEditionReglesFraisPort frame;
        QVERIFY(showOnScreen(&frame));
        WidgetListingDelivery* listing = frame.page()->listing();
        bool missed = false;
        onNextModal<EditModuleDialog>(
            [&](EditModuleDialog* dialog) {
                QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }, CONDITION_WAIT_MS);
                WidgetDeliveryZoneSetting* grid =
                    qobject_cast<ClassicDeliverySettingsWidget*>(dialog->moduleWidget())->priceGrid();
                TableWidgetDeliveryRanges* table = grid->table();
                const auto field = [&]() -> QLineEdit* {
                    if (mBound) {
                        QHeaderView* header = table->horizontalHeader();
                        merchantClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                                      QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
                        merchantClick(grid->rangeBox()->boundEditor());
                        return grid->rangeBox()->boundEditor();
                    }
                    // Back from a refusal's box, the merchant's click into the dialog makes it active
                    // again, as the window system does.
                    QTest::qWaitFor([] { return !qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }, CONDITION_WAIT_MS);
                    if (QGuiApplication::focusWindow() != dialog->windowHandle()) {
                        dialog->activateWindow();
                        QTest::qWaitFor([dialog] { return QGuiApplication::focusWindow() == dialog->windowHandle(); }, CONDITION_WAIT_MS);
                    }
                    const QPoint centre = table->visualRect(table->model()->index(0, 0)).center();
                    merchantClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
                    merchantDoubleClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
                    return qobject_cast<TableDeliveryCellEditor*>(QApplication::focusWidget());
                };
                const auto confirm = [] {
                    const QPointer<TableDeliveryCellEditor> cell =
                        qobject_cast<TableDeliveryCellEditor*>(QApplication::focusWidget());
                    merchantKey(Qt::Key_Return);
                    // A refused fee is said once its cell's editor has closed, from the event loop.
                    if (cell)
                        QTest::qWaitFor([&cell] { return !cell || !cell->isVisible(); }, CONDITION_WAIT_MS);
                    QCoreApplication::processEvents();
                };
                act(field, confirm);
                // The grid shows amounts in the currency's decimals too.
                mCellText = table->item(0, 0)->text();
                mCellToolTip = table->item(0, 0)->toolTip();
                mHeaderText = table->horizontalHeaderItem(0)->text();
                clickButton(dialog, QDialogButtonBox::Ok);
                if (dialog->isVisible())
                    dialog->reject();
            },
            &missed);
        listing->view()->selectItem(listing->view()->itemAt(0));
        listing->view()->editSelectedDocuments();
        QVERIFY(!missed);
    }

    bool mBound;
    QString mCellText;
    QString mCellToolTip;
    QString mHeaderText;
};

// The only cart rule: a fixed discount with a minimum cart amount.
struct PromotionWindow : AmountWindow
{
    explicit PromotionWindow(bool minimum) : mMinimum(minimum) {}

    bool seed(const QString& amount) override
    {
        DocumentPromotionSerializableWrapper promotions(db());
        if (!promotions.settings())
            return false;
        promotions.settings()->cartRules.clear();
        auto* rule = new PromotionCart;
        rule->setTypeDiscount(PromotionRule::TYPE_DISCOUNT_AMOUNT);
        rule->setDiscountAmount(mMinimum ? 5.0 : amount.toDouble());
        rule->setMinimumAmount(mMinimum ? amount.toDouble() : 0.0);
        const QDateTime now = QDateTime::currentDateTime();
        rule->setDateStart(now.addDays(-1));
        rule->setDateEnd(now.addMonths(1));
        promotions.settings()->cartRules.append(rule);
        return promotions.save();
    }
    QString stored() const override
    {
        DocumentPromotionSerializableWrapper promotions(db());
        if (!promotions.settings() || promotions.settings()->cartRules.size() != 1)
            return QString();
        const PromotionCart* rule = promotions.settings()->cartRules.first();
        return QString::number(mMinimum ? rule->discountCart_minimum_amount() : rule->discountAmount());
    }
    void edit(const FieldAct& act) override
    {
        FrameEditionReglesPromotion frame;
        QVERIFY(showOnScreen(&frame));
        TablePromoRulesWidget* rules = frame.page()->tableCartRules();
        mListTexts.clear();
        mListToolTips.clear();
        for (int column = 0; column < rules->columnCount(); ++column) {
            mListTexts << (rules->item(0, column) ? rules->item(0, column)->text() : QString());
            mListToolTips << (rules->item(0, column) ? rules->item(0, column)->toolTip() : QString());
        }
        QVERIFY(merchantClick(rules->viewport(), Qt::LeftButton, Qt::NoModifier, rules->visualItemRect(rules->item(0, 0)).center()));
        bool missed = false;
        onNextModal<EditPromoCartRuleDialog>(
            [&](EditPromoCartRuleDialog* dialog) {
                const QString name = mMinimum ? QStringLiteral("edit_minimum_cart_amount_ht") : QStringLiteral("edit_discount_value");
                act([&] { return dialog->findChild<LineEdit*>(name); }, [&] { clickButton(dialog, QDialogButtonBox::Ok); });
                if (dialog->isVisible())
                    clickButton(dialog, QDialogButtonBox::Ok);
                if (dialog->isVisible())
                    dialog->reject();
            },
            &missed);
        QVERIFY(merchantClick(frame.page()->findChild<QToolButton*>(QStringLiteral("button_cart_3"))));
        QVERIFY(!missed);
    }

    bool mMinimum;
    // The rule's row in the promotions list, its texts and tooltips.
    QStringList mListTexts;
    QStringList mListToolTips;
};

// A product with one combination, its price impact edited in the combination's dialog.
struct CombinationWindow : AmountWindow
{
    // `taxRule`: the product's tax rule (none when -1); `field`: the impact's box the merchant
    // types into (without tax, or "edit_price_impact_ttc" with tax).
    CombinationWindow(qint64 group, qint64 attribute, qint64 taxRule = -1,
                      const QString& field = QStringLiteral("edit_price_impact"))
        : mGroup(group), mAttribute(attribute), mTaxRule(taxRule), mField(field)
    {
    }

    bool seed(const QString& amount) override
    {
        DocumentProduct product(db(), lang());
        product.setValue(FormProduct::F_TYPE_PRODUCT, int(FormProduct::TYPE_PRODUCT_STANDARD));
        product.setValue(FormProduct::F_LOC_NAME, QStringLiteral("Shirt"));
        product.setValue(FormProduct::F_PRICE, mPrice);
        if (mTaxRule > 0)
            product.setValue(taxRuleField(), mTaxRule);
        if (!product.saveAndMarkAsUpdated())
            return false;
        mProduct = product.sqlId();
        RelationRecord group(GenericDocumentManager::searchTableRelation(db(), MarketDatabaseModel::DOCUMENT_PRODUCT,
                                                                         MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP),
                             db());
        if (!group.linkDocToDoc(product.id(), DocumentID(MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP, mGroup))
            || !group.saveAndMarkAsUpdated())
            return false;
        DocumentDeclinaison combination(db(), lang());
        FormDeclinaison(&combination).setDefaultValues();
        combination.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_PRODUCT, mProduct);
        combination.setValue(FormDeclinaison::F_PRICE_IMPACT, amount);
        combination.setDefaultDeclinaison(true);
        if (!combination.saveAndMarkAsUpdated())
            return false;
        RelationRecord link(GenericDocumentManager::searchTableRelation(db(), MarketDatabaseModel::DOCUMENT_PROD_DECLINAISON,
                                                                        MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE),
                            db());
        return link.linkDocToDoc(combination.id(), DocumentID(MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE, mAttribute))
               && link.saveAndMarkAsUpdated();
    }
    QString stored() const override
    {
        QList<Document> combinations;
        GenericDocumentManager(db()).getDocsRelyToDoc(DocumentID(MarketDatabaseModel::DOCUMENT_PRODUCT, mProduct),
                                                      MarketDatabaseModel::DOCUMENT_PROD_DECLINAISON, combinations, lang());
        return combinations.size() == 1 ? combinations.first().valueString(FormDeclinaison::F_PRICE_IMPACT) : QString();
    }
    void edit(const FieldAct& act) override
    {
        ProductEditor editor(mProduct);
        QVERIFY(editor.frame);
        FrameEditOneProduct* frame = editor.frame.get();
        auto* tab = frame->findChild<TabCombinationWidget*>();
        QVERIFY(merchantClickTab(frame->tabWidget(), frame->tabWidget()->indexOf(tab)));
        TableCombinationWidget* table = tab->table();
        mListTexts.clear();
        mListToolTips.clear();
        for (int column = 0; column < table->columnCount(); ++column) {
            mListTexts << (table->item(0, column) ? table->item(0, column)->text() : QString());
            mListToolTips << (table->item(0, column) ? table->item(0, column)->toolTip() : QString());
        }
        QVERIFY(merchantClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 2)).center()));
        bool missed = false;
        onNextModal<EditCombinationDialog>(
            [&](EditCombinationDialog* dialog) {
                mShown.clear();
                mSuffixes.clear();
                for (const char* name : {"edit_price_impact", "edit_price_impact_ttc"}) {
                    const auto* box = dialog->findChild<LineEdit*>(QLatin1String(name));
                    mShown << box->text();
                    mSuffixes << box->suffix();
                }
                act([&] { return dialog->findChild<QLineEdit*>(mField); }, [&] {
                    mTyped = QStringList{dialog->findChild<QLineEdit*>(QStringLiteral("edit_price_impact"))->text(),
                              dialog->findChild<QLineEdit*>(QStringLiteral("edit_price_impact_ttc"))->text()};
                    clickButton(dialog, QDialogButtonBox::Ok);
                });
                if (dialog->isVisible())
                    clickButton(dialog, QDialogButtonBox::Cancel);
            },
            &missed);
        QVERIFY(merchantClick(tab->findChild<QPushButton*>(QStringLiteral("button_role_3"))));
        QVERIFY(!missed);
        // Nothing to save once the dialog was only looked at.
        if (frame->buttonSave()->isEnabled())
            QVERIFY(merchantClick(frame->buttonSave()));
    }

    QString withTax() const override { return mShown.value(1); }

    qint64 mGroup;
    qint64 mAttribute;
    qint64 mTaxRule;
    QString mField;
    double mPrice = 50.0;
    qint64 mProduct = -1;
    // The impact's boxes, without tax then with tax: as the dialog opened (and the sign each
    // draws after its amount), as OK was clicked.
    QStringList mShown;
    QStringList mSuffixes;
    QStringList mTyped;
    // The combination's row in the product's list of combinations, its texts and tooltips.
    QStringList mListTexts;
    QStringList mListToolTips;
};

// A product's price without tax, in its editor's price tab, saved by the editor's Save.
struct ProductWindow : AmountWindow
{
    explicit ProductWindow(qint64 taxRule) : mTaxRule(taxRule) {}

    bool seed(const QString& amount) override
    {
        DocumentProduct product(db(), lang());
        product.setValue(FormProduct::F_TYPE_PRODUCT, int(FormProduct::TYPE_PRODUCT_STANDARD));
        product.setValue(FormProduct::F_LOC_NAME, QStringLiteral("Priced ") + amount);
        product.setValue(FormProduct::F_PRICE, amount.toDouble());
        product.setValue(taxRuleField(), mTaxRule);
        if (!product.saveAndMarkAsUpdated())
            return false;
        mProduct = product.sqlId();
        return true;
    }
    QString stored() const override { return QString::number(storedPrice(mProduct)); }
    void edit(const FieldAct& act) override
    {
        ProductEditor editor(mProduct);
        QVERIFY(editor.frame);
        FrameEditOneProduct* frame = editor.frame.get();
        QVERIFY(merchantClickTab(frame->tabWidget(), frame->tabWidget()->indexOf(frame->findChild<TabPrice*>())));
        mWithTax = editor.field("edit_amount_ttc")->text();
        act([&] { return editor.field("edit_amount_ht"); }, [&] {
            // Nothing to save once the price was only looked at.
            if (frame->buttonSave()->isEnabled())
                merchantClick(frame->buttonSave());
        });
    }
    QString withTax() const override { return mWithTax; }

    qint64 mTaxRule;
    qint64 mProduct = -1;
    QString mWithTax;
};

} // namespace

class TestCurrencyDecimals : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void pricesInWholeYen();
    void amountsInCurrencyDecimals_data();
    void amountsInCurrencyDecimals();
    void amountFieldsShowTheCurrencyDecimals_data();
    void amountFieldsShowTheCurrencyDecimals();
    void everyPriceWithTaxComesBack();
    void pricesTypedWithTax_data();
    void pricesTypedWithTax();
    void priceFieldsShowTheStoredPriceAfterSave_data();
    void priceFieldsShowTheStoredPriceAfterSave();
    void newProductPriceFieldsAgree();
    void impactsTypedWithTax_data();
    void impactsTypedWithTax();
    void zeroInEveryCurrency_data();
    void zeroInEveryCurrency();
    void storedDecimalsShownInCurrencyDecimals_data();
    void storedDecimalsShownInCurrencyDecimals();

private:
    // A tax rule of `rate` percent in the shop's country, made once.
    qint64 taxRule(double rate);
    // The window of the amount field `field` ("price impact", "delivery fee", ...); the product
    // price's and the price impact's with the tax rule `taxRule`.
    std::unique_ptr<AmountWindow> amountWindow(const QString& field, qint64 taxRule);
    QHash<QString, qint64> mTaxRules;
    QTemporaryDir mDir;
    qint64 mColour = -1;
    qint64 mRed = -1;
};

void TestCurrencyDecimals::initTestCase()
{
    QVERIFY(open(mDir));
    FormProduct::setDefaultCurrency(QStringLiteral("EUR"));
    mColour = addGroup(QStringLiteral("Colour"), AttributeCaracteristicProperties::TYPE_TEXTE_VALUE, 0);
    mRed = addAttribute(mColour, QStringLiteral("Red"));
    QVERIFY(mColour > 0 && mRed > 0);
    DocumentGlobalShopParameters parameters(db(), -1);
    parameters.setShopZoneFiscal(FRANCE);
    QVERIFY(parameters.saveAndMarkAsUpdated());
}

qint64 TestCurrencyDecimals::taxRule(double rate)
{
    const QString name = QString::number(rate) + QLatin1Char('%');
    if (!mTaxRules.contains(name))
        mTaxRules.insert(name, storeTaxRule(db(), name, rate));
    return mTaxRules.value(name);
}

std::unique_ptr<AmountWindow> TestCurrencyDecimals::amountWindow(const QString& field, qint64 taxRule)
{
    if (field.startsWith(QLatin1String("delivery")) || field == QLatin1String("price range"))
        return std::make_unique<DeliveryWindow>(field == QLatin1String("price range"));
    if (field.startsWith(QLatin1String("price impact")))
        return std::make_unique<CombinationWindow>(mColour, mRed, taxRule);
    if (field == QLatin1String("product price"))
        return std::make_unique<ProductWindow>(taxRule);
    return std::make_unique<PromotionWindow>(field == QLatin1String("minimum cart amount"));
}

void TestCurrencyDecimals::cleanupTestCase()
{
    FormProduct::setDefaultCurrency(QStringLiteral("EUR"));
    ProjectShop::instance()->closeProject();
}

void TestCurrencyDecimals::cleanup()
{
    verifyNoDanglingRows();
}

void TestCurrencyDecimals::pricesInWholeYen()
{
    DocumentProduct scarf(db(), lang());
    scarf.setValue(FormProduct::F_TYPE_PRODUCT, int(FormProduct::TYPE_PRODUCT_STANDARD));
    scarf.setValue(FormProduct::F_LOC_NAME, QStringLiteral("Scarf"));
    scarf.setValue(FormProduct::F_PRICE, 19.9);
    QVERIFY(scarf.saveAndMarkAsUpdated());
    const qint64 id = scarf.sqlId();
    QCOMPARE(productsListCell(id, 3), QStringLiteral("19.90 EUR"));

    changeCurrency(QStringLiteral("yen"), QStringLiteral("JPY"));
    QCOMPARE(productsListCell(id, 3), QStringLiteral("20 JPY"));
    QCOMPARE(productsListCellToolTip(id, 3), QStringLiteral("19.9 JPY"));
    QCOMPARE(storedPrice(id), 19.9);

    // Shown as stored, the price it sells at in whole yen; a save of another field leaves the
    // stored 19.9 as it is.
    {
        ProductEditor editor(id);
        QVERIFY(editor.frame);
        QCOMPARE(editor.field("edit_amount_ht")->text(), QStringLiteral("19.9"));
        QCOMPARE(editor.field("edit_amount_ttc")->text(), QStringLiteral("20"));
        QVERIFY(merchantTypeInto(editor.frame->findChild<QLineEdit*>(QStringLiteral("edit_product_name")),
                                 QStringLiteral(" wool")));
        MessageBoxAnswer answers(QMessageBox::Ok);
        QVERIFY(merchantClick(editor.frame->buttonSave()));
        QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join('\n')));
        QCOMPARE(storedPrice(id), 19.9);
    }
    // A price without tax takes up to six decimals (the one worked back from a price with tax
    // has them): more are refused, every character kept; six are stored.
    {
        ProductEditor editor(id);
        QVERIFY(editor.frame);
        FrameEditOneProduct* frame = editor.frame.get();
        LineEdit* excluding = editor.field("edit_amount_ht");
        QVERIFY(merchantClickTab(frame->tabWidget(), frame->tabWidget()->indexOf(frame->findChild<TabPrice*>())));
        QVERIFY(merchantTypeInto(excluding, QStringLiteral("19.1234567"), true));
        QCOMPARE(excluding->text(), QStringLiteral("19.1234567"));
        {
            MessageBoxAnswer answers(QMessageBox::Ok);
            QVERIFY(merchantClick(frame->buttonSave()));
            QCOMPARE(answers.count, 1);
            QVERIFY2(answers.texts.first().startsWith(FormProduct::labelAmountHT() + QLatin1Char(':'))
                         && answers.texts.first().contains(QStringLiteral("6 decimals")),
                     qPrintable(answers.texts.first()));
        }
        QVERIFY(frame->isVisible());
        QCOMPARE(storedPrice(id), 19.9);

        QVERIFY(merchantTypeInto(excluding, QStringLiteral("24.583333"), true));
        QCOMPARE(editor.field("edit_amount_ttc")->text(), QStringLiteral("25"));
        MessageBoxAnswer answers(QMessageBox::Ok);
        QVERIFY(merchantClick(frame->buttonSave()));
        QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join('\n')));
        QCOMPARE(storedPrice(id), 24.583333);
    }
    QCOMPARE(productsListCell(id, 3), QStringLiteral("25 JPY"));
    QCOMPARE(productsListCellToolTip(id, 3), QStringLiteral("24.583333 JPY"));
}

void TestCurrencyDecimals::amountsInCurrencyDecimals_data()
{
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("stored");
    // What the field shows of `stored`: the stored amount, with more decimals than its currency.
    QTest::addColumn<QString>("shown");
    // What the list or grid shows of it: in the currency's decimals.
    QTest::addColumn<QString>("listed");
    // Typed with more decimals than the currency has: refused (none for an impact).
    QTest::addColumn<QString>("tooPrecise");
    // Then typed and stored.
    QTest::addColumn<QString>("typed");
    // The start of the refusal.
    QTest::addColumn<QString>("label");
    const struct
    {
        const char* field;
        QString label;
        const char* stored[2];
        const char* shown[2];
        const char* listed[2];
        const char* tooPrecise[2];
        const char* typed[2];
    } fields[] = {
        {"delivery fee", "Delivery fee of France", {"4.9", "4.9126"}, {"4.9", "4.9126"}, {"5", "4.913"},
         {"4.5", "4.5125"}, {"7", "7.125"}},
        {"price range", "Upper bound of the range", {"49.6", "49.6126"}, {"49.6", "49.6126"}, {"50", "49.613"},
         {"45.5", "45.5125"}, {"60", "60.125"}},
        {"discount amount", EditPromoCommonDialog::labelDiscountValue(), {"10.5", "4.9126"}, {"10.5", "4.9126"},
         {"11", "4.913"}, {"4.5", "4.5125"}, {"7", "7.125"}},
        {"minimum cart amount", "Minimum cart amount", {"49.6", "49.6126"}, {"49.6", "49.6126"}, {"50", "49.613"},
         {"45.5", "45.5125"}, {"60", "60.125"}},
        {"price impact", FormDeclinaison::labelPriceImpactHT(), {"-4.9", "-4.9126"}, {"-4.9", "-4.9126"},
         {"-5", "-4.913"}, {"", ""}, {"+4.5", "+7.125375"}},
    };
    const char* currencies[] = {"JPY", "KWD"};
    for (const auto& field : fields) {
        for (int c = 0; c < 2; ++c)
            QTest::addRow("%s, %s", field.field, currencies[c])
                << currencies[c] << field.field << field.stored[c] << field.shown[c] << field.listed[c]
                << field.tooPrecise[c] << field.typed[c] << field.label;
    }
    // A percentage keeps its own decimals whatever the currency, and has no currency sign.
    QTest::newRow("price impact in percent, JPY") << "JPY" << "price impact" << "-2.5%" << "-2.5%" << "-2.5%" << ""
                                                  << "+12.25%" << "";
}

// Each amount in the shop's currency stored with more decimals than the currency has is shown as
// stored in its field, in the currency's decimals in its list or grid (as stored in the cell's
// tooltip); confirmed unchanged, it stays as stored; typed with more
// decimals, it is refused with the field and the currency named, every character kept where the
// field stays open (an impact takes six); typed right, it is stored.
void TestCurrencyDecimals::amountsInCurrencyDecimals()
{
    QFETCH(QString, currency);
    QFETCH(QString, field);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(QString, listed);
    QFETCH(QString, tooPrecise);
    QFETCH(QString, typed);
    QFETCH(QString, label);
    FormProduct::setDefaultCurrency(currency);
    const std::unique_ptr<AmountWindow> window = amountWindow(field, -1);
    auto* delivery = dynamic_cast<DeliveryWindow*>(window.get());
    auto* combination = dynamic_cast<CombinationWindow*>(window.get());
    QVERIFY(window->seed(stored));
    QCOMPARE(window->stored(), stored);

    MessageBoxAnswer answers(QMessageBox::Ok);
    QString seen;
    window->edit([&](const std::function<QLineEdit*()>& edit, const std::function<void()>& confirm) {
        QLineEdit* line = edit();
        QVERIFY(line);
        seen = line->text();
        confirm();
    });
    QCOMPARE(seen, shown);
    QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join('\n')));
    QCOMPARE(window->stored(), stored);
    const QString symbol = CurrencyUtils::currencySymbol(currency, QLocale::CurrencySymbol);
    if (combination) {
        // The currency's sign before the amount, the amount's sign before its digits, as written
        // and as drawn, in the list's cell and tooltip and in the dialog's boxes (which draw the
        // currency's sign apart, after the amount).
        const bool percent = listed.endsWith(QLatin1Char('%'));
        const auto inCell = [&](const QString& amount) { return percent ? amount : symbol + QLatin1Char(' ') + amount; };
        QStringList cells;
        for (const QString& text : qAsConst(combination->mListTexts))
            cells << withoutIsolates(text);
        const int cell = cells.indexOf(inCell(listed));
        QVERIFY2(cell >= 0, qPrintable(cells.join('|')));
        QCOMPARE(withoutIsolates(combination->mListToolTips.at(cell)), percent ? QString() : inCell(shown));
        for (const QString& text : {combination->mListTexts.at(cell), combination->mListToolTips.at(cell),
                                    combination->mShown.value(0), combination->mShown.value(1)}) {
            if (text.isEmpty())
                continue;
            const QString problem = signDrawnFirstProblem(text, text.contains(symbol) ? symbol : QString());
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
        QCOMPARE(combination->mSuffixes, QStringList({percent ? QString() : symbol, percent ? QString() : symbol}));
    }
    if (auto* promotion = dynamic_cast<PromotionWindow*>(window.get())) {
        QVERIFY2(promotion->mListTexts.join('|').contains(listed + QLatin1Char(' ') + currency),
                 qPrintable(promotion->mListTexts.join('|')));
        QVERIFY2(!promotion->mListTexts.join('|').contains(shown), qPrintable(promotion->mListTexts.join('|')));
        QVERIFY2(promotion->mListToolTips.join('|').contains(shown + QLatin1Char(' ') + currency),
                 qPrintable(promotion->mListToolTips.join('|')));
    }
    if (delivery) {
        if (field == QLatin1String("price range") && currency == QLatin1String("JPY"))
            QCOMPARE(delivery->mHeaderText, QStringLiteral("0 %1 - %2 %1").arg(symbol, listed));
        // The Arabic sign of the dinar would scramble the range: each amount is isolated left
        // to right (U+2066 ... U+2069), the range reading "0.000 KWD - 100.000 KWD" as in Kg.
        else if (field == QLatin1String("price range"))
            QCOMPARE(delivery->mHeaderText, QStringLiteral("\u20660.000 %1\u2069 - \u2066%2 %1\u2069").arg(symbol, listed));
        else {
            QCOMPARE(delivery->mCellText, listed + QLatin1Char(' ') + symbol);
            QCOMPARE(delivery->mCellToolTip, shown + QLatin1Char(' ') + symbol);
        }
    }

    QString kept;
    window->edit([&](const std::function<QLineEdit*()>& edit, const std::function<void()>& confirm) {
        if (!tooPrecise.isEmpty()) {
            QLineEdit* line = edit();
            QVERIFY(line && merchantTypeInto(line, tooPrecise, true));
            // A grid's cell editor closes on the refusal, the cell keeping its amount.
            const QPointer<QLineEdit> open(line);
            confirm();
            kept = open ? open->text() : tooPrecise;
        }
        QLineEdit* line = edit();
        QVERIFY(line && merchantTypeInto(line, typed, true));
        confirm();
    });
    if (tooPrecise.isEmpty()) {
        QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join('\n')));
    } else {
        QCOMPARE(answers.count, 1);
        QVERIFY2(answers.texts.first().startsWith(label) && answers.texts.first().contains(currency),
                 qPrintable(answers.texts.first()));
        QCOMPARE(kept, tooPrecise);
    }
    QCOMPARE(window->stored(), typed);
}

void TestCurrencyDecimals::amountFieldsShowTheCurrencyDecimals_data()
{
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("stored");
    // The field as it opens, and the box with tax beside it (at 20 %) where there is one.
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("withTax");
    // Then typed and saved, and the field as it opens again.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reopened");
    QTest::newRow("product price, EUR") << "EUR" << "product price" << "29" << "29.00" << "34.80" << "34.8" << "34.80";
    QTest::newRow("product price with its own decimals") << "EUR" << "product price" << "12.3456" << "12.3456" << "14.81"
                                                         << "12.3456" << "12.3456";
    QTest::newRow("product price, KWD") << "KWD" << "product price" << "29" << "29.000" << "34.800" << "1.5" << "1.500";
    QTest::newRow("product price, JPY") << "JPY" << "product price" << "29" << "29" << "35" << "30" << "30";
    QTest::newRow("price impact, EUR") << "EUR" << "price impact" << "+4.5" << "+4.50" << "+5.40" << "-2" << "-2.00";
    QTest::newRow("price impact, KWD") << "KWD" << "price impact" << "-1.363636" << "-1.363636" << "-1.636" << "+1.5"
                                       << "+1.500";
    QTest::newRow("discount amount, EUR") << "EUR" << "discount amount" << "10" << "10.00" << "" << "7.5" << "7.50";
    QTest::newRow("minimum cart amount, KWD") << "KWD" << "minimum cart amount" << "49.6" << "49.600" << "" << "60"
                                              << "60.000";
    QTest::newRow("delivery fee, EUR") << "EUR" << "delivery fee" << "4.9" << "4.90" << "" << "7" << "7.00";
    QTest::newRow("price range, EUR") << "EUR" << "price range" << "50" << "50.00" << "" << "60" << "60.00";
}

// An amount field shows at least its currency's decimals, as the lists do ("29.00" where it
// showed "29"), and the stored value's own beyond them; what it shows changes nothing stored,
// and an amount typed, saved and opened again comes back with the same value.
void TestCurrencyDecimals::amountFieldsShowTheCurrencyDecimals()
{
    QFETCH(QString, currency);
    QFETCH(QString, field);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(QString, withTax);
    QFETCH(QString, typed);
    QFETCH(QString, reopened);
    FormProduct::setDefaultCurrency(currency);
    const std::unique_ptr<AmountWindow> window = amountWindow(field, taxRule(20));
    QVERIFY(window->seed(stored));
    MessageBoxAnswer answers(QMessageBox::Ok);
    const auto opened = [&window] {
        QString seen;
        window->edit([&seen](const std::function<QLineEdit*()>& edit, const std::function<void()>& confirm) {
            QLineEdit* line = edit();
            QVERIFY(line);
            seen = line->text();
            confirm();
        });
        return seen;
    };
    QCOMPARE(opened(), shown);
    QCOMPARE(window->withTax(), withTax);
    QCOMPARE(window->stored(), stored);

    window->edit([&typed](const std::function<QLineEdit*()>& edit, const std::function<void()>& confirm) {
        QLineEdit* line = edit();
        QVERIFY(line && merchantTypeInto(line, typed, true));
        confirm();
    });
    QCOMPARE(window->stored(), typed);
    QCOMPARE(opened(), reopened);
    QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join('\n')));
    FormProduct::setDefaultCurrency(QStringLiteral("EUR"));
}

namespace {

const double RATES[] = {0, 2.1, 5.5, 10, 19, 20, 21, 7.7};

// The text of a price in the list's cell: its last amount (the price with tax) and code.
QString priceWithTaxListed(const QString& cell)
{
    const QStringList words = cell.split(QLatin1Char(' '));
    return words.size() >= 2 ? words.mid(words.size() - 2).join(QLatin1Char(' ')) : QString();
}

} // namespace

// Every price with tax from the currency's smallest unit to 1,000, at every rate the program
// offers and a custom one, in EUR, JPY and KWD, comes back as typed: the price without tax the
// editor works back and stores gives it again through the editor's fields (every value through
// the conversion's code, a stride of them as the text the form reads, a stride typed into the
// real fields and read by the form), the products list (a stride of stored products) and the
// shop's PHP (a batch of a stride of them).
void TestCurrencyDecimals::everyPriceWithTaxComesBack()
{
    const QString currencies[] = {QStringLiteral("EUR"), QStringLiteral("JPY"), QStringLiteral("KWD")};
    QStringList wrong;
    QByteArray batch;
    for (const QString& currency : currencies) {
        FormProduct::setDefaultCurrency(currency);
        const int decimals = CurrencyUtils::currencyDecimals(currency);
        const qint64 units = qint64(1000 * std::pow(10.0, decimals));
        const double unit = std::pow(10.0, decimals);
        // Strides of the text round trip and of the shop's batch, to keep the test quick.
        const qint64 textStride = decimals == 0 ? 1 : decimals == 2 ? 3 : 50;
        const qint64 phpStride = decimals == 3 ? 100 : 10;
        // The editor's fields, bound as the price tab binds them.
        DocumentProduct product(db(), lang());
        FormProduct form(&product);
        LineEdit excluding;
        LineEdit including;
        form.bind(FormProduct::F_PRICE, &excluding);
        PriceFieldSynchronizerAccordingTax synchronizer;
        synchronizer.init(&excluding, &including);
        QList<long long> listed;
        QStringList listedTexts;
        for (const double rate : RATES) {
            synchronizer.setTax(rate);
            for (qint64 n = 1; n <= units && wrong.size() < 20; ++n) {
                const double typed = double(n) / unit;
                const double stored = ProductPrices::priceWithoutTax(typed, rate);
                // The value behind the field without tax, as the form reads and stores it.
                if (n % textStride == 0) {
                    bool ok = false;
                    if (LineEdit::stringEditToDouble(StringUtils::compactNumber(stored), &ok) != stored || !ok)
                        wrong << QStringLiteral("%1 %2 at %3%: stored %4 reads back otherwise")
                                     .arg(typed).arg(currency).arg(rate).arg(stored, 0, 'f', 6);
                }
                if (ProductPrices::priceWithTax(stored, rate) != typed)
                    wrong << QStringLiteral("%1 %2 at %3%: %4 stored gives %5")
                                 .arg(typed).arg(currency).arg(rate).arg(stored, 0, 'f', 6)
                                 .arg(ProductPrices::priceWithTax(stored, rate));
                if (n % phpStride == 0)
                    batch += QString::number(stored, 'f', 6).toLatin1() + ' ' + QByteArray::number(rate) + ' '
                             + QByteArray::number(decimals) + ' ' + StringUtils::compactNumber(typed).toLatin1() + '\n';
                if (n % (units / 8 + 1) != 3 && n != units)
                    continue;
                // Typed into the field with tax in the currency's decimals, read by the form, shown
                // again from the stored price as the price tab shows it.
                const QString text = CurrencyUtils::formatAmount(typed, decimals);
                including.setFocus();
                including.selectAll();
                QTest::keyClicks(&including, text);
                bool read = false;
                const double saved = form.widgetValue(FormProduct::F_PRICE, &read).toDouble();
                product.setValue(FormProduct::F_PRICE, saved);
                form.setWidgetValue(FormProduct::F_PRICE, product.value(FormProduct::F_PRICE));
                synchronizer.onAmount_HT_Changed(product.valueString(FormProduct::F_PRICE));
                if (!read || saved != stored || including.text() != text)
                    wrong << QStringLiteral("%1 %2 at %3%: typed, the form stores %4 and shows %5")
                                 .arg(text, currency).arg(rate).arg(saved, 0, 'f', 6).arg(including.text());
                if (n % 2 == 0)
                    continue;
                DocumentProduct sold(db(), lang());
                sold.setValue(FormProduct::F_TYPE_PRODUCT, int(FormProduct::TYPE_PRODUCT_STANDARD));
                sold.setValue(FormProduct::F_LOC_NAME, QStringLiteral("Priced %1").arg(text));
                sold.setValue(FormProduct::F_PRICE, saved);
                sold.setValue(taxRuleField(), taxRule(rate));
                QVERIFY(sold.saveAndMarkAsUpdated());
                listed << sold.sqlId();
                listedTexts << CurrencyUtils::formatPrice(typed, currency);
            }
        }
        const QStringList cells = productsListColumn(listed, 3).mid(1);
        QCOMPARE(cells.size(), listed.size());
        for (int i = 0; i < cells.size(); ++i) {
            if (priceWithTaxListed(cells.at(i)) != listedTexts.at(i))
                wrong << QStringLiteral("listed %1 for %2").arg(cells.at(i), listedTexts.at(i));
        }
    }
    FormProduct::setDefaultCurrency(QStringLiteral("EUR"));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));

    // The shop's own rounding, as the program installs it on the host (app/Front/Prices.php),
    // on the same stored prices.
    QTemporaryDir dir;
    QFile resource(QStringLiteral(":/server_packs/app/Front/Prices.php"));
    const QString prices = dir.filePath(QStringLiteral("Prices.php"));
    QVERIFY2(resource.copy(prices), qPrintable(resource.errorString()));
    QFile file(dir.filePath(QStringLiteral("batch.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(batch);
    file.close();
    bool ran = false;
    const QByteArray output = phpEval(
        {}, QStringLiteral("define('NXDB_LOADED', true); require '%1'; $wrong = 0; $lines = 0;"
                           "foreach (file('%2', FILE_IGNORE_NEW_LINES | FILE_SKIP_EMPTY_LINES) as $line) {"
                           "  [$stored, $rate, $decimals, $typed] = explode(' ', $line); $lines++;"
                           "  $shown = \\App\\Front\\Prices::format(\\App\\Front\\Prices::withTax((float) $stored, "
                           "(float) $rate, (int) $decimals), 0);"
                           "  if ($shown !== $typed && $wrong++ < 5) echo \"$line gives $shown\\n\"; }"
                           "echo \"$lines $wrong\";")
                .arg(prices, file.fileName()),
        &ran);
    QVERIFY2(ran, output.constData());
    QCOMPARE(output, QByteArray::number(batch.count('\n')) + " 0");
}

void TestCurrencyDecimals::pricesTypedWithTax_data()
{
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("typed");
    // Prices with tax at 20 % that came back a unit off once the price without tax was kept in
    // the currency's decimals.
    QTest::newRow("9.99 EUR") << "EUR" << "9.99";
    QTest::newRow("10.05 EUR") << "EUR" << "10.05";
    QTest::newRow("3.99 EUR") << "EUR" << "3.99";
    QTest::newRow("10.11 EUR") << "EUR" << "10.11";
    QTest::newRow("2997 JPY") << "JPY" << "2997";
    QTest::newRow("10.051 KWD") << "KWD" << "10.051";
    // A price the shop can't sell at, refused with the field and the currency named.
    QTest::newRow("10.055 EUR") << "EUR" << "10.055";
    QTest::newRow("2997.5 JPY") << "JPY" << "2997.5";
}

// A price typed with tax into the product editor's focused field, saved and reopened, comes
// back as typed, in the editor and in the products list; the price without tax shows in the
// currency's decimals as it is worked back, and as stored once reopened.
void TestCurrencyDecimals::pricesTypedWithTax()
{
    QFETCH(QString, currency);
    QFETCH(QString, typed);
    FormProduct::setDefaultCurrency(currency);
    DocumentProduct product(db(), lang());
    product.setValue(FormProduct::F_TYPE_PRODUCT, int(FormProduct::TYPE_PRODUCT_STANDARD));
    product.setValue(FormProduct::F_LOC_NAME, QStringLiteral("Taxed ") + typed);
    product.setValue(FormProduct::F_PRICE, 1.0);
    product.setValue(taxRuleField(), taxRule(20));
    QVERIFY(product.saveAndMarkAsUpdated());
    const qint64 id = product.sqlId();
    const double stored = ProductPrices::priceWithoutTax(typed.toDouble(), 20);
    {
        ProductEditor editor(id);
        QVERIFY(editor.frame);
        FrameEditOneProduct* frame = editor.frame.get();
        QVERIFY(merchantClickTab(frame->tabWidget(), frame->tabWidget()->indexOf(frame->findChild<TabPrice*>())));
        QVERIFY(merchantTypeInto(editor.field("edit_amount_ttc"), typed, true));
        QCOMPARE(editor.field("edit_amount_ht")->text(),
                 CurrencyUtils::formatAmount(stored, CurrencyUtils::currencyDecimals(currency)));
        MessageBoxAnswer answers(QMessageBox::Ok);
        QVERIFY(merchantClick(frame->buttonSave()));
        if (CurrencyUtils::roundAmount(typed.toDouble(), CurrencyUtils::currencyDecimals(currency)) != typed.toDouble()) {
            QCOMPARE(answers.count, 1);
            QVERIFY2(answers.texts.first().startsWith(FormProduct::labelAmountTTC() + QLatin1Char(':'))
                         && answers.texts.first().contains(currency),
                     qPrintable(answers.texts.first()));
            QCOMPARE(editor.field("edit_amount_ttc")->text(), typed);
            QCOMPARE(storedPrice(id), 1.0);
            FormProduct::setDefaultCurrency(QStringLiteral("EUR"));
            return;
        }
        QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join('\n')));
    }
    QCOMPARE(storedPrice(id), stored);
    {
        ProductEditor editor(id);
        QVERIFY(editor.frame);
        QCOMPARE(editor.field("edit_amount_ttc")->text(), typed);
        QCOMPARE(editor.field("edit_amount_ht")->text(),
                 CurrencyUtils::formatExactAmount(stored, CurrencyUtils::currencyDecimals(currency)));
    }
    QCOMPARE(priceWithTaxListed(productsListCell(id, 3)), CurrencyUtils::formatPrice(typed.toDouble(), currency));
    FormProduct::setDefaultCurrency(QStringLiteral("EUR"));
}

void TestCurrencyDecimals::priceFieldsShowTheStoredPriceAfterSave_data()
{
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("field"); // the box typed into
    QTest::addColumn<QString>("typed");
    // The two boxes, without tax then with tax at 20 %, once saved and once reopened.
    QTest::addColumn<QStringList>("shown");
    const QString without = QStringLiteral("edit_amount_ht");
    const QString with = QStringLiteral("edit_amount_ttc");
    QTest::newRow("29 EUR without tax") << "EUR" << without << "29" << QStringList{"29.00", "34.80"};
    QTest::newRow("34.8 EUR with tax") << "EUR" << with << "34.8" << QStringList{"29.00", "34.80"};
    QTest::newRow("29 KWD without tax") << "KWD" << without << "29" << QStringList{"29.000", "34.800"};
    QTest::newRow("34.8 KWD with tax") << "KWD" << with << "34.8" << QStringList{"29.000", "34.800"};
    QTest::newRow("29 JPY without tax") << "JPY" << without << "29" << QStringList{"29", "35"};
    QTest::newRow("35 JPY with tax") << "JPY" << with << "35" << QStringList{"29.166667", "35"};
}

// A price typed into either box and saved: at once, both boxes show the price as stored, in the
// currency's decimals, as the editor opened again shows them; what is stored is what was typed
// (or worked back from it), not the text shown.
void TestCurrencyDecimals::priceFieldsShowTheStoredPriceAfterSave()
{
    QFETCH(QString, currency);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QStringList, shown);
    FormProduct::setDefaultCurrency(currency);
    const auto restore = qScopeGuard([] { FormProduct::setDefaultCurrency(QStringLiteral("EUR")); });
    DocumentProduct product(db(), lang());
    product.setValue(FormProduct::F_TYPE_PRODUCT, int(FormProduct::TYPE_PRODUCT_STANDARD));
    product.setValue(FormProduct::F_LOC_NAME, QStringLiteral("Saved ") + QTest::currentDataTag());
    product.setValue(FormProduct::F_PRICE, 1.0);
    product.setValue(taxRuleField(), taxRule(20));
    QVERIFY(product.saveAndMarkAsUpdated());
    const qint64 id = product.sqlId();
    const double stored =
        field.endsWith(QLatin1String("_ttc")) ? ProductPrices::priceWithoutTax(typed.toDouble(), 20) : typed.toDouble();
    const auto boxes = [](const ProductEditor& editor) {
        return QStringList{editor.field("edit_amount_ht")->text(), editor.field("edit_amount_ttc")->text()};
    };
    {
        ProductEditor editor(id);
        QVERIFY(editor.frame);
        FrameEditOneProduct* frame = editor.frame.get();
        QVERIFY(merchantClickTab(frame->tabWidget(), frame->tabWidget()->indexOf(frame->findChild<TabPrice*>())));
        QVERIFY(merchantTypeInto(editor.field(qPrintable(field)), typed, true));
        MessageBoxAnswer answers(QMessageBox::Ok);
        QVERIFY(merchantClick(frame->buttonSave()));
        QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join('\n')));
        QCOMPARE(boxes(editor), shown);
        // Shown as stored, the boxes hold no change to save.
        QVERIFY(!frame->form()->isModified());
    }
    QCOMPARE(storedPrice(id), stored);
    {
        ProductEditor editor(id);
        QVERIFY(editor.frame);
        QCOMPARE(boxes(editor), shown);
    }
    QCOMPARE(storedPrice(id), stored);
}

// A new product's price boxes show the same zero, with tax and without.
void TestCurrencyDecimals::newProductPriceFieldsAgree()
{
    DocumentProduct product(db(), lang());
    FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
    QVERIFY(showOnScreen(&frame));
    auto* prices = frame.findChild<TabPrice*>();
    QCOMPARE(prices->findChild<LineEdit*>(QStringLiteral("edit_amount_ht"))->text(), QStringLiteral("0.00"));
    QCOMPARE(prices->findChild<LineEdit*>(QStringLiteral("edit_amount_ttc"))->text(), QStringLiteral("0.00"));
}

void TestCurrencyDecimals::impactsTypedWithTax_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    // What the other box shows as the merchant types (8.325 rounds to 8.33 on its decimal value),
    // and what is stored.
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("stored");
    const QString with = QStringLiteral("edit_price_impact_ttc");
    const QString without = QStringLiteral("edit_price_impact");
    QTest::newRow("-10.05 with tax") << with << "-10.05" << "-8.38" << "-8.375";
    QTest::newRow("+9.99 with tax") << with << "+9.99" << "+8.33" << "+8.325";
    // A percentage of the price is the same with tax and without.
    QTest::newRow("10% with tax") << with << "10%" << "10%" << "10%";
    QTest::newRow("-15% with tax") << with << "-15%" << "-15%" << "-15%";
    QTest::newRow("10% without tax") << without << "10%" << "10%" << "10%";
    QTest::newRow("-15% without tax") << without << "-15%" << "-15%" << "-15%";
    // An impact with tax the shop can't sell at: refused, the impact left as it was.
    QTest::newRow("-10.055 with tax") << with << "-10.055" << "-8.38" << "0";
}

// A combination's impact typed into either box of its dialog, OK, the product saved and the
// dialog opened again: the impact with tax comes back as typed, a percentage the same in both.
void TestCurrencyDecimals::impactsTypedWithTax()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, other);
    QFETCH(QString, stored);
    const bool withTax = field.endsWith(QLatin1String("_ttc"));
    CombinationWindow window(mColour, mRed, taxRule(20), field);
    QVERIFY(window.seed(QStringLiteral("0")));
    MessageBoxAnswer answers(QMessageBox::Ok);
    window.edit([&](const std::function<QLineEdit*()>& edit, const std::function<void()>& confirm) {
        QVERIFY(merchantTypeInto(edit(), typed, true));
        confirm();
    });
    if (stored == QLatin1String("0")) {
        QCOMPARE(answers.count, 1);
        QVERIFY2(answers.texts.first().startsWith(FormDeclinaison::labelPriceImpactTTC() + QLatin1Char(':'))
                     && answers.texts.first().contains(QStringLiteral("EUR")),
                 qPrintable(answers.texts.first()));
        QCOMPARE(window.stored(), stored);
        return;
    }
    QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join('\n')));
    QCOMPARE(window.mTyped, withTax ? QStringList({other, typed}) : QStringList({typed, other}));
    QCOMPARE(window.stored(), stored);
    window.edit([](const std::function<QLineEdit*()>&, const std::function<void()>&) {});
    QCOMPARE(window.mShown.value(1), withTax ? typed : other);
    QCOMPARE(window.mShown.value(0), stored);
    QCOMPARE(window.stored(), stored);
}

void TestCurrencyDecimals::zeroInEveryCurrency_data()
{
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("field"); // the price's box typed into
    QTest::addColumn<QString>("impact"); // the combination's stored impact
    QTest::addColumn<QString>("typed");
    for (const char* currency : {"JPY", "KWD", "EUR"}) {
        QTest::addRow("%s, typed without tax", currency) << currency << "edit_amount_ht" << "0" << "0";
        QTest::addRow("%s, typed with tax, default impact of old", currency)
            << currency << "edit_amount_ttc" << "0.00" << "0";
        QTest::addRow("%s, 0.00 typed with tax", currency) << currency << "edit_amount_ttc" << "0" << "0.00";
    }
}

// Zero is an amount in every currency: with a tax rule, a free product typed in either box is
// saved, its other box showing zero in the currency's decimals, and a combination without
// impact (the default, as stored now or before) is OK'd as it opens.
void TestCurrencyDecimals::zeroInEveryCurrency()
{
    QFETCH(QString, currency);
    QFETCH(QString, field);
    QFETCH(QString, impact);
    QFETCH(QString, typed);
    FormProduct::setDefaultCurrency(currency);
    // In the currency's decimals: "0" in JPY, "0.00" in EUR.
    const QString zero = CurrencyUtils::formatAmount(0.0, CurrencyUtils::currencyDecimals(currency));
    DocumentProduct product(db(), lang());
    product.setValue(FormProduct::F_TYPE_PRODUCT, int(FormProduct::TYPE_PRODUCT_STANDARD));
    product.setValue(FormProduct::F_LOC_NAME, QStringLiteral("Free ") + QTest::currentDataTag());
    product.setValue(FormProduct::F_PRICE, 12.0);
    product.setValue(taxRuleField(), taxRule(20));
    QVERIFY(product.saveAndMarkAsUpdated());
    {
        ProductEditor editor(product.sqlId());
        QVERIFY(editor.frame);
        FrameEditOneProduct* frame = editor.frame.get();
        QVERIFY(merchantClickTab(frame->tabWidget(), frame->tabWidget()->indexOf(frame->findChild<TabPrice*>())));
        QVERIFY(merchantTypeInto(editor.field(qPrintable(field)), typed, true));
        const char* other = field == QLatin1String("edit_amount_ht") ? "edit_amount_ttc" : "edit_amount_ht";
        QCOMPARE(editor.field(other)->text(), zero);
        MessageBoxAnswer answers(QMessageBox::Ok);
        QVERIFY(merchantClick(frame->buttonSave()));
        QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join('\n')));
    }
    QCOMPARE(storedPrice(product.sqlId()), 0.0);

    CombinationWindow window(mColour, mRed, taxRule(20));
    QVERIFY(window.seed(impact));
    MessageBoxAnswer answers(QMessageBox::Ok);
    window.edit([](const std::function<QLineEdit*()>&, const std::function<void()>& confirm) { confirm(); });
    QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join('\n')));
    QCOMPARE(window.mShown.value(1), zero);
    QCOMPARE(window.stored(), impact);
    FormProduct::setDefaultCurrency(QStringLiteral("EUR"));
}

void TestCurrencyDecimals::storedDecimalsShownInCurrencyDecimals_data()
{
    QTest::addColumn<QString>("currency");
    // The product's prices in the list, without tax then with tax at 20 %.
    QTest::addColumn<QString>("listed");
    // An impact typed that takes the combination below zero, and the refusal's impact, product's
    // price and combination's price.
    QTest::addColumn<QString>("impact");
    QTest::addColumn<QStringList>("quoted");
    QTest::newRow("EUR, percent") << "EUR" << "49.99 EUR 59.99 EUR" << "-150%"
                                  << QStringList{"-150%", "49.99 EUR", "-25.00 EUR"};
    QTest::newRow("JPY, percent") << "JPY" << "50 JPY 60 JPY" << "-150%" << QStringList{"-150%", "50 JPY", "-25 JPY"};
    QTest::newRow("KWD, percent") << "KWD" << "49.992 KWD 59.990 KWD" << "-150%"
                                  << QStringList{"-150%", "49.992 KWD", "-24.996 KWD"};
    QTest::newRow("EUR, amount") << "EUR" << "49.99 EUR 59.99 EUR" << "-60.123456"
                                 << QStringList{"-60.12 EUR", "49.99 EUR", "-10.13 EUR"};
    QTest::newRow("JPY, amount") << "JPY" << "50 JPY 60 JPY" << "-60.123456" << QStringList{"-60 JPY", "50 JPY", "-10 JPY"};
    QTest::newRow("KWD, amount") << "KWD" << "49.992 KWD 59.990 KWD" << "-60.123456"
                                 << QStringList{"-60.123 KWD", "49.992 KWD", "-10.132 KWD"};
}

// A price without tax worked back from 59.99 with tax at 20 % is stored as 49.991667: the products
// list shows it in the currency's decimals, as stored in the cell's tooltip; the refusal of an
// impact that takes a combination below zero quotes the amounts in the currency's decimals.
void TestCurrencyDecimals::storedDecimalsShownInCurrencyDecimals()
{
    QFETCH(QString, currency);
    QFETCH(QString, listed);
    QFETCH(QString, impact);
    QFETCH(QStringList, quoted);
    FormProduct::setDefaultCurrency(currency);
    CombinationWindow window(mColour, mRed, taxRule(20));
    window.mPrice = 49.991667;
    QVERIFY(window.seed(QStringLiteral("0")));
    QCOMPARE(productsListCell(window.mProduct, 3), listed);
    QCOMPARE(productsListCellToolTip(window.mProduct, 3), QStringLiteral("49.991667 ") + currency);

    MessageBoxAnswer answers(QMessageBox::Ok);
    window.edit([&](const std::function<QLineEdit*()>& edit, const std::function<void()>& confirm) {
        QVERIFY(merchantTypeInto(edit(), impact, true));
        confirm();
    });
    QCOMPARE(answers.count, 1);
    const QString expected = QStringLiteral("%1: %2 on the product's price of %3 takes this combination's price to "
                                            "%4, below zero.")
                                 .arg(FormDeclinaison::labelPriceImpactHT(), quoted.value(0), quoted.value(1),
                                      quoted.value(2));
    QCOMPARE(answers.texts.first(), expected);
    QCOMPARE(window.stored(), QStringLiteral("0"));
    FormProduct::setDefaultCurrency(QStringLiteral("EUR"));
}

TM_REGISTER_TEST(TestCurrencyDecimals);
#include "tst_currency_decimals.moc"
