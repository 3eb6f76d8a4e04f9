// Prices follow the decimals of the shop's currency once the merchant changes it on the
// currency page: after EUR -> JPY the products list and the price editor show whole yen, a
// price typed with decimals is refused with the field and the currency named, and what is
// stored keeps its precision until the merchant types a new price. The other amounts in the
// shop's currency (delivery fees and price ranges, promotion amounts, a combination's price
// impact) do the same.
#include "02_TabCombination/AttributeShop.h"
#include "DanglingRows.h"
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
#include <QToolButton>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using namespace AttributeShop;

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
                QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }, 5000);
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
                    QTest::qWaitFor([] { return !qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }, 5000);
                    if (QGuiApplication::focusWindow() != dialog->windowHandle()) {
                        dialog->activateWindow();
                        QTest::qWaitFor([dialog] { return QGuiApplication::focusWindow() == dialog->windowHandle(); }, 5000);
                    }
                    const QPoint centre = table->visualRect(table->model()->index(0, 0)).center();
                    merchantClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
                    merchantDoubleClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
                    return qobject_cast<TableDeliveryCellEditor*>(QApplication::focusWidget());
                };
                const auto confirm = [] {
                    merchantKey(Qt::Key_Return);
                    // A refused fee is said once its editor has closed.
                    QTest::qWait(100);
                };
                act(field, confirm);
                // The grid shows amounts in the currency's decimals too.
                mCellText = table->item(0, 0)->text();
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
};

// A product with one combination, its price impact edited in the combination's dialog.
struct CombinationWindow : AmountWindow
{
    explicit CombinationWindow(qint64 group, qint64 attribute) : mGroup(group), mAttribute(attribute) {}

    bool seed(const QString& amount) override
    {
        DocumentProduct product(db(), lang());
        product.setValue(FormProduct::F_TYPE_PRODUCT, int(FormProduct::TYPE_PRODUCT_STANDARD));
        product.setValue(FormProduct::F_LOC_NAME, QStringLiteral("Shirt"));
        product.setValue(FormProduct::F_PRICE, 50.0);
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
        for (int column = 0; column < table->columnCount(); ++column)
            mListTexts << (table->item(0, column) ? table->item(0, column)->text() : QString());
        QVERIFY(merchantClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 2)).center()));
        bool missed = false;
        onNextModal<EditCombinationDialog>(
            [&](EditCombinationDialog* dialog) {
                act([&] { return dialog->findChild<QLineEdit*>(QStringLiteral("edit_price_impact")); },
                    [&] { clickButton(dialog, QDialogButtonBox::Ok); });
                if (dialog->isVisible())
                    clickButton(dialog, QDialogButtonBox::Cancel);
            },
            &missed);
        QVERIFY(merchantClick(tab->findChild<QPushButton*>(QStringLiteral("button_role_3"))));
        QVERIFY(!missed);
        QVERIFY(merchantClick(frame->buttonSave()));
    }

    qint64 mGroup;
    qint64 mAttribute;
    qint64 mProduct = -1;
    // The combination's row in the product's list of combinations.
    QStringList mListTexts;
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

private:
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
    QCOMPARE(storedPrice(id), 19.9);

    // Shown in whole yen; a save of another field leaves the stored 19.9 as it is.
    {
        ProductEditor editor(id);
        QVERIFY(editor.frame);
        QCOMPARE(editor.field("edit_amount_ht")->text(), QStringLiteral("20"));
        QCOMPARE(editor.field("edit_amount_ttc")->text(), QStringLiteral("20"));
        QVERIFY(merchantTypeInto(editor.frame->findChild<QLineEdit*>(QStringLiteral("edit_product_name")),
                                 QStringLiteral(" wool")));
        MessageBoxAnswer answers(QMessageBox::Ok);
        QVERIFY(merchantClick(editor.frame->buttonSave()));
        QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join('\n')));
        QCOMPARE(storedPrice(id), 19.9);
    }
    // A price typed with decimals is refused, every character kept; a whole one is stored.
    {
        ProductEditor editor(id);
        QVERIFY(editor.frame);
        FrameEditOneProduct* frame = editor.frame.get();
        LineEdit* excluding = editor.field("edit_amount_ht");
        QVERIFY(merchantClickTab(frame->tabWidget(), frame->tabWidget()->indexOf(frame->findChild<TabPrice*>())));
        QVERIFY(merchantTypeInto(excluding, QStringLiteral("19.5"), true));
        QCOMPARE(excluding->text(), QStringLiteral("19.5"));
        {
            MessageBoxAnswer answers(QMessageBox::Ok);
            QVERIFY(merchantClick(frame->buttonSave()));
            QCOMPARE(answers.count, 1);
            QVERIFY2(answers.texts.first().startsWith(FormProduct::labelAmountHT() + QLatin1Char(':'))
                         && answers.texts.first().contains(QStringLiteral("JPY")),
                     qPrintable(answers.texts.first()));
        }
        QVERIFY(frame->isVisible());
        QCOMPARE(storedPrice(id), 19.9);

        QVERIFY(merchantTypeInto(excluding, QStringLiteral("25"), true));
        MessageBoxAnswer answers(QMessageBox::Ok);
        QVERIFY(merchantClick(frame->buttonSave()));
        QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join('\n')));
        QCOMPARE(storedPrice(id), 25.0);
    }
    QCOMPARE(productsListCell(id, 3), QStringLiteral("25 JPY"));
}

void TestCurrencyDecimals::amountsInCurrencyDecimals_data()
{
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("stored");
    // What the field shows of `stored`.
    QTest::addColumn<QString>("shown");
    // Typed with more decimals than the currency has: refused (none for a percentage).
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
        const char* tooPrecise[2];
        const char* typed[2];
    } fields[] = {
        {"delivery fee", "Delivery fee of France", {"4.9", "4.9126"}, {"5", "4.913"}, {"4.5", "4.5125"}, {"7", "7.125"}},
        {"price range", "Upper bound of the range", {"49.6", "49.6126"}, {"50", "49.613"}, {"45.5", "45.5125"},
         {"60", "60.125"}},
        {"discount amount", EditPromoCommonDialog::labelDiscountValue(), {"4.9", "4.9126"}, {"5", "4.913"}, {"4.5", "4.5125"}, {"7", "7.125"}},
        {"minimum cart amount", "Minimum cart amount", {"49.6", "49.6126"}, {"50", "49.613"}, {"45.5", "45.5125"},
         {"60", "60.125"}},
        {"price impact", FormDeclinaison::labelPriceImpactHT(), {"-4.9", "-4.9126"}, {"-5", "-4.913"}, {"+4.5", "+4.5125"},
         {"+7", "+7.125"}},
    };
    const char* currencies[] = {"JPY", "KWD"};
    for (const auto& field : fields) {
        for (int c = 0; c < 2; ++c)
            QTest::addRow("%s, %s", field.field, currencies[c])
                << currencies[c] << field.field << field.stored[c] << field.shown[c] << field.tooPrecise[c]
                << field.typed[c] << field.label;
    }
    // A percentage keeps its own decimals whatever the currency.
    QTest::newRow("price impact in percent, JPY") << "JPY" << "price impact" << "-2.5%" << "-2.5%" << "" << "+12.25%"
                                                  << "";
}

// Each amount in the shop's currency is shown in the currency's decimals; confirmed unchanged,
// it stays as stored; typed with more decimals, it is refused with the field and the currency
// named, every character kept where the field stays open; typed right, it is stored.
void TestCurrencyDecimals::amountsInCurrencyDecimals()
{
    QFETCH(QString, currency);
    QFETCH(QString, field);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(QString, tooPrecise);
    QFETCH(QString, typed);
    QFETCH(QString, label);
    FormProduct::setDefaultCurrency(currency);
    std::unique_ptr<AmountWindow> window;
    DeliveryWindow* delivery = nullptr;
    CombinationWindow* combination = nullptr;
    if (field.startsWith(QLatin1String("delivery")) || field == QLatin1String("price range"))
        window.reset(delivery = new DeliveryWindow(field == QLatin1String("price range")));
    else if (field.startsWith(QLatin1String("price impact")))
        window.reset(combination = new CombinationWindow(mColour, mRed));
    else
        window.reset(new PromotionWindow(field == QLatin1String("minimum cart amount")));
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
    if (combination)
        QVERIFY2(combination->mListTexts.contains(symbol + QLatin1Char(' ') + shown), qPrintable(combination->mListTexts.join('|')));
    if (delivery) {
        if (field == QLatin1String("price range") && currency == QLatin1String("JPY"))
            QCOMPARE(delivery->mHeaderText, QStringLiteral("0 %1 - %2 %1").arg(symbol, shown));
        // The Arabic sign of the dinar would scramble the range: each amount is isolated left
        // to right (U+2066 ... U+2069), the range reading "0.000 KWD - 100.000 KWD" as in Kg.
        else if (field == QLatin1String("price range"))
            QCOMPARE(delivery->mHeaderText, QStringLiteral("\u20660.000 %1\u2069 - \u2066%2 %1\u2069").arg(symbol, shown));
        else
            QCOMPARE(delivery->mCellText, shown + QLatin1Char(' ') + symbol);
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

TM_REGISTER_TEST(TestCurrencyDecimals);
#include "tst_currency_decimals.moc"
