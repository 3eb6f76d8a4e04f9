// The zone editor and the selectable delivery countries, driven as the merchant does: type
// combo by keyboard, regions ticked with the space bar, countries picked in the chooser.
#include "ModalWidgets.h"
#include "TestFiles.h"
#include "TestRegistry.h"
#include "ZoneValues.h"
#include "../GuiBackOffice/EditionAttributes/FreshShop.h"

#include "CountryChooserDialog.h"
#include "CountryDeliverySelection.h"
#include "DocumentModuleGlobalSerializableWrapper.h"
#include "EditZoneDialog.h"
#include "ModuleGlobalSerializableSettings.h"
#include "MondialZoneDefinition.h"
#include "ProjectShop.h"
#include "SecretStore.h"
#include "TableSelectableCountriesWidget.h"
#include "WidgetSelectableCountries.h"
#include "MerchantClicks.h"
#include "DanglingRows.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace zones;

namespace {

// Looks a widget up by its object name at any depth below `parent`. The result is null when the
// name or the type does not match, and the callers use it at once, so the names passed here must
// follow those of the dialogs' widgets.
template <typename T>
T* child(QWidget* parent, const char* name)
{
    return parent->findChild<T*>(QLatin1String(name));
}

// Moves the type combo to `type` with the arrow keys, as a user does.
void chooseType(EditZoneDialog& dialog, Zone::TypeZone type)
{
    // Works only while the type combo is enabled, since a disabled combo ignores the keys; a
    // dialog opened with its type locked cannot go through here.
    auto* combo = child<QComboBox>(&dialog, "cb_type_zone");
    const int target = combo->findData(type);
    // findData() gives -1 for a type the combo does not offer. No key press reaches index -1, so
    // without this check the loop below would not end. The macro leaves this helper only: the
    // calling test runs on with the failure recorded.
    QVERIFY(target >= 0);
    combo->setFocus();
    // One press moves one entry, and the direction is worked out again each time: from index 0 to
    // index 2 it is Down twice.
    while (combo->currentIndex() != target)
        QTest::keyClick(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    // The combo has moved; this makes sure the dialog has taken over the new type as well.
    QCOMPARE(dialog.typeZone(), type);
}

// Ticks or unticks the region entry of `code` with the space bar.
void toggleRegion(EditZoneDialog& dialog, const QString& code)
{
    auto* list = child<QListWidget>(&dialog, "list_elements_checkable");
    for (int row = 0; row < list->count(); ++row) {
        // Entries are found by the region code kept in their user data, not by the text shown, and
        // the comparison is case-sensitive.
        if (list->item(row)->data(Qt::UserRole).toString() == code) {
            list->setFocus();
            // The space bar acts on the current item, so the row is made current before the key is
            // sent. A second call with the same code undoes the first.
            list->setCurrentRow(row);
            QTest::keyClick(list->viewport(), Qt::Key_Space);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no region ") + code));
}

// Gives the codes from the top row down, whatever the order in which they were ticked, so expected
// lists must be written in display order.
QStringList tickedRegions(EditZoneDialog& dialog)
{
    QStringList ticked;
    auto* list = child<QListWidget>(&dialog, "list_elements_checkable");
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->checkState() == Qt::Checked)
            ticked << list->item(row)->data(Qt::UserRole).toString();
    }
    return ticked;
}

QStringList listedCountries(EditZoneDialog& dialog)
{
    QStringList names;
    auto* list = child<QListWidget>(&dialog, "list_simple");
    for (int row = 0; row < list->count(); ++row)
        names << list->item(row)->text();
    return names;
}

// Picks the country named `name` in the chooser the add button opens.
void addCountry(EditZoneDialog& dialog, const QString& name, bool* missed)
{
    // The handler is set up before the click that opens the chooser, because it has to act while
    // the chooser is open. Callers check `missed` afterwards to know that the chooser did appear.
    onNextModal<CountryChooserDialog>(
        [name](CountryChooserDialog* chooser) {
            // Typing the name narrows the list, but other names may pass the filter too. The loop
            // therefore takes a row only if it is visible and its text is exactly `name`.
            QTest::keyClicks(chooser->filterEdit(), name);
            QListWidget* list = chooser->countryList();
            for (int row = 0; row < list->count(); ++row) {
                if (!list->item(row)->isHidden() && list->item(row)->text() == name)
                    list->setCurrentRow(row);
            }
            merchantClick(chooser->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
        },
        missed);
    merchantClick(child<QToolButton>(&dialog, "button_add_country"), Qt::LeftButton);
}

void clickOk(QWidget* dialog)
{
    merchantClick(child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// Clicks OK and expects the refusal `text`, closed with its OK button.
void clickOkRefused(EditZoneDialog& dialog, const QString& text)
{
    // Filled by the handler through a reference while the message box is open, that is, during
    // clickOk() below; both locals must therefore be declared before the handler is set up.
    QString shown;
    bool missed = false;
    onNextModal<QMessageBox>(
        [&shown](QMessageBox* box) {
            shown = box->text();
            merchantClick(box->button(QMessageBox::Ok));
        },
        &missed);
    clickOk(&dialog);
    QVERIFY(!missed);
    QCOMPARE(shown, text);
    QVERIFY(dialog.isVisible());
    // Rejected is also the result of a dialog that has not been closed yet, so it shows only that
    // OK was not accepted. The visibility check before it is what tells an open dialog from a
    // cancelled one.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

} // namespace

// Tests the zone editor alone, without a shop database. Each test gives the dialog a pointer to a
// local Zone, works the widgets through the helpers above, then compares the Zone with what OK or
// Cancel should have left in it. The `_data` slots supply the rows for the test of the same name.
class TstZoneEditor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void opens_data();
    void opens();
    void regionsStoredInDisplayOrder();
    void countriesAddedAndRemovedWithTypeLocked();
    void emptyListsRefused_data();
    void emptyListsRefused();
    void switchingTypeDropsUnsavedTicks();
    void cancelLeavesTheZone();

private:
    // A member, not a local of initTestCase(), because the folder is deleted with this object and
    // has to exist for all the tests.
    QTemporaryDir mFolders;
};

void TstZoneEditor::initTestCase()
{
    // The dialogs keep their geometry in the application settings.
    QVERIFY(mFolders.isValid());
    useTestFolders(mFolders.path());
}

// Every test leaves no row pointing at a missing row.
void TstZoneEditor::cleanup()
{
    verifyNoDanglingRows();
}

void TstZoneEditor::opens_data()
{
    QTest::addColumn<Zone>("zone");
    QTest::addColumn<int>("type");
    // Name of the page shown in the stacked widget; empty means that the stack is hidden and the
    // spacer label stands in its place.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("countries");
    QTest::addColumn<QStringList>("ticked");
    // Key of the zone after OK is clicked with nothing changed, which shows how the dialog tidies
    // what it was given.
    QTest::addColumn<QString>("keyAccepted");
    // An undefined zone opens as the whole world, and accepting it untouched makes it a
    // whole-world zone.
    QTest::newRow("undefined") << Zone() << Zone::TYPE_ZONE_ALL_WORLD << "" << QStringList() << QStringList() << "*:";
    // The code "fr" has no meaning for the whole world: it is not listed, and it is gone from the
    // key after OK.
    QTest::newRow("whole world with a code") << zone(Zone::TYPE_ZONE_ALL_WORLD, {"fr"}) << Zone::TYPE_ZONE_ALL_WORLD
                                             << "" << QStringList() << QStringList() << "*:";
    // Upper case and an empty code are both tolerated. {"FR", "", "de"} lists France then Germany,
    // in stored order with the empty code dropped, while the key has the codes in lower case and
    // sorted: "de,fr".
    QTest::newRow("countries") << zone(Zone::TYPE_ZONE_COUNTRY, {"FR", "", "de"}) << Zone::TYPE_ZONE_COUNTRY
                               << "page_list_simple" << QStringList{"France", "Germany"} << QStringList()
                               << "country:de,fr";
    // The ticks are read in display order, European Union before Asia, whereas the key is sorted
    // by code, so the two expected values differ in order.
    QTest::newRow("regions") << zone(Zone::TYPE_ZONE_MONDIAL_REGION, {"ASIA", "europa_ue"})
                             << Zone::TYPE_ZONE_MONDIAL_REGION << "page_list_checkable" << QStringList()
                             << QStringList{"europa_ue", "asia"} << "mondial_region:asia,europa_ue";
}

void TstZoneEditor::opens()
{
    QFETCH(Zone, zone);
    QFETCH(int, type);
    QFETCH(QString, page);
    QFETCH(QStringList, countries);
    QFETCH(QStringList, ticked);
    QFETCH(QString, keyAccepted);
    // The dialog writes to `zone` through this pointer when accepted. The `false` leaves the type
    // open to change, as the check on the combo confirms.
    EditZoneDialog dialog(nullptr, false, &zone);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Geographic zone"));
    QCOMPARE(dialog.typeZone(), type);
    QVERIFY(child<QComboBox>(&dialog, "cb_type_zone")->isEnabled());
    auto* stack = child<QStackedWidget>(&dialog, "stackedWidget");
    QCOMPARE(stack->isVisible(), !page.isEmpty());
    QCOMPARE(child<QWidget>(&dialog, "label_spacer")->isVisible(), page.isEmpty());
    if (!page.isEmpty())
        QCOMPARE(stack->currentWidget()->objectName(), page);
    QCOMPARE(listedCountries(dialog), countries);
    auto* list = child<QListWidget>(&dialog, "list_simple");
    for (int row = 0; row < list->count(); ++row)
        QVERIFY2(!list->item(row)->icon().isNull(), "a flag for every listed country");
    QCOMPARE(tickedRegions(dialog), ticked);
    // Checked for every data row, so the region entries must be there in full even when the zone
    // opens on another type.
    QCOMPARE(child<QListWidget>(&dialog, "list_elements_checkable")->count(),
             MondialZoneDefinition::listeMondialRegion().size());

    clickOk(&dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(zone.typeZone(), type);
    QCOMPARE(zone.key(), keyAccepted);
}

void TstZoneEditor::regionsStoredInDisplayOrder()
{
    Zone zone;
    EditZoneDialog dialog(nullptr, false, &zone);
    dialog.show();
    chooseType(dialog, Zone::TYPE_ZONE_MONDIAL_REGION);
    QCOMPARE(child<QStackedWidget>(&dialog, "stackedWidget")->currentWidget()->objectName(),
             QStringLiteral("page_list_checkable"));
    // Asia is toggled twice and ends up unticked. Oceania is ticked before the European Union but
    // comes after it in the stored codes, since these follow the list and not the clicks.
    toggleRegion(dialog, QStringLiteral("oceania"));
    toggleRegion(dialog, QStringLiteral("asia"));
    toggleRegion(dialog, QStringLiteral("europa_ue"));
    toggleRegion(dialog, QStringLiteral("asia"));
    clickOk(&dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(zone.typeZone(), Zone::TYPE_ZONE_MONDIAL_REGION);
    QCOMPARE(zone.zoneCodes(), (QStringList{"europa_ue", "oceania"}));
}

void TstZoneEditor::countriesAddedAndRemovedWithTypeLocked()
{
    // The helper needs its namespace here: the variable `zone` is already in scope in its own
    // initializer and hides the function.
    Zone zone = zones::zone(Zone::TYPE_ZONE_COUNTRY, {"FR", "de"});
    // With `true` the type is locked, yet the country list can still be edited.
    EditZoneDialog dialog(nullptr, true, &zone);
    dialog.show();
    QVERIFY(!child<QComboBox>(&dialog, "cb_type_zone")->isEnabled());
    auto* remove = child<QToolButton>(&dialog, "button_remove_country");
    QVERIFY(!remove->isEnabled());

    bool missed = false;
    addCountry(dialog, QStringLiteral("Belgium"), &missed);
    QVERIFY(!missed);
    // A new country goes to the end of the list; the list is not sorted by name.
    QCOMPARE(listedCountries(dialog), (QStringList{"France", "Germany", "Belgium"}));
    QVERIFY(!child<QListWidget>(&dialog, "list_simple")->item(2)->icon().isNull());

    // The chooser leaves out the countries already listed.
    onNextModal<CountryChooserDialog>(
        [](CountryChooserDialog* chooser) {
            QListWidget* list = chooser->countryList();
            // The 3 are France, Germany and Belgium. France was given as "FR", so the chooser must
            // leave out listed countries whatever the case of their codes.
            QCOMPARE(list->count(), MondialZoneDefinition::allCountryCodes().size() - 3);
            QVERIFY(list->findItems(QStringLiteral("France"), Qt::MatchExactly).isEmpty());
            QVERIFY(!list->findItems(QStringLiteral("Italy"), Qt::MatchExactly).isEmpty());
            chooser->reject();
        },
        &missed);
    merchantClick(child<QToolButton>(&dialog, "button_add_country"), Qt::LeftButton);
    QVERIFY(!missed);
    QCOMPARE(listedCountries(dialog).size(), 3);

    // The remove button was disabled above because no row was selected; choosing a row enables it.
    child<QListWidget>(&dialog, "list_simple")->setCurrentRow(0);
    QVERIFY(remove->isEnabled());
    merchantClick(remove, Qt::LeftButton);
    QCOMPARE(listedCountries(dialog), (QStringList{"Germany", "Belgium"}));

    clickOk(&dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(zone.typeZone(), Zone::TYPE_ZONE_COUNTRY);
    // The codes keep the order of the list, "de" then "be", and are in lower case; only the key
    // sorts them.
    QCOMPARE(zone.zoneCodes(), (QStringList{"de", "be"}));
    QCOMPARE(zone.key(), QStringLiteral("country:be,de"));
}

void TstZoneEditor::emptyListsRefused_data()
{
    QTest::addColumn<Zone>("zone");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("warning");
    // The region code must not pass into the country list when the type changes, so the list is
    // empty although the zone itself holds "asia".
    QTest::newRow("regions switched to countries")
        << zone(Zone::TYPE_ZONE_MONDIAL_REGION, {"asia"}) << Zone::TYPE_ZONE_COUNTRY << "Country list is empty !";
    QTest::newRow("no region ticked") << Zone() << Zone::TYPE_ZONE_MONDIAL_REGION << "Mondial region list is empty !";
}

void TstZoneEditor::emptyListsRefused()
{
    QFETCH(Zone, zone);
    QFETCH(int, type);
    QFETCH(QString, warning);
    // Taken before the dialog opens, to prove that a refused OK writes nothing to the zone, not
    // even the new type.
    const QString before = zone.toString();
    EditZoneDialog dialog(nullptr, false, &zone);
    dialog.show();
    chooseType(dialog, type);
    QVERIFY(listedCountries(dialog).isEmpty());
    clickOkRefused(dialog, warning);
    QCOMPARE(zone.toString(), before);
    // The user's entries stay: the list can still be filled and accepted.
    if (type == Zone::TYPE_ZONE_COUNTRY) {
        bool missed = false;
        addCountry(dialog, QStringLiteral("Japan"), &missed);
        QVERIFY(!missed);
    } else
        toggleRegion(dialog, QStringLiteral("africa"));
    clickOk(&dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(zone.typeZone(), type);
    QCOMPARE(zone.zoneCodes(), QStringList{type == Zone::TYPE_ZONE_COUNTRY ? "jp" : "africa"});
}

// A tick lives only in the dialog until OK. Leaving the region page and coming back reloads the
// ticks from the zone, so "africa" is lost and "asia", which the zone holds, remains.
void TstZoneEditor::switchingTypeDropsUnsavedTicks()
{
    Zone zone = zones::zone(Zone::TYPE_ZONE_MONDIAL_REGION, {"asia"});
    EditZoneDialog dialog(nullptr, false, &zone);
    dialog.show();
    toggleRegion(dialog, QStringLiteral("africa"));
    QCOMPARE(tickedRegions(dialog), (QStringList{"africa", "asia"}));
    chooseType(dialog, Zone::TYPE_ZONE_COUNTRY);
    chooseType(dialog, Zone::TYPE_ZONE_MONDIAL_REGION);
    QCOMPARE(tickedRegions(dialog), QStringList{"asia"});
    chooseType(dialog, Zone::TYPE_ZONE_ALL_WORLD);
    QVERIFY(!child<QStackedWidget>(&dialog, "stackedWidget")->isVisible());
    clickOk(&dialog);
    // Accepting the whole world also discards the region code the zone held before.
    QCOMPARE(zone.key(), QStringLiteral("*:"));
}

// Changes are made on both the country page and the region page before Cancel, so the unchanged
// text shows that neither reaches the zone without OK.
void TstZoneEditor::cancelLeavesTheZone()
{
    Zone zone = zones::zone(Zone::TYPE_ZONE_COUNTRY, {"FR"});
    const QString before = zone.toString();
    EditZoneDialog dialog(nullptr, false, &zone);
    dialog.show();
    bool missed = false;
    addCountry(dialog, QStringLiteral("Spain"), &missed);
    QVERIFY(!missed);
    chooseType(dialog, Zone::TYPE_ZONE_MONDIAL_REGION);
    toggleRegion(dialog, QStringLiteral("asia"));
    merchantClick(child<QDialogButtonBox>(&dialog, "buttonBox")->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(zone.toString(), before);
}

TM_REGISTER_TEST(TstZoneEditor);

// The selectable delivery countries: the stored list, its PHP value, and the table on the
// project's global settings record.
class TstSelectableCountries : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void listCountries_data();
    void listCountries();
    void storedFormReadsBack();
    void tableEditsTheRecord();

private:
    // Asked for on each call instead of being kept, because the database exists only while the
    // shop is open; cleanupTestCase() takes null to mean that there is nothing to close.
    LocalSqlDatabase* db() const { return ProjectShop::instance()->activeLocalDB(); }
    // Holds the shop's folder. It is created in initTestCase() and must outlast the open project,
    // which is closed before this object is destroyed.
    std::unique_ptr<QTemporaryDir> mRoot;
};

void TstSelectableCountries::initTestCase()
{
    qputenv(SecretStore::ENV_STORE, "file");
    mRoot.reset(new QTemporaryDir);
    QVERIFY2(openFreshShop(*mRoot), qPrintable(ProjectShop::instance()->errorMessage()));
}

void TstSelectableCountries::cleanupTestCase()
{
    // This slot runs even when initTestCase() has failed, in which case there may be no open shop.
    if (db())
        ProjectShop::instance()->closeProject();
}

// Every test leaves no row pointing at a missing row.
void TstSelectableCountries::cleanup()
{
    verifyNoDanglingRows();
}

// Each row pairs a list of zones with the country codes expected from it: lower case, each code
// once, placed where it is first mentioned.
void TstSelectableCountries::listCountries_data()
{
    QTest::addColumn<QList<Zone>>("zones");
    QTest::addColumn<QStringList>("countries");
    // Taken from the region definition, so the expected lists follow it if its countries change.
    const QStringList eu = MondialZoneDefinition::countriesByRegion(MondialZoneDefinition::CODE_EUROPA_UE);
    QStringList euWithoutFrance = eu;
    euWithoutFrance.removeAll(QStringLiteral("fr"));
    QTest::newRow("empty") << QList<Zone>() << QStringList();
    QTest::newRow("region then one of its countries")
        << QList<Zone>{zone(Zone::TYPE_ZONE_MONDIAL_REGION, {"europa_ue"}), zone(Zone::TYPE_ZONE_COUNTRY, {"fr"})} << eu;
    // "fr" and "ch" come first because their row does; the region then adds its other countries
    // without repeating "fr". Its code in upper case is recognised too.
    QTest::newRow("country then its region")
        << QList<Zone>{zone(Zone::TYPE_ZONE_COUNTRY, {"FR", "ch"}), zone(Zone::TYPE_ZONE_MONDIAL_REGION, {"EUROPA_UE"})}
        << QStringList{"fr", "ch"} + euWithoutFrance;
    QTest::newRow("whole world adds nothing")
        << QList<Zone>{Zone(Zone::TYPE_ZONE_ALL_WORLD, QString()), zone(Zone::TYPE_ZONE_COUNTRY, {"jp"})}
        << QStringList{"jp"};
    // "FR" and "fr" count as one country: {"FR"} followed by {"be", "fr"} gives fr, be.
    QTest::newRow("one country in two rows and two cases")
        << QList<Zone>{zone(Zone::TYPE_ZONE_COUNTRY, {"FR"}), zone(Zone::TYPE_ZONE_COUNTRY, {"be", "fr"})}
        << QStringList{"fr", "be"};
    QTest::newRow("undefined zone adds nothing")
        << QList<Zone>{zone(Zone::TYPE_ZONE_UNDEFINED, {"fr"})} << QStringList();
}

void TstSelectableCountries::listCountries()
{
    QFETCH(QList<Zone>, zones);
    QFETCH(QStringList, countries);
    CountryDeliverySelection selection;
    selection.setZones(zones);
    const QVariantMap value = selection.toVariant().toMap();
    QCOMPARE(value.keys(), QStringList{"list_countries"});
    QCOMPARE(value.value(QStringLiteral("list_countries")).toStringList(), countries);
    // Duplicates are merged only in the value handed out; the zones themselves stay as they were
    // set, one for each row.
    QCOMPARE(selection.zones().size(), zones.size());
}

void TstSelectableCountries::storedFormReadsBack()
{
    CountryDeliverySelection selection;
    // The code "a,b" contains the very comma that separates codes in a key, so it tests that the
    // stored text reads back to the same text with such a code in it.
    selection.setZones({zone(Zone::TYPE_ZONE_COUNTRY, {"FR", "a,b"}), Zone(Zone::TYPE_ZONE_ALL_WORLD, QString()),
                        zone(Zone::TYPE_ZONE_MONDIAL_REGION, {"asia"})});
    const QString text = selection.toString();
    QVERIFY(text.contains(QStringLiteral("type=\"List[CountrySetItem]\"")));
    CountryDeliverySelection read;
    // Filled beforehand so that reading has something to replace: three zones are expected
    // afterwards, where appending would give four.
    read.setZones({zone(Zone::TYPE_ZONE_COUNTRY, {"it"})});
    QVERIFY(read.fromString(text));
    QCOMPARE(read.toString(), text);
    QCOMPARE(read.zones().size(), 3);
    QCOMPARE(read.zones().at(0).key(), QStringLiteral("country:a,b,fr"));
    // Without "set", the selection is empty.
    QVERIFY(read.fromString(QStringLiteral("<Serializable/>")));
    // `read` still held three zones before this call, so reading a text without the set has to
    // clear them, and it counts as a successful read.
    QVERIFY(read.set().isEmpty());
}

void TstSelectableCountries::tableEditsTheRecord()
{
    {
        // This wrapper has its own block so that it is saved and gone before the next one is
        // created; the table then starts from what the database holds.
        DocumentModuleGlobalSerializableWrapper wrapper(db());
        QVERIFY(wrapper.settings());
        wrapper.settings()->deliveryCountrySelection().setZones(
            {zone(Zone::TYPE_ZONE_MONDIAL_REGION, {"europa_ue"}), zone(Zone::TYPE_ZONE_COUNTRY, {"ch"})});
        QVERIFY(wrapper.save());
    }
    DocumentModuleGlobalSerializableWrapper wrapper(db());
    // The widget works on the wrapper's settings; its edits reach the database only with
    // wrapper.save() near the end.
    WidgetSelectableCountries widget(nullptr, &wrapper);
    widget.show();
    TableSelectableCountriesWidget* table = widget.table();
    // Watches the table's model through all the changes below and reports an inconsistent row
    // insertion or removal as a test failure.
    QAbstractItemModelTester tester(table->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy modified(table, &TableSelectableCountriesWidget::modified);
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("Type mondial region"));
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("European Union"));
    QCOMPARE(table->item(1, 1)->text(), QStringLiteral("Switzerland"));

    // Adding, then cancelling the zone editor, adds nothing.
    bool missed = false;
    onNextModal<EditZoneDialog>([](EditZoneDialog* dialog) { dialog->reject(); }, &missed);
    table->addNewElement();
    QVERIFY(!missed);
    QCOMPARE(table->rowCount(), 2);
    // Counted from here to the end: the signal must come once for each real change and not at all
    // for a cancelled one.
    QCOMPARE(modified.count(), 0);

    // A new row for Japan, at the end.
    onNextModal<EditZoneDialog>(
        [&missed](EditZoneDialog* dialog) {
            chooseType(*dialog, Zone::TYPE_ZONE_COUNTRY);
            // A second modal inside the first: this handler runs while the zone editor is open and
            // sets up another one for the chooser. Both report through the same `missed`.
            addCountry(*dialog, QStringLiteral("Japan"), &missed);
            clickOk(dialog);
        },
        &missed);
    table->addNewElement();
    QVERIFY(!missed);
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->item(2, 1)->text(), QStringLiteral("Japan"));
    QCOMPARE(modified.count(), 1);

    // Answering No keeps the row.
    table->selectRow(1);
    onNextModal<QMessageBox>([](QMessageBox* box) { merchantClick(box->button(QMessageBox::No)); }, &missed);
    table->removeSelectedElements();
    QVERIFY(!missed);
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(modified.count(), 1);

    // Editing the Swiss row into Norway, then removing the region row.
    onNextModal<EditZoneDialog>(
        [&missed](EditZoneDialog* dialog) {
            child<QListWidget>(dialog, "list_simple")->setCurrentRow(0);
            // The list is empty for a moment here, which is allowed because only OK refuses an
            // empty country list; Norway is added before that.
            merchantClick(child<QToolButton>(dialog, "button_remove_country"), Qt::LeftButton);
            addCountry(*dialog, QStringLiteral("Norway"), &missed);
            clickOk(dialog);
        },
        &missed);
    // Row 1 is still selected from the removal that was answered with No, so this edits the Swiss
    // row.
    table->editSelectedElements();
    QVERIFY(!missed);
    QCOMPARE(table->item(1, 1)->text(), QStringLiteral("Norway"));
    table->selectRow(0);
    onNextModal<QMessageBox>([](QMessageBox* box) { merchantClick(box->button(QMessageBox::Yes)); }, &missed);
    table->removeSelectedElements();
    QVERIFY(!missed);
    // One each for adding Japan, editing Switzerland into Norway and removing the region. The
    // cancelled editor and the No answer add nothing.
    QCOMPARE(modified.count(), 3);
    QVERIFY(wrapper.save());

    // A new wrapper reads the record again, so the checks cover what was saved and not what the
    // widget holds. Of the rows region, Norway, Japan the first was removed, which leaves "no"
    // before "jp".
    DocumentModuleGlobalSerializableWrapper reopened(db());
    const CountryDeliverySelection& stored = reopened.settings()->deliveryCountrySelection();
    QCOMPARE(stored.zones().size(), 2);
    QCOMPARE(stored.zones().at(0).key(), QStringLiteral("country:no"));
    QCOMPARE(stored.zones().at(1).key(), QStringLiteral("country:jp"));
    QCOMPARE(stored.toVariant().toMap().value(QStringLiteral("list_countries")).toStringList(),
             (QStringList{"no", "jp"}));
}

TM_REGISTER_TEST(TstSelectableCountries);
#include "tst_zone_editor.moc"
