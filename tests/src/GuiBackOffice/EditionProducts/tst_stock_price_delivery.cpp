// Stock, prices and delivery pieces of the product editor, on a real project.
#include "ConditionWait.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "ShopModuleRecords.h"

#include "ClassicDelivery.h"
#include "ClassicTaxRule.h"
#include "ClassicTaxRuleSettings.h"
#include "Document.h"
#include "DocumentGlobalShopParameters.h"
#include "DocumentInfos.h"
#include "DocumentProduct.h"
#include "FormProduct.h"
#include "FrameEditOneProduct.h"
#include "GenericDocumentManager.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "HelpSlideShow.h"
#include "LineEdit.h"
#include "ListProductDeliveryWays.h"
#include "LocalSqlDatabase.h"
#include "MarketDatabaseModel.h"
#include "ModuleShop.h"
#include "PriceFieldSynchronizerAccordingTax.h"
#include "ProjectShop.h"
#include "QuantityGroupBox.h"
#include "QuantityWidget.h"
#include "SqliteQueryMultiThread.h"
#include "StockDataRecord.h"
#include "SystemTables.h"
#include "TabDelivery.h"
#include "TabPrice.h"
#include "TabQuantity.h"
#include "TableCommonStock.h"
#include "TableModificationCommonStock.h"
#include "TableProduct.h"
#include "MerchantClicks.h"
#include "DanglingRows.h"
#include "MerchantTyping.h"
#include "MessageBoxAnswer.h"

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

// Drives the stock, price, tax and delivery widgets of the product editor with simulated keys and
// clicks, and checks what they show as well as what reaches the project's database. One project in
// a temporary folder serves the whole run, so rows made by one test are still there for the next,
// and a test that needs a product creates its own. Tests of a single widget bind it by hand to a
// DocumentProduct and a StockDataRecord. Tests of the whole path build a FrameEditOneProduct, edit
// in its tabs, save, and then read the rows back.
class TstStockPriceDelivery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test calls this after each test function, and for a data-driven one after each of its
    // rows.
    void cleanup();

    // Qt Test pairs a slot ending in _data with the slot of the same name and runs that one once
    // per row; renaming one of the two breaks the pair.
    void synchronizer_data();
    void synchronizer();
    void synchronizerRateChange();
    void percentageWithoutCurrencySign_data();
    void percentageWithoutCurrencySign();
    void storedPercentageWithoutCurrencySign();

    void quantityWidget_data();
    void quantityWidget();
    void quantityResetAvailable();
    void quantityTabKeepsPendingStock();
    void numberFieldRefusesAsTyped_data();
    void numberFieldRefusesAsTyped();

    void stockSwitch();
    void stockSwitchUnbound();
    void stockHelpBubble();

    void deliveryList();
    void deliveryWaysSavedAndReloaded();
    void taxRuleSaved();
    void failedReadsWriteNothing();

private:
    // Asked from the project at each call instead of being kept, so it is of use only between
    // openProject() and closeProject().
    const LocalSqlDatabase* db() const { return ProjectShop::instance()->activeLocalDB(); }
    // Returns the new product's id, or -1 when one of the saves fails. An invalid pendingDelta
    // means that no pending stock change is stored.
    long long createProduct(int stockPhysical, int stockAvailable, QVariant pendingDelta, bool stockEnabled);
    long long createModuleRecord(ModuleShop::TypeShopModule type, const QString& key, const QString& localName,
                                 const QString& settings);
    long long createTaxRule(const QString& name, double rateInShopCountry);
    QString taxRuleField() const;
    QSet<long long> deliveryLinks(long long product) const;
    template <typename T>
    T* editorTab(FrameEditOneProduct& frame, bool switchable);
    // Call it before the click that opens the box: a modal box blocks inside that click, so
    // nothing after it runs until the box is answered.
    static void answerNextMessageBox(QMessageBox::StandardButton button);

    // Deletes the folder with everything in it when destroyed. As a member it outlives
    // cleanupTestCase(), so the project is closed while its files still exist.
    std::unique_ptr<QTemporaryDir> mDir;
    // Counts up over the whole run and is not reset between tests, which gives each product in the
    // shared project its own name.
    int mProductCount = 0;
};

void TstStockPriceDelivery::initTestCase()
{
    mDir.reset(new QTemporaryDir());
    // A failed check leaves initTestCase() at once, and Qt Test then runs none of the tests, so
    // they can count on an open project.
    QVERIFY(mDir->isValid());
    useTestFolders(mDir->path());
    MarketDatabaseModel::initSettingsNexaDBForShop();
    const QString path = mDir->path() + QStringLiteral("/shop/");
    QDir().mkpath(path);
    QVERIFY(ProjectShop::instance()->openProject(path, true, nullptr));
    QVERIFY(db());
    // The fiscal country is set before any tax rule is stored. The price tests then expect the
    // rate given to createTaxRule() to be the one applied, 20 turning 100 into 120.00.
    DocumentGlobalShopParameters parameters(db(), -1);
    parameters.setShopZoneFiscal(DeliveryZoneIdentifier(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY, QStringLiteral("fr")));
    QVERIFY(parameters.saveAndMarkAsUpdated());
    // The expected amounts with two decimals and the "€" suffixes further down depend on this
    // currency.
    FormProduct::setDefaultCurrency(QStringLiteral("EUR"));
}

void TstStockPriceDelivery::cleanupTestCase()
{
    ProjectShop::instance()->closeProject();
}

// Every test leaves no row pointing at a missing row.
void TstStockPriceDelivery::cleanup()
{
    // Because it runs after every data row, a dangling row is reported against the row of data
    // that left it and not against a later test.
    verifyNoDanglingRows();
}

// The product is saved first because the stock row and the pending row both need its id as their
// key. When a later save fails, -1 is returned but the rows already written stay.
long long TstStockPriceDelivery::createProduct(int stockPhysical, int stockAvailable, QVariant pendingDelta,
                                               bool stockEnabled)
{
    DocumentProduct product(db(), GlobalNexaDBEventDispatcher::currentIdLang());
    product.setValue(FormProduct::F_TYPE_PRODUCT, FormProduct::TYPE_PRODUCT_STANDARD);
    product.setValue(FormProduct::F_LOC_NAME, QStringLiteral("Product %1").arg(++mProductCount));
    // Left unset instead of set to false; stockSwitch() expects a product saved this way to read
    // as having stock management off.
    if (stockEnabled)
        product.setValue(TableProduct::F_VAL_STOCK_ENABLED, true);
    if (!product.saveAndMarkAsUpdated())
        return -1;
    const NetSqlDatabase* model = db()->base_modele();
    NetSqlRecord stock(model->getNsTable(QStringLiteral("stock_prod")), db());
    stock.setValue(QStringLiteral("fk_product_id"), product.sqlId());
    stock.setValue(TableCommonStock::F_VAL_STOCK_PHYSICAL, stockPhysical);
    stock.setValue(TableCommonStock::F_VAL_STOCK_AVAILABLE, stockAvailable);
    // Keeps reserved and available adding up to physical: 10 physical with 8 available stores 2
    // reserved.
    stock.setValue(TableCommonStock::F_VAL_STOCK_RESERVED, stockPhysical - stockAvailable);
    if (!stock.saveAndMarkAsUpdated())
        return -1;
    // Tests for validity and not for zero, so QVariant(0) would still write a pending row, one
    // with a delta of 0.
    if (pendingDelta.isValid()) {
        NetSqlRecord modification(model->getNsTable(QStringLiteral("modif_stock_product")), db());
        modification.setValue(QStringLiteral("fk_product_id"), product.sqlId());
        // The pending change is a difference and not a new total: a 3 here, over a physical stock
        // of 10, makes the editor show 13.
        modification.setValue(TableModificationCommonStock::F_VAL_STOCK_PHYSICAL, pendingDelta.toInt());
        if (!modification.saveAndMarkAsUpdated())
            return -1;
    }
    return product.sqlId();
}

long long TstStockPriceDelivery::createModuleRecord(ModuleShop::TypeShopModule type, const QString& key,
                                                    const QString& localName, const QString& settings)
{
    // Only adds the project's database to the shared helper; the callers take an id above zero as
    // success.
    return storeModuleRecord(db(), type, key, localName, settings);
}

long long TstStockPriceDelivery::createTaxRule(const QString& name, double rateInShopCountry)
{
    return storeTaxRule(db(), name, rateInShopCountry);
}

// Takes the column's name from the table's own description, so the tests don't repeat it as text.
// The cast is unchecked and relies on the table registered under TABLE_NAME being a TableProduct.
QString TstStockPriceDelivery::taxRuleField() const
{
    return static_cast<const TableProduct*>(db()->base_modele()->getNsTable(TableProduct::TABLE_NAME))->fieldTaxRule()->name();
}

QSet<long long> TstStockPriceDelivery::deliveryLinks(long long product) const
{
    QList<RelationRecord> links;
    // Asks for the relations from this product to generated-code documents, the kind under which
    // the tests link delivery ways.
    GenericDocumentManager(db()).getRelationsToDoc(DocumentID(MarketDatabaseModel::DOCUMENT_PRODUCT, product),
                                                   DocumentInfos::DOCUMENT_GENERATED_CODE, links);
    // A set makes the comparisons independent of the order of the links; it also means that two
    // links to the same delivery way count as one.
    QSet<long long> ids;
    for (const RelationRecord& link : qAsConst(links))
        ids.insert(link.link_idToDoc(DocumentInfos::DOCUMENT_GENERATED_CODE));
    return ids;
}

// The editor's tab of that class; one the editor does not build yet is added and loaded.
template <typename T>
T* TstStockPriceDelivery::editorTab(FrameEditOneProduct& frame, bool switchable)
{
    // The search goes through all levels below the frame, so a tab nested in the tab widget's
    // pages is found too.
    if (T* tab = frame.findChild<T*>())
        return tab;
    // The frame is the parent and so owns the new tab, which dies with it; callers must not keep
    // the pointer past the frame's block.
    T* tab = new T(&frame, frame.document());
    if (switchable)
        frame.addProductTab(tab);
    else
        frame.tabWidget()->addTab(tab, QStringLiteral("Prices"));
    // Has to come after the tab is added, so that the new tab is filled along with the rest. The
    // tests fetch their tabs before they edit anything, as this loads the form again.
    frame.retrieveProperties();
    return tab;
}

void TstStockPriceDelivery::answerNextMessageBox(QMessageBox::StandardButton button)
{
    // A zero timer fires as soon as an event loop runs, which here is the one the message box
    // starts inside the caller's click. The button is captured by value because this function has
    // returned by then.
    QTimer::singleShot(0, [button] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // Answers the first visible message box and stops. If none is open when the timer
            // fires, nothing is clicked and the call has no later effect.
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                merchantClick(box->button(button));
                return;
            }
        }
    });
}

// ---------------------------------------------------------------------------------------------

void TstStockPriceDelivery::synchronizer_data()
{
    // Each row types a text into one of the two price fields and gives the text expected in the
    // other; an empty expectation means that the typed text gives no amount to convert.
    QTest::addColumn<double>("rate");
    QTest::addColumn<bool>("typedIncludingTax");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("other");

    // The other field in the currency's decimals (EUR: two), as the lists show amounts.
    QTest::newRow("20% from excluding") << 20.0 << false << "100" << "120.00";
    // Going from the price with tax divides by 1.20 instead of taking 20% off: 120 gives 100.00,
    // not 96.00.
    QTest::newRow("20% from including") << 20.0 << true << "120" << "100.00";
    // The comma counts as a decimal separator: 12,5 is 12.5, and 12.5 × 1.20 is 15.00.
    QTest::newRow("decimal comma") << 20.0 << false << "12,5" << "15.00";
    // With both a comma and a point the text is not taken as a number, so the other field stays
    // empty instead of showing a wrong amount.
    QTest::newRow("grouped thousands") << 20.0 << false << "1,234.50" << "";
    QTest::newRow("minus sign is a prefix") << 20.0 << false << "-5" << "-6.00";
    // Only the number in the middle is converted, 10 × 1.10 = 11.00, and the text on both sides is
    // carried over.
    QTest::newRow("prefix and suffix kept") << 10.0 << false << "ab 10 cd" << "ab 11.00 cd";
    QTest::newRow("empty") << 20.0 << false << "" << "";
    QTest::newRow("no number") << 20.0 << false << "abc" << "";
    QTest::newRow("letters inside") << 20.0 << false << "1x2" << "";
    QTest::newRow("zero with comma") << 20.0 << true << "0,00" << "0.00";
    QTest::newRow("zero from excluding") << 20.0 << false << "0" << "0.00";
    // A negative rate must not lower the price: 50.5 is only brought to two decimals, where -10%
    // would have given 45.45.
    QTest::newRow("negative rate counts as 0") << -10.0 << false << "50.5" << "50.50";
}

void TstStockPriceDelivery::synchronizer()
{
    QFETCH(double, rate);
    QFETCH(bool, typedIncludingTax);
    QFETCH(QString, typed);
    QFETCH(QString, other);

    LineEdit excluding;
    LineEdit including;
    PriceFieldSynchronizerAccordingTax synchronizer;
    synchronizer.init(&excluding, &including);
    synchronizer.setTax(rate);
    // Both spies are set up after init() and setTax(), so they count only what the typing causes.
    QSignalSpy modified(&synchronizer, &PriceFieldSynchronizerAccordingTax::modified);
    QSignalSpy excludingChanged(&excluding, &QLineEdit::textChanged);

    LineEdit* edited = typedIncludingTax ? &including : &excluding;
    LineEdit* target = typedIncludingTax ? &excluding : &including;
    // Typing an empty text would send no key at all, so one character is typed and erased. That
    // makes two edits, which is why the count below expects 2 for this row.
    if (typed.isEmpty()) {
        QTest::keyClicks(edited, QStringLiteral("1"));
        QTest::keyClick(edited, Qt::Key_Backspace);
    } else {
        QTest::keyClicks(edited, typed);
    }
    // The edited field must keep exactly what was typed. Were it reformatted while the user types,
    // "12,5" could not be entered key by key.
    QCOMPARE(edited->text(), typed);
    QCOMPARE(target->text(), other);
    // One modified() per key typed; the converted field never emits it.
    QCOMPARE(modified.count(), typed.isEmpty() ? 2 : typed.size());
    // The form watching the excluding-tax field hears edits of the including-tax field too.
    QVERIFY(excludingChanged.count() > 0);
}

void TstStockPriceDelivery::percentageWithoutCurrencySign_data()
{
    // The sign column is the suffix expected in both fields once the whole text has been typed.
    QTest::addColumn<bool>("typedIncludingTax");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sign");
    QTest::newRow("amount") << false << "-10.05" << QStringLiteral("€");
    QTest::newRow("percentage without tax") << false << "-150%" << "";
    QTest::newRow("percentage with tax") << true << "10%" << "";
    // The "\b" is not typed as a character; the test turns it into a press of Backspace, which
    // leaves "10", an amount again.
    QTest::newRow("percentage sign erased") << true << "10%\b" << QStringLiteral("€");
}

// An amount shows the currency's sign in both fields, a percentage none ("-150%", not
// "-150% €"); erasing the percent sign brings it back.
void TstStockPriceDelivery::percentageWithoutCurrencySign()
{
    QFETCH(bool, typedIncludingTax);
    QFETCH(QString, typed);
    QFETCH(QString, sign);
    FormProduct::setDefaultCurrency(QStringLiteral("EUR"));
    LineEdit excluding;
    LineEdit including;
    PriceFieldSynchronizerAccordingTax synchronizer;
    synchronizer.init(&excluding, &including);
    synchronizer.setTax(20);
    // Checked before any typing, so that an empty suffix afterwards shows that the sign was
    // removed and not that it was never there.
    QCOMPARE(excluding.suffix(), QStringLiteral("€"));
    LineEdit* edited = typedIncludingTax ? &including : &excluding;
    // Sent one key at a time so that Backspace can come in the middle of a text and the suffix
    // follows each intermediate state.
    for (const QChar c : typed) {
        if (c == QLatin1Char('\b'))
            QTest::keyClick(edited, Qt::Key_Backspace);
        else
            QTest::keyClicks(edited, QString(c));
    }
    QCOMPARE(excluding.suffix(), sign);
    QCOMPARE(including.suffix(), sign);
}

// A stored percentage impact, in its field before the synchroniser is bound and handed to it as
// the combination's dialog does, shows no currency sign either.
void TstStockPriceDelivery::storedPercentageWithoutCurrencySign()
{
    FormProduct::setDefaultCurrency(QStringLiteral("EUR"));
    LineEdit excluding;
    LineEdit including;
    // Set before init() on purpose: the synchroniser is not bound yet and so hears no change of
    // this text.
    excluding.setText(QStringLiteral("10%"));
    PriceFieldSynchronizerAccordingTax synchronizer;
    synchronizer.init(&excluding, &including);
    synchronizer.setTax(20);
    // Hands over the text by a direct call, since the field will not signal a change that happened
    // before the binding.
    synchronizer.onAmount_HT_Changed(excluding.text());
    // A percentage is copied and not converted: 10% stays 10% in the field with tax, although the
    // rate is 20.
    QCOMPARE(including.text(), QStringLiteral("10%"));
    QCOMPARE(excluding.suffix(), QString());
    QCOMPARE(including.suffix(), QString());
}

void TstStockPriceDelivery::synchronizerRateChange()
{
    LineEdit excluding;
    LineEdit including;
    PriceFieldSynchronizerAccordingTax synchronizer;
    synchronizer.init(&excluding, &including);
    QTest::keyClicks(&excluding, QStringLiteral("12,5"));
    // No rate has been given yet and the synchroniser then works as at 0%: the amount is the same,
    // only written with two decimals.
    QCOMPARE(including.text(), QStringLiteral("12.50"));
    // The price shown as null or not reads the decimal comma as the form stores it.
    QCOMPARE(synchronizer.currentPriceHT(), 12.5);

    // Created after the typing, so that it counts only what the change of rate emits.
    QSignalSpy modified(&synchronizer, &PriceFieldSynchronizerAccordingTax::modified);
    synchronizer.setTax(20);
    // A new rate starts from the price without tax and leaves that field as typed, down to its
    // comma; only the price with tax is computed again, 12.5 × 1.20 = 15.00.
    QCOMPARE(excluding.text(), QStringLiteral("12,5"));
    QCOMPARE(including.text(), QStringLiteral("15.00"));
    // A change of rate by code is not an edit of the price, so it must not be announced as one.
    QCOMPARE(modified.count(), 0);
    QVERIFY(excluding.suffix().contains(QStringLiteral("€")));
}

// ---------------------------------------------------------------------------------------------

void TstStockPriceDelivery::quantityWidget_data()
{
    // An invalid value means that the product has no pending change. The rows all start from a
    // physical stock of 10.
    QTest::addColumn<QVariant>("pending");
    QTest::addColumn<QString>("typed"); // "-" leaves the field untouched
    QTest::addColumn<QString>("shownAtInit");
    QTest::addColumn<QString>("deltaLabel");
    QTest::addColumn<bool>("deltaVisible");
    QTest::addColumn<int>("savedDelta");

    // The user types the total wanted and the widget derives the difference from the physical
    // stock: 14 - 10 = +4.
    QTest::newRow("more") << QVariant() << "14" << "10" << "+4" << true << 4;
    QTest::newRow("less") << QVariant() << "7" << "10" << "-3" << true << -3;
    QTest::newRow("same") << QVariant() << "10" << "10" << "0" << false << 0;
    // An emptied field means "no change" and not "stock of zero", which would have been a delta of
    // -10.
    QTest::newRow("cleared") << QVariant() << "" << "10" << "0" << false << 0;
    QTest::newRow("pending kept when untouched") << QVariant(3) << "-" << "13" << "+3" << true << 3;
    // The new delta counts from the physical 10 and not from the 13 on show: 12 - 10 = +2, which
    // replaces the +3 and is not added to it.
    QTest::newRow("pending replaced") << QVariant(3) << "12" << "13" << "+2" << true << 2;
    // Emptying the field does not cancel a pending change: 10 - 2 shows 8 at first, and the -2 is
    // still what gets saved.
    QTest::newRow("pending kept when cleared") << QVariant(-2) << "" << "8" << "-2" << true << -2;
}

void TstStockPriceDelivery::quantityWidget()
{
    QFETCH(QVariant, pending);
    QFETCH(QString, typed);
    QFETCH(QString, shownAtInit);
    QFETCH(QString, deltaLabel);
    QFETCH(bool, deltaVisible);
    QFETCH(int, savedDelta);

    const long long id = createProduct(10, 8, pending, true);
    QVERIFY(id > 0);
    // Loaded into a new object, so the widget works on what the database holds and not on values
    // left from creation.
    DocumentProduct product(db(), -1);
    QVERIFY(product.load(id));
    StockDataRecord record;
    record.init(db(), StockDataRecord::TYPE_STOCK_PRODUCT);
    record.retrieveValues(product.mainRecordId());

    QWidget top;
    auto* widget = new QuantityWidget(&top);
    // A child widget reports isVisible() as true only when its window is shown, and the visibility
    // of the delta is checked below.
    top.show();
    QSignalSpy modified(widget, &QuantityWidget::modified);
    widget->init(&product, &record);
    // Binding the widget emits modified() once, before any edit; a listener that marks a form as
    // changed has to allow for that.
    QCOMPARE(modified.count(), 1);
    auto* edit = widget->findChild<QLineEdit*>(QStringLiteral("edit_quantity"));
    auto* stack = widget->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("page_stock"));
    QCOMPARE(edit->text(), shownAtInit);

    // The "-" rows skip this whole block. A row with an empty text still passes through Delete,
    // and typing nothing afterwards leaves the field empty.
    if (typed != QLatin1String("-")) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, typed);
    }
    QCOMPARE(widget->findChild<QLabel*>(QStringLiteral("label_stock_modification"))->text(), deltaLabel);
    QCOMPARE(widget->findChild<QWidget*>(QStringLiteral("widget_stock_modification"))->isVisible(), deltaVisible);
    // This label stays at the stored physical stock, whatever is pending or typed.
    QCOMPARE(widget->findChild<QLabel*>(QStringLiteral("label_stock_physical"))->text(), QStringLiteral("10"));

    // Saving takes two steps: the widget first passes its value on, then the record is written.
    // Without this call the record would be saved without the typed quantity.
    widget->savePropertiesInDoc();
    QVERIFY(record.saveAndMarkAsUpdated(product.mainRecordId()));
    // A second record is used so that the delta compared comes from the database and not from the
    // first record's memory.
    StockDataRecord reloaded;
    reloaded.init(db(), StockDataRecord::TYPE_STOCK_PRODUCT);
    reloaded.retrieveValues(product.mainRecordId());
    QCOMPARE(reloaded.valueDeltaStock(), savedDelta);
}

void TstStockPriceDelivery::quantityResetAvailable()
{
    const long long id = createProduct(10, 8, QVariant(), true);
    DocumentProduct product(db(), -1);
    QVERIFY(product.load(id));
    StockDataRecord record;
    record.init(db(), StockDataRecord::TYPE_STOCK_PRODUCT);
    record.retrieveValues(product.mainRecordId());
    QuantityWidget widget;
    widget.init(&product, &record);
    QVERIFY(showOnScreen(&widget));
    auto* reset = widget.findChild<QAbstractButton*>(QStringLiteral("bt_reset_available_stock"));
    auto* available = widget.findChild<QLabel*>(QStringLiteral("label_stock_available"));
    // The reset is on offer because available (8) differs from physical (10).
    QVERIFY(reset->isEnabled());
    QCOMPARE(available->text(), QStringLiteral("8"));

    // Has to be armed before each click, since one call answers one box at most.
    answerNextMessageBox(QMessageBox::No);
    merchantClick(reset, Qt::LeftButton);
    // Answering No must leave both the record's flag and the button as they were, so that the user
    // can ask again.
    QVERIFY(!record.flagResetAvailableStock());
    QVERIFY(reset->isEnabled());

    answerNextMessageBox(QMessageBox::Yes);
    merchantClick(reset, Qt::LeftButton);
    // Yes only sets a flag in the record, and the label already shows the result, 10; nothing is
    // saved in this test.
    QVERIFY(record.flagResetAvailableStock());
    QCOMPARE(available->text(), QStringLiteral("10"));
    QVERIFY(!reset->isEnabled());

    // Available equal to physical: nothing to reset.
    const long long other = createProduct(5, 5, QVariant(), true);
    DocumentProduct second(db(), -1);
    QVERIFY(second.load(other));
    StockDataRecord secondRecord;
    secondRecord.init(db(), StockDataRecord::TYPE_STOCK_PRODUCT);
    secondRecord.retrieveValues(second.mainRecordId());
    // The same widget is bound to another product, and the button found earlier is used again, so
    // init() has to refresh the existing controls.
    widget.init(&second, &secondRecord);
    QVERIFY(!reset->isEnabled());
}

// Through the editor: a save that does not touch the quantity keeps the pending change; a
// typed quantity becomes the new delta; toggling the box marks the form and is relayed.
void TstStockPriceDelivery::quantityTabKeepsPendingStock()
{
    // Physical 10 with 5 pending, which the editor shows as 15.
    const long long id = createProduct(10, 10, QVariant(5), true);
    DocumentProduct product(db(), GlobalNexaDBEventDispatcher::currentIdLang());
    QVERIFY(product.load(id));
    {
        FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
        QVERIFY(showOnScreen(&frame));
        auto* tab = editorTab<TabQuantity>(frame, true);
        auto* edit = tab->findChild<QLineEdit*>(QStringLiteral("edit_quantity"));
        QCOMPARE(edit->text(), QStringLiteral("15"));
        // Loading must not count as an edit, although binding the quantity widget emits modified()
        // by itself.
        QVERIFY(!frame.form()->isModified());
        QSignalSpy relayed(&frame, &FrameEditOneProduct::quantityActivated);
        // Switched off here and on again below, so the save sees a modified form with stock
        // management on and a quantity nobody touched.
        tab->quantityGroupBox()->setChecked(false);
        QCOMPARE(relayed.count(), 1);
        QVERIFY(frame.form()->isModified());
        tab->quantityGroupBox()->setChecked(true);
        QVERIFY(frame.saveProperties());
    }
    StockDataRecord record;
    record.init(db(), StockDataRecord::TYPE_STOCK_PRODUCT);
    record.retrieveValues(product.mainRecordId());
    // The save must write neither 0 nor a doubled value: the 15 on show still means +5 over the
    // physical 10.
    QCOMPARE(record.valueDeltaStock(), 5);

    // The first editor is gone at the end of its block; the document is loaded again so that the
    // second one starts from the saved state.
    QVERIFY(product.load(id));
    {
        FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
        QVERIFY(showOnScreen(&frame));
        auto* tab = editorTab<TabQuantity>(frame, true);
        auto* edit = tab->findChild<QLineEdit*>(QStringLiteral("edit_quantity"));
        // Selecting everything first makes the 7 replace the 15 on show instead of being added to
        // its digits.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("7"));
        QVERIFY(frame.form()->isModified());
        QVERIFY(frame.saveProperties());
    }
    record.retrieveValues(product.mainRecordId());
    // 7 - 10 = -3: the typed total is measured against the physical stock, and the earlier +5 is
    // dropped.
    QCOMPARE(record.valueDeltaStock(), -3);
}

void TstStockPriceDelivery::numberFieldRefusesAsTyped_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal"); // the message's start; empty: saved without one
    // Builds the expected start from the same translation key as the field's label, so the rows
    // hold in whatever language the run uses.
    const auto label = [](const char* key) { return QCoreApplication::translate("FormProduct", key) + QLatin1Char(':'); };
    const QString stock = label("Quantity long label");
    QTest::newRow("stock below zero") << "edit_quantity" << "-5" << stock;
    QTest::newRow("stock with a letter") << "edit_quantity" << "12a" << stock;
    QTest::newRow("stock with decimals") << "edit_quantity" << "3.5" << stock;
    QTest::newRow("stock emptied: nothing changes") << "edit_quantity" << "" << QString();
    QTest::newRow("width below zero") << "edit_width" << "-12" << label("Delivery Width long label");
    QTest::newRow("depth with a comma and letters") << "edit_depth" << "1,5cm" << label("Delivery depth long label");
    // 1e308 still fits in a double, so a plain conversion would let it through; the refusal has to
    // come from the editor's own check.
    QTest::newRow("weight with an exponent") << "edit_weight" << "1e308" << label("Delivery weight long label");
    QTest::newRow("price in letters") << "edit_amount_ht" << "abc" << FormProduct::labelAmountHT() + QLatin1Char(':');
    // The price with tax is not what is stored, so the message names the field without tax even
    // though the other one was typed in.
    QTest::newRow("price with tax, exponent") << "edit_amount_ttc" << "1e3" << FormProduct::labelAmountHT() + QLatin1Char(':');
}

// A number typed into the product editor goes in as typed, sign and exponent included; the save
// refuses it with a message naming the field and its range, the editor keeps the edit and
// nothing is stored.
void TstStockPriceDelivery::numberFieldRefusesAsTyped()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    const long long id = createProduct(10, 10, QVariant(), true);
    DocumentProduct product(db(), GlobalNexaDBEventDispatcher::currentIdLang());
    QVERIFY(product.load(id));
    // Gives the fields known values other than empty, so that a wrong write shows up when the
    // stored values are compared.
    product.setValue(QStringLiteral("weight"), 1.5);
    product.setValue(QStringLiteral("dim_width"), 30.0);
    product.setValue(FormProduct::F_PRICE, 19.9);
    QVERIFY(product.saveAndMarkAsUpdated());
    // Opens new objects at each call and therefore reads the database, not the document the editor
    // is changing.
    const auto stored = [this, id] {
        DocumentProduct row(db(), GlobalNexaDBEventDispatcher::currentIdLang());
        row.load(id);
        StockDataRecord record;
        record.init(db(), StockDataRecord::TYPE_STOCK_PRODUCT);
        record.retrieveValues(row.mainRecordId());
        return QStringList{row.valueString(QStringLiteral("weight")), row.valueString(QStringLiteral("dim_width")),
                           row.valueString(QStringLiteral("dim_depth")), row.valueString(FormProduct::F_PRICE),
                           QString::number(record.valueDeltaStock())};
    };
    const QStringList before = stored();

    FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
    QVERIFY(showOnScreen(&frame));
    auto* edit = frame.findChild<QLineEdit*>(field);
    QVERIFY(edit);
    QTabWidget* tabs = frame.tabWidget();
    // Looks for the page that holds the field, as the rows name only the field; the loop ends at
    // the first match, and -1 means that none was found.
    int page = -1;
    for (int i = 0; i < tabs->count() && page < 0; ++i) {
        if (tabs->widget(i)->isAncestorOf(edit))
            page = i;
    }
    QVERIFY(merchantClickTab(tabs, page));
    QVERIFY(merchantTypeInto(edit, typed, true));
    // With nothing to type, a single Backspace has to empty the field, so its old text, "10", must
    // still be selected at this point.
    if (typed.isEmpty())
        QVERIFY(merchantKey(Qt::Key_Backspace));
    // The field takes signs, letters and exponents without altering them; if it dropped them
    // silently, "-5" would become a valid 5 and the save would accept it.
    QCOMPARE(edit->text(), typed);

    // Moves to the first page before saving, so that finding the field's own page current later on
    // shows that the refusal brought the user back to it.
    QVERIFY(merchantClickTab(tabs, 0));
    // Set up before the click on the save button, because the box opens during that click; it also
    // collects the texts that are compared below.
    MessageBoxAnswer answers(QMessageBox::Ok);
    QVERIFY(merchantClick(frame.buttonSave(), Qt::LeftButton));
    if (refusal.isEmpty()) {
        QCOMPARE(answers.texts, QStringList());
        QCOMPARE(stored(), before);
        return;
    }
    // Exactly one box: a refusal shown twice, or a second message after it, fails here.
    QCOMPARE(answers.count, 1);
    QVERIFY2(answers.texts.first().startsWith(refusal), qPrintable(answers.texts.first()));
    // The field is shown again with the edit, to be mended; nothing was written.
    QCOMPARE(tabs->currentIndex(), page);
    QCOMPARE(edit->text(), typed);
    QVERIFY(frame.form()->isModified());
    QCOMPARE(stored(), before);
}

// ---------------------------------------------------------------------------------------------

void TstStockPriceDelivery::stockSwitch()
{
    const long long off = createProduct(3, 3, QVariant(), false);
    DocumentProduct product(db(), -1);
    QVERIFY(product.load(off));
    StockDataRecord record;
    record.init(db(), StockDataRecord::TYPE_STOCK_PRODUCT);
    record.retrieveValues(product.mainRecordId());

    QuantityGroupBox box;
    // The box starts out checked. Binding a product without stock management therefore changes its
    // state and emits the signal once, while one with stock management changes nothing.
    QVERIFY(box.isChecked());
    QSignalSpy activated(&box, &QuantityGroupBox::quantityActivated);
    box.init(&product, &record);
    QVERIFY(!box.isChecked());
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.at(0).at(0).toBool(), false);
    auto* stack = box.findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("page_no_stock"));

    // The user switches stock management on, then off: the product follows, modified() first.
    QList<QString> order;
    connect(&box, &QuantityGroupBox::modified, [&order] { order << QStringLiteral("modified"); });
    connect(&box, &QuantityGroupBox::quantityActivated, [&order](bool on) { order << QStringLiteral("activated %1").arg(on); });
    box.setChecked(true);
    // The default passed is the opposite of the expected value, here and in the check for true
    // below, so a field that was never set fails the test.
    QVERIFY(product.boolValue(TableProduct::F_VAL_STOCK_ENABLED, false));
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("page_stock"));
    order.clear();
    box.setChecked(false);
    QVERIFY(!product.boolValue(TableProduct::F_VAL_STOCK_ENABLED, true));
    // The product already has its new value when the signals come, and the bool is formatted as a
    // number, hence "activated 0".
    QCOMPARE(order, QList<QString>({ QStringLiteral("modified"), QStringLiteral("activated 0") }));
    // Switching stock management off and on must not turn into a change of quantity.
    QCOMPARE(record.valueDeltaStock(), 0);

    // A product with stock management on: checked, no switch during init.
    const long long on = createProduct(3, 3, QVariant(), true);
    DocumentProduct second(db(), -1);
    QVERIFY(second.load(on));
    QuantityGroupBox other;
    QSignalSpy otherActivated(&other, &QuantityGroupBox::quantityActivated);
    // Reuses the first product's record; only the switch is looked at here, and that comes from
    // the product.
    other.init(&second, &record);
    QVERIFY(other.isChecked());
    QCOMPARE(otherActivated.count(), 0);

    // Combinations: the notice instead of the stock editor.
    other.show();
    // The two views exclude each other: with combinations the label shows and the quantity widget
    // is hidden, and turning it back brings the widget again.
    other.setHasDeclinaison(true);
    QVERIFY(!other.quantityWidget()->isVisible());
    QVERIFY(other.findChild<QLabel*>()->isVisible());
    other.setHasDeclinaison(false);
    QVERIFY(other.quantityWidget()->isVisible());
}

// Before init() there is no product to follow, so toggling must stay silent. As the box starts out
// checked, the first call is a real change of state.
void TstStockPriceDelivery::stockSwitchUnbound()
{
    QuantityGroupBox box;
    QSignalSpy activated(&box, &QuantityGroupBox::quantityActivated);
    box.setChecked(false);
    box.setChecked(true);
    QCOMPARE(activated.count(), 0);
}

void TstStockPriceDelivery::stockHelpBubble()
{
    QWidget window;
    window.resize(800, 600);
    // Three nested levels put the box well below the window, so the test can tell a bubble
    // attached to the window from one attached to a nearby parent.
    auto* level3 = new QWidget(&window);
    auto* level2 = new QWidget(level3);
    auto* level1 = new QWidget(level2);
    auto* box = new QuantityGroupBox(level1);
    // Gives each level a layout around its only direct child, which lets the box take part in the
    // window's size.
    for (QWidget* outer : {static_cast<QWidget*>(&window), level3, level2, level1})
        (new QVBoxLayout(outer))->addWidget(outer->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* help = box->findChild<QAbstractButton*>();
    QVERIFY(help);
    QCOMPARE(help->text(), QStringLiteral("Stock management: how it works ?"));

    merchantClick(help, Qt::LeftButton);
    // Retried for a while, as the bubble need not exist yet when the click returns. The search
    // covers direct children only, so it has to belong to the window itself.
    TM_TRY_COMPARE(window.findChildren<HelpSlideShow*>(QString(), Qt::FindDirectChildrenOnly).count(), 1);
    HelpSlideShow* show = window.findChild<HelpSlideShow*>();
    TM_TRY_VERIFY(show->isVisible());
    QCOMPARE(show->slideList().count(), 1);
    // The one slide points at the help button that was clicked.
    QCOMPARE(show->slideList().first().widgetList(), QList<QWidget*>({ help }));

    merchantClick(help, Qt::LeftButton);
    TM_TRY_VERIFY(window.findChildren<HelpSlideShow*>(QString(), Qt::FindDirectChildrenOnly).count() >= 1);
    // This search goes through all levels, so a bubble created anywhere around the box by the
    // second click would be found.
    QVERIFY(!level1->findChild<HelpSlideShow*>());
}

// ---------------------------------------------------------------------------------------------

void TstStockPriceDelivery::deliveryList()
{
    ListProductDeliveryWays list;
    QSignalSpy modified(&list, &ListProductDeliveryWays::modified);
    // Ids given to an empty list are dropped: they are neither reported as checked nor kept for
    // items added later.
    list.setCheckedIds({ 1, 2 });
    QVERIFY(list.checkedIds().isEmpty());
    QCOMPARE(modified.count(), 0);

    // The 7 appears twice to show that items sharing an id are ticked together but reported once.
    const QList<long long> ids = { 4, 7, 7, 9 };
    for (long long id : ids) {
        auto* item = new QListWidgetItem(QString::number(id), &list);
        // The id travels in the item's user data; the text is only for display.
        item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(id));
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
    }
    // Filling the list changes items too, so counting starts again from here.
    modified.clear();
    list.setCheckedIds({ 7, 9, 100 });
    QCOMPARE(list.checkedIds(), QSet<long long>({ 7, 9 }));
    QCOMPARE(list.item(1)->checkState(), Qt::Checked);
    QCOMPARE(list.item(2)->checkState(), Qt::Checked);
    // One signal per item that changes state: both 7s and the 9. The unknown 100 matches no item
    // and adds nothing.
    QCOMPARE(modified.count(), 3);

    modified.clear();
    list.setCheckedIds({ 7, 9 });
    // Asking for the state already shown emits nothing, so loading the same choice twice does not
    // mark a form as edited.
    QCOMPARE(modified.count(), 0);

    // Only a full tick counts: the half-ticked 9 drops out of the set and 7 remains.
    list.item(3)->setCheckState(Qt::PartiallyChecked);
    QCOMPARE(list.checkedIds(), QSet<long long>({ 7 }));

    // The user ticks the first item with the keyboard.
    list.show();
    list.setCurrentRow(0);
    modified.clear();
    // Space toggles the current item, so 4 joins 7 and one signal is emitted, as for a real user.
    QTest::keyClick(&list, Qt::Key_Space);
    QCOMPARE(list.checkedIds(), QSet<long long>({ 4, 7 }));
    QCOMPARE(modified.count(), 1);
}

void TstStockPriceDelivery::deliveryWaysSavedAndReloaded()
{
    const long long named = createModuleRecord(ModuleShop::TYPE_MODULE_DELIVERY, ClassicDelivery::ID_MODULE,
                                               QStringLiteral("Express"), QString());
    // Has no name of its own, so the list has to fall back on the module's name, which is checked
    // below.
    const long long unnamed = createModuleRecord(ModuleShop::TYPE_MODULE_DELIVERY, ClassicDelivery::ID_MODULE,
                                                 QString(), QString());
    QVERIFY(named > 0 && unnamed > 0);
    const long long id = createProduct(0, 0, QVariant(), false);
    DocumentProduct product(db(), GlobalNexaDBEventDispatcher::currentIdLang());
    QVERIFY(product.load(id));
    {
        FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
        QVERIFY(showOnScreen(&frame));
        auto* tab = editorTab<TabDelivery>(frame, true);
        QVERIFY(tab->computeTabVisibility());
        ListProductDeliveryWays* list = tab->listDeliveryWays();
        QStringList texts;
        int rowNamed = -1;
        for (int row = 0; row < list->count(); ++row) {
            texts << list->item(row)->text();
            // The row is found by its id, as its place in the list also depends on other delivery
            // ways in the shared project.
            if (list->item(row)->data(Qt::UserRole).toLongLong() == named)
                rowNamed = row;
        }
        QVERIFY(texts.contains(QStringLiteral("Express")));
        QVERIFY(texts.contains(ClassicDelivery().name()));
        QVERIFY(list->checkedIds().isEmpty());
        // Filling the list with delivery ways must leave the form unmodified.
        QVERIFY(!frame.form()->isModified());

        // The page is brought to the front first, since a widget on a hidden page cannot take the
        // keyboard focus.
        frame.tabWidget()->setCurrentWidget(tab);
        list->setFocus();
        list->setCurrentRow(rowNamed);
        QTest::keyClick(list, Qt::Key_Space);
        QVERIFY(frame.form()->isModified());
        QVERIFY(frame.saveProperties());
        QVERIFY(frame.lastSaveErrors().isEmpty());
    }
    // Only the ticked way is linked; the unnamed one was listed but not chosen.
    QCOMPARE(deliveryLinks(id), QSet<long long>({ named }));

    QVERIFY(product.load(id));
    {
        FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
        QVERIFY(showOnScreen(&frame));
        auto* tab = editorTab<TabDelivery>(frame, true);
        QCOMPARE(tab->listDeliveryWays()->checkedIds(), QSet<long long>({ named }));
        QVERIFY(!frame.form()->isModified());
        // Unticking everything and saving must remove the existing link, not just add no new one.
        tab->listDeliveryWays()->setCheckedIds({});
        QVERIFY(frame.saveProperties());
    }
    QVERIFY(deliveryLinks(id).isEmpty());

    // Other product types have no delivery page.
    DocumentProduct demat(db(), GlobalNexaDBEventDispatcher::currentIdLang());
    FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_DEMATERIALIZED, &demat);
    QVERIFY(showOnScreen(&frame));
    // The tabs are still built for this type; it is computeTabVisibility() that answers no.
    QVERIFY(!editorTab<TabDelivery>(frame, true)->computeTabVisibility());
    QVERIFY(!editorTab<TabQuantity>(frame, true)->computeTabVisibility());
}

void TstStockPriceDelivery::taxRuleSaved()
{
    const long long normal = createTaxRule(QStringLiteral("Normal"), 20);
    const long long reduced = createTaxRule(QStringLiteral("Reduced"), 5.5);
    QVERIFY(normal > 0 && reduced > 0);
    const long long id = createProduct(0, 0, QVariant(), false);
    DocumentProduct product(db(), GlobalNexaDBEventDispatcher::currentIdLang());
    QVERIFY(product.load(id));
    // The rule and the price are saved before the editor opens, so it has to show them from the
    // document.
    product.setValue(taxRuleField(), normal);
    product.setValue(FormProduct::F_PRICE, 100.0);
    QVERIFY(product.saveAndMarkAsUpdated());
    {
        FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
        QVERIFY(showOnScreen(&frame));
        auto* tab = editorTab<TabPrice>(frame, false);
        auto* combo = tab->findChild<QComboBox*>(QStringLiteral("cb_tva_rule"));
        auto* including = tab->findChild<LineEdit*>(QStringLiteral("edit_amount_ttc"));
        auto* nullLabel = tab->findChild<QWidget*>(QStringLiteral("widget_label_when_pricing_null"));
        // The default entry plus the two rules made here; rules left by other tests may add to
        // that, hence no exact count.
        QVERIFY(combo->count() >= 3);
        // The default entry comes first and carries -1, an id no stored rule has.
        QCOMPARE(combo->itemData(0).toLongLong(), -1LL);
        QCOMPARE(combo->currentText(), QStringLiteral("Normal"));
        QCOMPARE(including->text(), QStringLiteral("120.00"));
        // The price page has to be the one on show; on a hidden page the label would be invisible
        // in any case and the check below would prove nothing.
        frame.tabWidget()->setCurrentWidget(tab);
        frame.show();
        QVERIFY(!nullLabel->isVisible());

        combo->setFocus();
        const int target = combo->findData(QVariant::fromValue<qlonglong>(reduced));
        // Walks to the entry with the arrow keys, so the change reaches the form the way a user's
        // choice does. The direction is worked out again at each step.
        while (combo->currentIndex() != target)
            QTest::keyClick(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
        // 100 × 1.055 = 105.50: choosing another rule keeps the price without tax and computes the
        // one with tax again.
        QCOMPARE(including->text(), QStringLiteral("105.50"));
        QVERIFY(frame.form()->isModified());

        // A price typed including tax: the price excluding tax is the one stored.
        including->selectAll();
        QTest::keyClicks(including, QStringLiteral("211"));
        // The way back at 5.5%: 211 / 1.055 = 200.00.
        QCOMPARE(tab->findChild<LineEdit*>(QStringLiteral("edit_amount_ht"))->text(), QStringLiteral("200.00"));
        QVERIFY(frame.saveProperties());
    }
    DocumentProduct reloaded(db(), -1);
    QVERIFY(reloaded.load(id));
    // The fallback of -2 is neither a rule's id nor the -1 of the default entry, so a missing
    // value cannot pass for either.
    QCOMPARE(reloaded.intValue(taxRuleField(), -2), reduced);
    QCOMPARE(reloaded.value(FormProduct::F_PRICE).toDouble(), 200.0);

    // A rule that no longer exists (its removal cleared the product's key): the default rule
    // is shown, the form stays unmodified.
    Document gone(db(), DocumentInfos::DOCUMENT_GENERATED_CODE, -1);
    // Loaded as a generic document of the generated-code kind, the kind under which the tax rule
    // is stored.
    QVERIFY(gone.load(reduced));
    QVERIFY(gone.removeAndMarkAsTrashed());
    // The product object still holds the old key in memory; only loading it again shows what the
    // removal did in the database.
    QVERIFY(reloaded.load(id));
    QVERIFY(reloaded.value(taxRuleField()).isNull());
    FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &reloaded);
    QVERIFY(showOnScreen(&frame));
    auto* tab = editorTab<TabPrice>(frame, false);
    QCOMPARE(tab->findChild<QComboBox*>(QStringLiteral("cb_tva_rule"))->currentData().toLongLong(), -1LL);
    QCOMPARE(reloaded.intValue(taxRuleField(), -1), -1LL);
    // Falling back to the default rule is a matter of display and must not ask the user to save.
    QVERIFY(!frame.form()->isModified());
}

// When the tax rules or the delivery ways cannot be read, a save keeps the product's tax rule
// and delivery links.
void TstStockPriceDelivery::failedReadsWriteNothing()
{
    const long long rule = createTaxRule(QStringLiteral("Kept"), 10);
    const long long way = createModuleRecord(ModuleShop::TYPE_MODULE_DELIVERY, ClassicDelivery::ID_MODULE,
                                             QStringLiteral("Kept way"), QString());
    const long long id = createProduct(0, 0, QVariant(), false);
    DocumentProduct product(db(), GlobalNexaDBEventDispatcher::currentIdLang());
    QVERIFY(product.load(id));
    product.setValue(taxRuleField(), rule);
    QVERIFY(product.saveAndMarkAsUpdated());
    // The link is written directly and not through the editor, so the test starts from a stored
    // choice whatever the delivery tab does.
    RelationRecord link(db());
    QVERIFY(link.linkDocToDoc(MarketDatabaseModel::DOCUMENT_PRODUCT, id, DocumentInfos::DOCUMENT_GENERATED_CODE, way));
    QVERIFY(link.saveAndMarkAsUpdated());
    QCOMPARE(deliveryLinks(id), QSet<long long>({ way }));

    QSqlQuery query;
    SqliteQueryMultiThread::initQuery(query, db());
    // Hides the table that the tax rules and delivery ways are read from, which makes both reads
    // fail for real. It comes after the setup, which needs the table, and before the editor is
    // built.
    QVERIFY(query.exec(QStringLiteral("ALTER TABLE %1 RENAME TO hidden_gencode").arg(TableGeneratedCode::TABLE_NAME)));
    {
        FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
        QVERIFY(showOnScreen(&frame));
        auto* price = editorTab<TabPrice>(frame, false);
        auto* delivery = editorTab<TabDelivery>(frame, true);
        // Each tab remembers that its read failed. This tells an empty list caused by an error
        // from one in which the user ticked nothing, and lets the save leave those values alone.
        QVERIFY(!price->taxRulesRead());
        QVERIFY(!delivery->deliveryWaysRead());
        QCOMPARE(delivery->listDeliveryWays()->count(), 0);
        auto* excluding = price->findChild<LineEdit*>(QStringLiteral("edit_amount_ht"));
        // Changes the price so that the save has something real to write while the lists are
        // missing.
        excluding->selectAll();
        QTest::keyClicks(excluding, QStringLiteral("42"));
        QVERIFY(frame.saveProperties());
    }
    // Brought back before the checks, since reading the links and the tests that follow need the
    // table under its own name.
    QVERIFY(query.exec(QStringLiteral("ALTER TABLE hidden_gencode RENAME TO %1").arg(TableGeneratedCode::TABLE_NAME)));
    DocumentProduct reloaded(db(), -1);
    QVERIFY(reloaded.load(id));
    // Shows that the save did go through, so the unchanged rule and link below are not merely the
    // result of nothing being written.
    QCOMPARE(reloaded.value(FormProduct::F_PRICE).toDouble(), 42.0);
    QCOMPARE(reloaded.intValue(taxRuleField(), -2), rule);
    QCOMPARE(deliveryLinks(id), QSet<long long>({ way }));
}

// The class carries Q_OBJECT and is declared in a .cpp, so the code moc generates for it has to be
// included here, after the class.
TM_REGISTER_TEST(TstStockPriceDelivery);
#include "tst_stock_price_delivery.moc"
