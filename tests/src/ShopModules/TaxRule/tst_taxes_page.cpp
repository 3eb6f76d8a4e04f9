// The taxes frame on a real project whose fiscal zone is France: a tax rule set made through
// its dialogs, the default rule and the price display it stores, and the product editor's
// price with tax that follows the rule.
#include "TestMain.h"

#include "FreshShop.h"
#include "LocalRows.h"
#include "MessageBoxAnswer.h"
#include "ModalWidgets.h"
#include "ShopDb.h"
#include "ShopModuleRecords.h"
#include "SqliteQueryMultiThread.h"

#include "ClassicTaxRule.h"
#include "ClassicTaxRuleSettings.h"
#include "ClassicTaxRuleWidget.h"
#include "CountryChooserDialog.h"
#include "DocumentGlobalShopParameters.h"
#include "DocumentModuleGlobalSerializableWrapper.h"
#include "DocumentProduct.h"
#include "EditZoneDialog.h"
#include "EditionTaxRuleDialog.h"
#include "FormProduct.h"
#include "FrameEditOneProduct.h"
#include "FrameEditionTaxes.h"
#include "LineEdit.h"
#include "ModuleGlobalSerializableSettings.h"
#include "ModuleTaxRule.h"
#include "MondialZoneDefinition.h"
#include "TabPrice.h"
#include "TableProduct.h"
#include "TableWidgetTaxRule.h"
#include "ViewButtonBox.h"
#include "WidgetEditionTaxes.h"
#include "WidgetListingTaxRules.h"
#include "MerchantClicks.h"
#include "DanglingRows.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// Clicks the standard button `which` in the first button box found under the dialog. A failed
// QVERIFY here marks the test as failed but returns only from this helper, so the calling code
// still goes on.
void clickButton(QDialog* dialog, QDialogButtonBox::StandardButton which)
{
    auto* box = dialog->findChild<QDialogButtonBox*>();
    QVERIFY(box && box->button(which));
    merchantClick(box->button(which), Qt::LeftButton);
}

// Matches the exact class name in the object's meta-object, so a subclass with its own Q_OBJECT
// does not match and a null object gives false. It needs no header of the class tested for.
bool isA(const QObject* object, const char* className)
{
    return object && qstrcmp(object->metaObject()->className(), className) == 0;
}

// In the open zone editor: a zone of the countries `codes`, each picked in the country chooser.
void chooseCountries(EditZoneDialog* zones, const QStringList& codes)
{
    auto* type = zones->findChild<QComboBox*>(QStringLiteral("cb_type_zone"));
    const int countries = type->findData(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY);
    type->setCurrentIndex(countries);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user.
    // It is emitted by hand so that slots listening for a user's choice run too.
    emit type->activated(countries);
    for (const QString& code : codes) {
        bool missed = false;
        // The handler is set before onAddElement() because the chooser is modal: the code after
        // that call runs only once the chooser has closed. For the same reason `missed` is read
        // last.
        onNextModal<CountryChooserDialog>([code](CountryChooserDialog* chooser) {
            QListWidget* list = chooser->countryList();
            for (int row = 0; row < list->count(); ++row) {
                // Countries are recognised by the code kept in the item's user data, not by the
                // displayed name, so the choice does not depend on the language of the list.
                if (list->item(row)->data(Qt::UserRole).toString() == code)
                    list->setCurrentRow(row);
            }
            clickButton(chooser, QDialogButtonBox::Ok);
        }, &missed);
        zones->onAddElement();
        QVERIFY(!missed);
    }
    // The zone editor is confirmed once, after the last country, so all the codes end up in a
    // single zone.
    clickButton(zones, QDialogButtonBox::Ok);
}

// In the open zone editor: the world region `code` ticked alone.
void chooseRegion(EditZoneDialog* zones, const QString& code)
{
    auto* type = zones->findChild<QComboBox*>(QStringLiteral("cb_type_zone"));
    const int regions = type->findData(DeliveryZoneIdentifier::TYPE_ZONE_MONDIAL_REGION);
    type->setCurrentIndex(regions);
    emit type->activated(regions);
    auto* list = zones->findChild<QListWidget*>(QStringLiteral("list_elements_checkable"));
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        // The state of each row is set, not just that of the matching one: regions ticked earlier
        // are unticked, which leaves `code` alone.
        item->setCheckState(item->data(Qt::UserRole).toString() == code ? Qt::Checked : Qt::Unchecked);
    }
    clickButton(zones, QDialogButtonBox::Ok);
}

// Adds a rule through the editor's add button: its zone set in the zone editor by `zone`,
// then the formula `formula` with the first category offered.
void addRuleThroughDialog(TableWidgetTaxRule* table, std::function<void(EditZoneDialog*)> zone, int formula)
{
    bool missed = false;
    // Two modal dialogs are nested here. This handler runs inside the rule dialog and sets a
    // second handler for the zone editor before clicking the button that opens it. Each flag is
    // checked after the click that should have opened its dialog.
    onNextModal<EditionTaxRuleDialog>([zone, formula](EditionTaxRuleDialog* dialog) {
        bool zoneMissed = false;
        onNextModal<EditZoneDialog>(zone, &zoneMissed);
        merchantClick(dialog->findChild<QPushButton*>(QStringLiteral("bt_edit_zone")), Qt::LeftButton);
        QVERIFY(!zoneMissed);
        auto* formulas = dialog->findChild<QComboBox*>(QStringLiteral("cb_type_tax_formula"));
        const int index = formulas->findData(formula);
        // findData() gives -1 for a formula the combo does not offer. Without this check,
        // setCurrentIndex(-1) would just clear the selection.
        QVERIFY(index >= 0);
        formulas->setCurrentIndex(index);
        emit formulas->activated(index);
        clickButton(dialog, QDialogButtonBox::Ok);
        // A hidden dialog shows that Ok was accepted; a dialog that refused its input would still
        // be on screen.
        QVERIFY(!dialog->isVisible());
    }, &missed);
    // The add button is looked for from the table's parent because it is not inside the table
    // itself. Its object name is built from the role number.
    merchantClick(table->parentWidget()->findChild<QPushButton*>(QStringLiteral("button_role_%1").arg(ViewButtonBox::ROLE_ADD)));
    QVERIFY(!missed);
}

} // namespace

// The tests share one shop, and Qt Test runs them in the order of declaration, which matters. The
// first two need a shop without any rule, ruleSetMadeThroughFrame() then leaves "EU VAT" as the
// default rule, and movedRuleBecomesDefault() counts on finding it next to the one it adds. Run
// alone, that last test would see one tile instead of two.
class TestTaxesPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void emptyListingStoresNoDefault();
    void cancelledDialogsLeaveDatabase();
    void ruleSetMadeThroughFrame();
    void displayChoiceSavedOnClose_data();
    void displayChoiceSavedOnClose();
    void movedRuleBecomesDefault();
    void failedSaveToldAndFrameMayStay();

private:
    // Runs the listing's add flow, with `edit` acting in the module's settings dialog.
    void addTaxRule(WidgetListingTaxRules* listing, std::function<void(QDialog*)> edit);
    int storedDisplay() const;

    // Holds the shop's files for the whole run. QTemporaryDir deletes the folder when the test
    // object is destroyed, which comes after cleanupTestCase() has closed the project.
    QTemporaryDir mDir;
};

void TestTaxesPage::initTestCase()
{
    QVERIFY(openFreshShop(mDir));
    DocumentGlobalShopParameters parameters(db(), -1);
    // The fiscal zone is what the rates below depend on: with France, the shop-zone formula gives
    // the 20 % that ruleSetMadeThroughFrame() expects.
    parameters.setShopZoneFiscal(DeliveryZoneIdentifier(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY, QStringLiteral("fr")));
    QVERIFY(parameters.saveAndMarkAsUpdated());
    FormProduct::setDefaultCurrency(QStringLiteral("EUR"));
}

void TestTaxesPage::cleanupTestCase()
{
    ProjectShop::instance()->closeProject();
}

// Every test leaves no row pointing at a missing row.
void TestTaxesPage::cleanup()
{
    verifyNoDanglingRows();
}

// Goes through two nested modal dialogs: the module choice, then the settings dialog its Ok button
// opens, where `edit` runs. The callers' `edit` ends by closing that dialog with Ok or Cancel,
// which lets the click on the choice's Ok return.
void TestTaxesPage::addTaxRule(WidgetListingTaxRules* listing, std::function<void(QDialog*)> edit)
{
    bool missed = false;
    onNextModal<QDialog>([edit](QDialog* choice) {
        QVERIFY(isA(choice, "ChoiceModuleDialog"));
        auto* list = choice->findChild<QListWidget*>();
        QCOMPARE(list->count(), 1); // one tax-rule module, offered however many rules exist
        list->setCurrentRow(0);
        bool editMissed = false;
        onNextModal<QDialog>([edit](QDialog* dialog) {
            QVERIFY(isA(dialog, "EditModuleDialog"));
            edit(dialog);
        }, &editMissed);
        clickButton(choice, QDialogButtonBox::Ok);
        QVERIFY(!editMissed);
    }, &missed);
    // The slot is called by name. On the same thread invokeMethod() calls it directly, so both
    // dialogs are closed by the time the next line runs.
    QMetaObject::invokeMethod(listing, "addNewModule");
    QVERIFY(!missed);
}

int TestTaxesPage::storedDisplay() const
{
    // A new wrapper is made on each call, so the answer does not come from an object a test has
    // changed. -1 stands for a wrapper without settings.
    DocumentModuleGlobalSerializableWrapper wrapper(db());
    return wrapper.settings() ? wrapper.settings()->designPrices().typeDisplayPrices() : -1;
}

void TestTaxesPage::emptyListingStoresNoDefault()
{
    FrameEditionTaxes frame(nullptr);
    frame.show();
    QCOMPARE(frame.page()->listing()->view()->count(), 0);
    frame.done(QDialog::Rejected);
    QVERIFY(!frame.isVisible());
    // Rule ids start at 1, so 0 and negative values both count as "no default rule".
    QVERIFY(DocumentGlobalShopParameters(db(), -1).idDefaultTaxRule() < 1);
}

// Cancelling the module choice, a rule dialog or the tax rule editor writes nothing.
void TestTaxesPage::cancelledDialogsLeaveDatabase()
{
    FrameEditionTaxes frame(nullptr);
    frame.show();
    WidgetListingTaxRules* listing = frame.page()->listing();
    // Taken once the frame is open, so the comparisons below cover what the dialogs and the
    // closing write, not what opening the frame may write.
    const QStringList before = allDatabaseRows(db());

    bool missed = false;
    onNextModal<QDialog>([](QDialog* choice) { clickButton(choice, QDialogButtonBox::Cancel); }, &missed);
    QMetaObject::invokeMethod(listing, "addNewModule");
    QVERIFY(!missed);
    QCOMPARE(allDatabaseRows(db()), before);

    addTaxRule(listing, [](QDialog* dialog) {
        auto* form = dialog->findChild<ClassicTaxRuleWidget*>();
        QVERIFY(form);
        // A name is typed so that the form holds a real change when it is cancelled; an untouched
        // form would prove less.
        form->nameEdit()->setText(QStringLiteral("Never saved"));
        TableWidgetTaxRule* table = form->table(RuleTaxItem::TYPE_CUSTOMER_PARTICULIER);
        bool ruleMissed = false;
        onNextModal<EditionTaxRuleDialog>([](EditionTaxRuleDialog* rule) { clickButton(rule, QDialogButtonBox::Cancel); },
                                          &ruleMissed);
        merchantClick(table->parentWidget()->findChild<QPushButton*>(QStringLiteral("button_role_%1").arg(ViewButtonBox::ROLE_ADD)));
        QVERIFY(!ruleMissed);
        // Cancelling the inner dialog must not leave a blank row in the table, even before the
        // outer dialog is cancelled in turn.
        QCOMPARE(table->rowCount(), 0);
        clickButton(dialog, QDialogButtonBox::Cancel);
    });
    QCOMPARE(listing->view()->count(), 0);
    QCOMPARE(allDatabaseRows(db()), before);

    // Back without a change writes nothing either.
    frame.done(QDialog::Rejected);
    QCOMPARE(allDatabaseRows(db()), before);
}

// The French standard rate for France and the delivery country's rate for the rest of the
// European Union, made through the frame's dialogs; the first rule becomes the default one,
// and a product's price with tax follows it.
void TestTaxesPage::ruleSetMadeThroughFrame()
{
    {
        FrameEditionTaxes frame(nullptr);
        frame.show();
        WidgetListingTaxRules* listing = frame.page()->listing();
        const QString eu = MondialZoneDefinition::CODE_EUROPA_UE;
        addTaxRule(listing, [eu](QDialog* dialog) {
            auto* form = dialog->findChild<ClassicTaxRuleWidget*>();
            QVERIFY(form);
            TableWidgetTaxRule* table = form->table(RuleTaxItem::TYPE_CUSTOMER_PARTICULIER);
            // France is added first and the European Union second. The checks on the stored rules
            // below read them by position, so they also show that this order is kept.
            addRuleThroughDialog(table, [](EditZoneDialog* zones) { chooseCountries(zones, { QStringLiteral("fr") }); },
                                 RuleTaxItem::TAX_FORMULA_SHOP_ZONE);
            addRuleThroughDialog(table, [eu](EditZoneDialog* zones) { chooseRegion(zones, eu); },
                                 RuleTaxItem::TAX_FORMULA_DELIVERY_ZONE);
            QCOMPARE(table->rowCount(), 2);
            // Refused without a name; accepted once named.
            clickButton(dialog, QDialogButtonBox::Ok);
            QVERIFY(dialog->isVisible());
            // The stray spaces are deliberate: the outer ones must go and the double one inside
            // must become single, so " EU  VAT " is shown and stored as "EU VAT".
            form->nameEdit()->setText(QStringLiteral(" EU  VAT "));
            clickButton(dialog, QDialogButtonBox::Ok);
            QVERIFY(!dialog->isVisible());
        });
        QCOMPARE(listing->view()->count(), 1);
        auto* tile = qobject_cast<WidgetTaxRuleItem*>(listing->view()->itemAt(0));
        QVERIFY(tile);
        QCOMPARE(tile->textLabel()->text(), QStringLiteral("<b>EU VAT</b>"));
        frame.done(QDialog::Accepted);
    }

    // From here on the checks read the database, after the frame and its widgets are gone.
    QList<Document> rules;
    QVERIFY(ModuleTaxRule::getAllTaxRules(db(), rules));
    QCOMPARE(rules.size(), 1);
    const long long id = rules.first().sqlId();
    QCOMPARE(DocumentGlobalShopParameters(db(), -1).idDefaultTaxRule(), id);
    ClassicTaxRuleSettings settings;
    QVERIFY(ModuleTaxRule::getTaxRule(db(), id, &settings, -1));
    QCOMPARE(settings.ruleName(), QStringLiteral("EU VAT"));
    const QList<RuleTaxItem*> stored = settings.taxDefParticuliers.rules.toList();
    QCOMPARE(stored.size(), 2);
    QCOMPARE(stored.at(0)->zone.key(), DeliveryZoneIdentifier(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY, "fr").key());
    QCOMPARE(int(stored.at(0)->taxFormula), int(RuleTaxItem::TAX_FORMULA_SHOP_ZONE));
    QCOMPARE(stored.at(1)->zone.key(),
             DeliveryZoneIdentifier(DeliveryZoneIdentifier::TYPE_ZONE_MONDIAL_REGION, MondialZoneDefinition::CODE_EUROPA_UE).key());
    QCOMPARE(int(stored.at(1)->taxFormula), int(RuleTaxItem::TAX_FORMULA_DELIVERY_ZONE));
    QString name;
    // Starts at -1, which is no valid rate, so a value left unfilled cannot pass for a result.
    double rate = -1;
    QVERIFY(ModuleTaxRule::getTaxRateForShopZone(db(), name, rate, -1));
    QCOMPARE(rate, 20.0);

    // Reopened, the editor shows the rules as saved.
    {
        FrameEditionTaxes frame(nullptr);
        frame.show();
        WidgetListingTaxRules* listing = frame.page()->listing();
        QCOMPARE(listing->view()->count(), 1);
        bool missed = false;
        QStringList shown;
        // `shown` is captured by reference, which works because the handler runs while
        // editSelectedDocuments() is still on the stack below.
        onNextModal<QDialog>([&shown](QDialog* dialog) {
            auto* form = dialog->findChild<ClassicTaxRuleWidget*>();
            QVERIFY(form);
            shown << form->nameEdit()->text();
            TableWidgetTaxRule* table = form->table(RuleTaxItem::TYPE_CUSTOMER_PARTICULIER);
            for (int row = 0; row < table->rowCount(); ++row)
                shown << table->item(row, 0)->text() + QLatin1Char('|') + table->item(row, 1)->text();
            clickButton(dialog, QDialogButtonBox::Cancel);
        }, &missed);
        // The edit slot works on the selected tiles, so the selection has to come first.
        listing->view()->itemAt(0)->setSelected(true);
        QMetaObject::invokeMethod(listing->view(), "editSelectedDocuments");
        QVERIFY(!missed);
        // One entry for the name and one for each of the two rules: 1 + 2 = 3. Entry 1 is
        // therefore the row for France, whose text must show the rate.
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.at(0), QStringLiteral("EU VAT"));
        QVERIFY2(shown.at(1).contains(QStringLiteral("20 %")), qPrintable(shown.at(1)));
        frame.done(QDialog::Rejected);
    }

    // A product at 100 excluding tax: 120 including tax, by default and with the rule chosen.
    DocumentProduct product(db(), GlobalNexaDBEventDispatcher::currentIdLang());
    product.setValue(FormProduct::F_TYPE_PRODUCT, FormProduct::TYPE_PRODUCT_STANDARD);
    product.setValue(FormProduct::F_LOC_NAME, QStringLiteral("Lamp"));
    product.setValue(FormProduct::F_PRICE, 100.0);
    QVERIFY(product.saveAndMarkAsUpdated());
    const auto* productTable = static_cast<const TableProduct*>(db()->base_modele()->getNsTable(TableProduct::TABLE_NAME));
    const QString taxRuleField = productTable->fieldTaxRule()->name();
    {
        FrameEditOneProduct editor(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
        auto* tab = editor.findChild<TabPrice*>();
        auto* combo = tab->findChild<QComboBox*>(QStringLiteral("cb_tva_rule"));
        auto* including = tab->findChild<LineEdit*>(QStringLiteral("edit_amount_ttc"));
        // Two entries: the default rule, whose data is -1, and "EU VAT" with its own id.
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->currentData().toLongLong(), -1LL);
        // 100 × 1.20 = 120.00. Naming the rule below gives the same amount, since it is also the
        // default one; what changes is the id stored with the product.
        QCOMPARE(including->text(), QStringLiteral("120.00"));
        const int chosen = combo->findData(QVariant::fromValue<qlonglong>(id));
        QCOMPARE(combo->itemText(chosen), QStringLiteral("EU VAT"));
        combo->setCurrentIndex(chosen);
        emit combo->activated(chosen);
        QCOMPARE(including->text(), QStringLiteral("120.00"));
        QVERIFY(editor.saveProperties());
    }
    DocumentProduct reloaded(db(), -1);
    QVERIFY(reloaded.load(product.sqlId()));
    QCOMPARE(reloaded.intValue(taxRuleField, -2), id);
    // The stored price is still the one excluding tax: the 120.00 shown in the editor has not
    // replaced it.
    QCOMPARE(reloaded.value(FormProduct::F_PRICE).toDouble(), 100.0);
    FrameEditOneProduct editor(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &reloaded);
    QCOMPARE(editor.findChild<QComboBox*>(QStringLiteral("cb_tva_rule"))->currentData().toLongLong(), id);
}

void TestTaxesPage::displayChoiceSavedOnClose_data()
{
    // `stored` and `saved` are values of the setting, while `selected` is an index in the combo,
    // -1 meaning no selection. The value 7 matches none of the three entries, so nothing is
    // selected and closing the frame writes 0 in its place.
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("saved");
    QTest::newRow("excluding tax kept") << 2 << 2 << 2;
    QTest::newRow("unknown value: nothing selected, 0 saved") << 7 << -1 << 0;
}

// The price display shows the stored choice and is saved when the frame closes, together
// with the unchanged default rule.
void TestTaxesPage::displayChoiceSavedOnClose()
{
    QFETCH(int, stored);
    QFETCH(int, selected);
    QFETCH(int, saved);
    {
        // Written before the frame is built, so that the frame finds this value when it loads its
        // settings.
        DocumentModuleGlobalSerializableWrapper wrapper(db());
        QVERIFY(wrapper.settings());
        wrapper.settings()->designPrices().setTypeDisplayPrices(stored);
        QVERIFY(wrapper.save());
    }
    const long long defaultRule = DocumentGlobalShopParameters(db(), -1).idDefaultTaxRule();
    FrameEditionTaxes frame(nullptr);
    frame.show();
    QComboBox* combo = frame.page()->comboDisplayPrices();
    QCOMPARE(combo->currentIndex(), selected);
    QCOMPARE(combo->count(), 3);
    // Closing with Rejected saves as well: on this frame the result code does not mean that
    // changes are dropped.
    frame.done(QDialog::Rejected);
    QCOMPARE(storedDisplay(), saved);
    QCOMPARE(DocumentGlobalShopParameters(db(), -1).idDefaultTaxRule(), defaultRule);
}

// Moving another rule to the first place makes it the default rule once the merchant says Yes.
void TestTaxesPage::movedRuleBecomesDefault()
{
    // Stored directly, without the dialogs, and before the frame is built so that its listing
    // includes the rule. The two tiles are then "EU VAT", the default, at 0 and "Reduced" at 1.
    const long long second = storeTaxRule(db(), QStringLiteral("Reduced"), 5.5);
    QVERIFY(second > 0);
    FrameEditionTaxes frame(nullptr);
    frame.show();
    MoveableIconView* view = frame.page()->listing()->view();
    QCOMPARE(view->count(), 2);
    QVERIFY(DocumentGlobalShopParameters(db(), -1).idDefaultTaxRule() != second);
    {
        // Must exist before moveItem(), which asks its question before returning. The scope ends
        // its role as soon as the one expected question has been counted.
        MessageBoxAnswer yes(QMessageBox::Yes);
        view->moveItem(1, 0);
        QCOMPARE(yes.count, 1);
    }
    // The new default is already stored while the frame is open. The same check after done() shows
    // that closing does not put the former rule back.
    QCOMPARE(DocumentGlobalShopParameters(db(), -1).idDefaultTaxRule(), second);
    frame.done(QDialog::Accepted);
    QCOMPARE(DocumentGlobalShopParameters(db(), -1).idDefaultTaxRule(), second);
    QString name;
    double rate = -1;
    QVERIFY(ModuleTaxRule::getTaxRateForShopZone(db(), name, rate, -1));
    QCOMPARE(name, QStringLiteral("Reduced"));
    QCOMPARE(rate, 5.5);

    // Reopened, the default rule stands first and stays the default when the frame closes.
    {
        FrameEditionTaxes reopened(nullptr);
        reopened.show();
        auto* first = qobject_cast<WidgetTaxRuleItem*>(reopened.page()->listing()->view()->itemAt(0));
        QVERIFY(first);
        QCOMPARE(first->document()->sqlId(), second);
        reopened.done(QDialog::Rejected);
    }
    QCOMPARE(DocumentGlobalShopParameters(db(), -1).idDefaultTaxRule(), second);

    // A product on the default rule shows its price with the default rule's rate.
    DocumentProduct product(db(), GlobalNexaDBEventDispatcher::currentIdLang());
    product.setValue(FormProduct::F_TYPE_PRODUCT, FormProduct::TYPE_PRODUCT_STANDARD);
    product.setValue(FormProduct::F_PRICE, 100.0);
    QVERIFY(product.saveAndMarkAsUpdated());
    FrameEditOneProduct editor(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
    QCOMPARE(editor.findChild<QComboBox*>(QStringLiteral("cb_tva_rule"))->currentData().toLongLong(), -1LL);
    // 100 × 1.055 = 105.50: the product names no rule (-1), so it follows the new default of 5.5 %
    // instead of the former 20 %.
    QCOMPARE(editor.findChild<LineEdit*>(QStringLiteral("edit_amount_ttc"))->text(), QStringLiteral("105.50"));
}

// A save that fails is told; the frame stays open unless the merchant leaves, and saves once
// the database takes it again.
void TestTaxesPage::failedSaveToldAndFrameMayStay()
{
    FrameEditionTaxes frame(nullptr);
    frame.show();
    QComboBox* combo = frame.page()->comboDisplayPrices();
    const int former = storedDisplay();
    // Picks a value different from the stored one, so that a save can be told from no save: a
    // former 0 gives 1, a former 1 gives 2.
    const int chosen = combo->findData(former == 1 ? 2 : 1);
    combo->setCurrentIndex(chosen);

    QSqlQuery query;
    // Ties the query to the shop's database; a QSqlQuery left as constructed would use Qt's
    // default connection.
    SqliteQueryMultiThread::initQuery(query, db());
    // With the table renamed, statements that use it fail, which makes the save fail. Renaming
    // keeps the rows, so the table can be put back as it was.
    QVERIFY(query.exec(QStringLiteral("ALTER TABLE %1 RENAME TO hidden_gencode").arg(TableGeneratedCode::TABLE_NAME)));
    {
        MessageBoxAnswer answer(QMessageBox::No);
        frame.done(QDialog::Rejected);
        // Comparing the whole list checks both the wording and that the merchant was asked just
        // once. The answer No keeps the frame open.
        QCOMPARE(answer.texts, QStringList{ FrameEditionTaxes::messageLeaveUnsaved() });
        QVERIFY(frame.isVisible());
    }
    QVERIFY(query.exec(QStringLiteral("ALTER TABLE hidden_gencode RENAME TO %1").arg(TableGeneratedCode::TABLE_NAME)));
    // Nothing of the failed save remains: the display setting still has its former value.
    QCOMPARE(storedDisplay(), former);
    // No answer is prepared this time, since the save succeeds and nothing has to be asked. The
    // combo has kept its choice through the failed attempt, and that choice is what gets stored.
    frame.done(QDialog::Rejected);
    QVERIFY(!frame.isVisible());
    QCOMPARE(storedDisplay(), combo->itemData(chosen).toInt());
}

TM_REGISTER_TEST(TestTaxesPage);
#include "tst_taxes_page.moc"
