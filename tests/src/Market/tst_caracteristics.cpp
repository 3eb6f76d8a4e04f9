/*
 * Exercises how a characteristic turns its type, unit, number, colour and text into something to
 * show, and how characteristics, values and facet settings are stored and read back. Conversion
 * tests work on documents filled in memory; the query and round-trip tests share one real project,
 * opened in a temporary folder by initTestCase and closed by cleanupTestCase. Rows saved by one
 * test stay there for the next, so the declaration order of the slots matters. Widget tests load a
 * document into the widget, may change it there, and let saveProperties carry the result back.
 */
#include "AttributeCaracteristicProperties.h"
#include "CaracteristiquesManager.h"
#include "DocumentCaracteristic.h"
#include "DocumentCaracteristicValue.h"
#include "DocumentProductCaracteristic.h"
#include "FacetSettingsWidget.h"
#include "FormProduct.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LocalSqlDatabase.h"
#include "MarketDatabaseModel.h"
#include "ProjectShop.h"
#include "TableCaracteristicValueLocalized.h"
#include "TableCommonProductProperty.h"
#include "TableCommonProductPropertyValue.h"
#include "TableRelationProductCaracteristic.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "MerchantClicks.h"
#include "DanglingRows.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using Props = AttributeCaracteristicProperties;

namespace {

// An owner (characteristic) and a value held in memory, as the documents carry them.
DocumentCaracteristic owner(const QVariant& type, const QString& unit = QString())
{
    DocumentCaracteristic caract;
    caract.setValue(TableCommonProductProperty::F_VAL_PROPERTY_TYPE, type);
    caract.setValue(TableCommonProductProperty::F_VAL_PROPERTY_UNITY, unit);
    return caract;
}

DocumentCaracteristicValue value(const QVariant& number, const QString& colour, const QString& text)
{
    DocumentCaracteristicValue doc;
    // Number, colour and text are filled at once, so a result shows which field the owner's type
    // picked. With 4, "#ff0000" and "Cotton", an owner of type 3 must give "Cotton".
    doc.setValue(TableCommonProductPropertyValue::F_PROP_NUM_VALUE, number);
    doc.setValue(TableCommonProductPropertyValue::F_PROP_COLOR_VALUE, colour);
    doc.setValue(TableCaracteristicValueLocalized::FIELD_LOCAL_VALUE, text);
    return doc;
}

// Runs `check` on the first modal dialog that opens, then answers it with `button`.
void onModalDialog(std::function<void(QDialog*)> check, QDialogButtonBox::StandardButton button)
{
    // The zero timer fires only once an event loop runs, so call this before the click that opens
    // the dialog: the modal loop blocks that click and runs the lambda. Both arguments are
    // captured by value because this function has returned by then; anything `check` itself holds
    // by reference must still be alive.
    QTimer::singleShot(0, [check, button] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        check(dialog);
        merchantClick(dialog->findChild<QDialogButtonBox*>()->button(button));
    });
}

} // namespace

// Value types and units, the characteristic documents and queries, and the facet settings.
class TestCaracteristics : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void valueCaracteristique_data();
    void valueCaracteristique();
    void nullValueAndExtraInfos();
    void unitsAndLabels_data();
    void unitsAndLabels();
    void comboOrder();
    void productCaracteristicCustomValue_data();
    void productCaracteristicCustomValue();

    // Must stay ahead of facetDefaultsAndRoundTrip, which saves a characteristic: this test begins
    // by expecting an empty table, and Qt Test runs the slots in declaration order.
    void queriesByPosition();

    void facetDefaultsAndRoundTrip();
    void facetNumericSettingsDialog_data();
    void facetNumericSettingsDialog();

private:
    const LocalSqlDatabase* db() const { return ProjectShop::instance()->activeLocalDB(); }
    long long lang() const { return GlobalNexaDBEventDispatcher::currentIdLang(); }

    std::unique_ptr<QTemporaryDir> mDir;
};

void TestCaracteristics::initTestCase()
{
    mDir.reset(new QTemporaryDir());
    QVERIFY(mDir->isValid());
    useTestFolders(mDir->path());
    MarketDatabaseModel::initSettingsNexaDBForShop();
    const QString path = mDir->path() + QStringLiteral("/shop/");
    QDir().mkpath(path);
    QVERIFY(ProjectShop::instance()->openProject(path, true, nullptr));
}

void TestCaracteristics::cleanupTestCase()
{
    QVERIFY(ProjectShop::instance()->closeProject());
    // The default currency is set on the class, not on an object, so it would carry over to the
    // test classes that run next in this process.
    FormProduct::setDefaultCurrency(QString());
}

// Every test leaves no row pointing at a missing row.
void TestCaracteristics::cleanup()
{
    verifyNoDanglingRows();
}

// The value's text is not a column: the test puts "Cotton" in every value, so a row that expects
// "Cotton" is one where the localized text is the answer.
void TestCaracteristics::valueCaracteristique_data()
{
    QTest::addColumn<QVariant>("type");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QVariant>("number");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<int>("format");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("numeric display with unit") << QVariant(2) << "Kg" << QVariant(3) << QString() << int(Props::VALUE_DISPLAY)
                                               << QVariant(QStringLiteral("3 Kg"));
    QTest::newRow("numeric decimal with unit") << QVariant(2) << "Kg" << QVariant(2.5) << QString()
                                               << int(Props::VALUE_DISPLAY_LIST) << QVariant(QStringLiteral("2.5 Kg"));
    // The number is written in a general floating format with six significant digits, so 1234567
    // becomes 1.23457e+06. An empty unit adds no trailing space.
    QTest::newRow("numeric seven digits no unit") << QVariant(2) << "" << QVariant(1234567) << QString()
                                                  << int(Props::VALUE_DISPLAY) << QVariant(QStringLiteral("1.23457e+06"));
    QTest::newRow("numeric typed") << QVariant(2) << "cm" << QVariant(12.75) << QString() << int(Props::VALUE_TYPED)
                                   << QVariant(12.75);
    QTest::newRow("numeric unit") << QVariant(2) << "cm" << QVariant(12.75) << QString() << int(Props::VALUE_UNIT)
                                  << QVariant(QStringLiteral("cm"));
    QTest::newRow("colour display") << QVariant(1) << "" << QVariant() << "#ff0000" << int(Props::VALUE_DISPLAY)
                                    << QVariant(QStringLiteral("#ff0000"));
    QTest::newRow("colour typed") << QVariant(1) << "" << QVariant() << "#ff0000" << int(Props::VALUE_TYPED)
                                  << QVariant(QColor(Qt::red));
    // Type 3 returns the text whatever the format, even with a unit, a number and a colour
    // present. The two rows after it show that an invalid type, or one that does not convert to a
    // number such as "x", is treated the same way.
    QTest::newRow("text ignores format") << QVariant(3) << "Kg" << QVariant(4) << "#ff0000" << int(Props::VALUE_TYPED)
                                         << QVariant(QStringLiteral("Cotton"));
    QTest::newRow("no type is text") << QVariant() << "" << QVariant(4) << QString() << int(Props::VALUE_DISPLAY)
                                     << QVariant(QStringLiteral("Cotton"));
    QTest::newRow("type not a number is text") << QVariant(QStringLiteral("x")) << "" << QVariant(4) << QString()
                                               << int(Props::VALUE_UNIT) << QVariant(QStringLiteral("Cotton"));
    // Types 4 and 7 give an invalid QVariant although the value holds a text. For type 4 the
    // content is read from the product's own row instead, as productCaracteristicCustomValue
    // shows.
    QTest::newRow("custom text") << QVariant(4) << "" << QVariant(4) << QString() << int(Props::VALUE_DISPLAY) << QVariant();
    QTest::newRow("type 7") << QVariant(7) << "Kg" << QVariant(4) << "#ff0000" << int(Props::VALUE_DISPLAY) << QVariant();
}

void TestCaracteristics::valueCaracteristique()
{
    QFETCH(QVariant, type);
    QFETCH(QString, unit);
    QFETCH(QVariant, number);
    QFETCH(QString, colour);
    QFETCH(int, format);
    QFETCH(QVariant, expected);
    const DocumentCaracteristic caract = owner(type, unit);
    const DocumentCaracteristicValue val = value(number, colour, QStringLiteral("Cotton"));
    const QVariant shown = Props::valueCaracteristique(&caract, &val, Props::FormatValueCaracteristic(format));
    QCOMPARE(shown.isValid(), expected.isValid());
    QCOMPARE(shown, expected);
}

// A null value pointer is allowed, and the fallback depends on the owner's type: numeric displays
// -1 with no "Kg" after it, colour and text give an empty string. The unit belongs to the owner,
// so it is still found. A null owner counts as text.
void TestCaracteristics::nullValueAndExtraInfos()
{
    const DocumentCaracteristic numeric = owner(2, QStringLiteral("Kg"));
    QCOMPARE(Props::valueCaracteristique(&numeric, nullptr, Props::VALUE_DISPLAY), QVariant(-1));
    QCOMPARE(Props::valueCaracteristique(&numeric, nullptr, Props::VALUE_UNIT), QVariant(QStringLiteral("Kg")));
    const DocumentCaracteristic colour = owner(1);
    const DocumentCaracteristic text = owner(3);
    // Without a value even VALUE_TYPED gives an empty QString for a colour, not a QColor, so code
    // that reads the typed result has to allow for both.
    QCOMPARE(Props::valueCaracteristique(&colour, nullptr, Props::VALUE_TYPED), QVariant(QString()));
    QCOMPARE(Props::valueCaracteristique(&text, nullptr, Props::VALUE_DISPLAY), QVariant(QString()));
    QCOMPARE(Props::typeValueCaracteristique(nullptr), Props::TYPE_TEXTE_VALUE);

    const DocumentCaracteristicValue val = value(3, QStringLiteral("#00ff00"), QStringLiteral("Caption"));
    // The extra text is the caption that goes with a number or a colour. For type 3 that same text
    // is the value itself, so the extra is empty. Type 7 has no extra either, yet
    // getTextCaracteristique still returns its caption.
    QCOMPARE(Props::getTextExtraInfos(&numeric, &val), QStringLiteral("Caption"));
    QCOMPARE(Props::getTextExtraInfos(&colour, &val), QStringLiteral("Caption"));
    QCOMPARE(Props::getTextExtraInfos(&text, &val), QString());
    const DocumentCaracteristic other = owner(7);
    QCOMPARE(Props::getTextExtraInfos(&other, &val), QString());
    QCOMPARE(Props::getTextCaracteristique(&other, &val), QStringLiteral("Caption"));
}

// Measure 1 has a label but no units, and 0 gives empty results throughout. A unit text alone does
// not tell the measure: "m" is in both the distance and the duration lists.
void TestCaracteristics::unitsAndLabels_data()
{
    QTest::addColumn<int>("measure");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("defaultUnit");
    QTest::addColumn<QStringList>("units");
    QTest::newRow("custom") << 1 << "label Measure custom" << "" << QStringList();
    QTest::newRow("weight") << 2 << "label WEIGHT" << "Kg" << QStringList{"g", "mg", "Kg", "T"};
    QTest::newRow("distance") << 3 << "label DISTANCE" << "cm" << QStringList{"mm", "cm", "m", "Km"};
    QTest::newRow("volume") << 4 << "label VOLUME" << "L" << QStringList{"L", "dL", "cL", "mL"};
    QTest::newRow("capacity") << 5 << "label INFORMATIC_CAPACITY" << "Mo" << QStringList{"o", "Ko", "Mo", "Go", "To"};
    QTest::newRow("duration") << 6 << "label DURATION" << "mn" << QStringList{"ms", "sec", "mn", "H", "d", "m", "y"};
    QTest::newRow("outside") << 0 << "" << "" << QStringList();
}

void TestCaracteristics::unitsAndLabels()
{
    QFETCH(int, measure);
    QFETCH(QString, label);
    QFETCH(QString, defaultUnit);
    QFETCH(QStringList, units);
    const auto typeMeasure = Props::TypeMeasure(measure);
    // No translation is loaded here: the labels are their keys.
    QCOMPARE(Props::label(typeMeasure), label);
    QCOMPARE(Props::defaultUnit(typeMeasure), defaultUnit);
    QCOMPARE(Props::unit(typeMeasure), units);
    if (!defaultUnit.isEmpty())
        QVERIFY(units.contains(defaultUnit));
}

void TestCaracteristics::comboOrder()
{
    QComboBox combo;
    // An item put in beforehand shows that fillComboBox clears the box first: the count must be 3,
    // not 4.
    combo.addItem(QStringLiteral("left over"));
    Props::fillComboBox(&combo);
    QCOMPARE(combo.count(), 3);
    QCOMPARE(combo.itemData(0).toInt(), int(Props::TYPE_NUMERIC_VALUE));
    QCOMPARE(combo.itemData(1).toInt(), int(Props::TYPE_TEXTE_VALUE));
    QCOMPARE(combo.itemData(2).toInt(), int(Props::TYPE_MOTIF_COLOR_IMAGE));
    QCOMPARE(combo.itemText(0), QStringLiteral("Long label TYPE_NUMERIC_VALUE"));
    QCOMPARE(combo.findData(int(Props::TYPE_CUSTOM_TEXT_VALUE)), -1);
    QCOMPARE(Props::label(Props::TYPE_TEXTE_VALUE, Props::LONG_DESCRIPTION), QStringLiteral("Long decription TYPE_TEXTE_VALUE"));
    QCOMPARE(Props::label(Props::TYPE_CUSTOM_TEXT_VALUE, Props::LONG_LABEL), QString());
}

// The row under test starts with number 1.5 and text "before", so a column still holding one of
// these was left alone. Numeric changes only the number and custom text only the text; type 3
// drops the typed "x" and empties the text; type 1 writes neither and reads back as invalid.
void TestCaracteristics::productCaracteristicCustomValue_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("typed");
    QTest::addColumn<QVariant>("number");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("read");
    QTest::newRow("numeric") << 2 << QVariant(12.5) << QVariant(12.5) << "before" << QVariant(12.5);
    QTest::newRow("custom text") << 4 << QVariant(QStringLiteral("Hand made")) << QVariant(1.5) << "Hand made"
                                 << QVariant(QStringLiteral("Hand made"));
    QTest::newRow("text empties the text") << 3 << QVariant(QStringLiteral("x")) << QVariant(1.5) << "" << QVariant(QString());
    QTest::newRow("colour only unlinks") << 1 << QVariant(QStringLiteral("x")) << QVariant(1.5) << "before" << QVariant();
}

void TestCaracteristics::productCaracteristicCustomValue()
{
    QFETCH(int, type);
    QFETCH(QVariant, typed);
    QFETCH(QVariant, number);
    QFETCH(QString, text);
    QFETCH(QVariant, read);
    DocumentProductCaracteristic row(db(), lang());
    // The test does not save this row, so no value 42 has to exist. What counts is that
    // setCustomValue resets the link to -1 for each type tried, as a custom value takes the place
    // of a linked one.
    row.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC_VALUE, 42);
    row.setValue(TableRelationProductCaracteristic::F_PROP_CUSTOM_NUM_VALUE, 1.5);
    row.setValue(TableRelationProductCaracteristic::F_PROP_CUSTOM_STRING_VALUE, QStringLiteral("before"));
    row.setCustomValue(Props::TypeValue(type), typed);
    QCOMPARE(row.getIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC_VALUE), -1LL);
    QCOMPARE(row.value(TableRelationProductCaracteristic::F_PROP_CUSTOM_NUM_VALUE).toDouble(), number.toDouble());
    QCOMPARE(row.valueString(TableRelationProductCaracteristic::F_PROP_CUSTOM_STRING_VALUE), text);
    QCOMPARE(row.customValue(Props::TypeValue(type)), read);
}

void TestCaracteristics::queriesByPosition()
{
    CaracteristiquesManager manager(db());
    // The list starts with one entry, so an empty result shows that getGroupDocuments replaces the
    // contents, and that finding no rows is a success and not an error.
    QList<DocumentCaracteristic> caracts{DocumentCaracteristic()};
    QVERIFY(manager.getGroupDocuments(caracts, lang()));
    QVERIFY(caracts.isEmpty());

    // Stored out of position order.
    QList<long long> ids;
    // Reading back in insertion order would give "Caract 2" first; only a sort on position gives
    // 0, 1, 2.
    for (int position : {2, 0, 1}) {
        DocumentCaracteristic caract(db(), lang());
        caract.setLocalizedName(QStringLiteral("Caract %1").arg(position));
        caract.setTypeCaracteristicValue(Props::TYPE_NUMERIC_VALUE);
        caract.setPosition(position);
        QVERIFY(caract.saveAndMarkAsUpdated());
        ids << caract.sqlId();
    }
    QVERIFY(manager.getGroupDocuments(caracts, lang()));
    QCOMPARE(caracts.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(caracts.at(i).position(), i);
        QCOMPARE(caracts.at(i).localizedName(), QStringLiteral("Caract %1").arg(i));
        QCOMPARE(caracts.at(i).typeDocument(), MarketDatabaseModel::DOCUMENT_CARACTERISTIC);
        QCOMPARE(caracts.at(i).typeCaracteristicValue(), Props::TYPE_NUMERIC_VALUE);
    }

    // A reference into `caracts`, to the entry at position 0. Refilling the list would leave it
    // dangling, so do not query into `caracts` again while it is in use. The name also hides the
    // owner() helper here.
    const DocumentCaracteristic& owner = caracts.first();
    for (int position : {2, 0, 1}) {
        DocumentCaracteristicValue val(db(), lang());
        val.setValue(TableCaracteristicValueLocalized::FIELD_LOCAL_VALUE, QStringLiteral("Value %1").arg(position));
        val.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC, owner.sqlId());
        val.setPosition(position);
        QVERIFY(val.saveAndMarkAsUpdated());
    }
    QList<DocumentCaracteristicValue> values;
    QVERIFY(owner.getChildrenDocuments(values));
    QCOMPARE(values.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(values.at(i).position(), i);
        QCOMPARE(values.at(i).typeDocument(), MarketDatabaseModel::DOCUMENT_CARACTERISTIC_VALUE);
        QCOMPARE(Props::getTextCaracteristique(&owner, &values.at(i)), QStringLiteral("Value %1").arg(i));
    }
    // Not emptied: a second read appends, and the whole list is sorted again.
    QVERIFY(manager.getChildrenDocuments(owner, values));
    QCOMPARE(values.size(), 6);
    // Each position now occurs twice, and i / 2 gives 0, 0, 1, 1, 2, 2. Appending without the sort
    // would read 0, 1, 2, 0, 1, 2.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(values.at(i).position(), i / 2);
    // Another characteristic has none.
    QList<DocumentCaracteristicValue> none;
    QVERIFY(caracts.at(1).getChildrenDocuments(none));
    QVERIFY(none.isEmpty());
}

void TestCaracteristics::facetDefaultsAndRoundTrip()
{
    // A new characteristic with nothing stored: shown in the facets; saved as such.
    DocumentCaracteristic fresh(db(), lang());
    fresh.setTypeCaracteristicValue(Props::TYPE_TEXTE_VALUE);
    fresh.setLocalizedName(QStringLiteral("Material"));
    QVERIFY(fresh.saveAndMarkAsUpdated());
    {
        // The widget works on the document through the pointer, and saveProperties fills only that
        // document; the database row changes with the saveAndMarkAsUpdated that follows.
        FacetSettingsWidget widget(nullptr, &fresh);
        widget.retrieveProperties();
        auto* box = widget.findChild<QGroupBox*>(QStringLiteral("gb_display_in_facets"));
        QVERIFY(box->isChecked());
        QVERIFY(widget.findChild<QPushButton*>(QStringLiteral("bt_settings_facet"))->isHidden());
        widget.saveProperties();
    }
    QVERIFY(fresh.saveAndMarkAsUpdated());
    DocumentCaracteristic stored(db(), lang());
    QVERIFY(stored.load(fresh.sqlId()));
    // The fallback passed in is the opposite of the expected result, so a missing value cannot
    // pass for a stored one. The read after unchecking passes true for the same reason.
    QCOMPARE(stored.boolValue(TableCommonProductProperty::F_SHOW_IN_SEARCH_PANEL, false), true);
    QCOMPARE(stored.valueString(TableCommonProductProperty::F_SEARCH_SETTINGS), QString());

    // Unchecked: false stored, the settings text of a text property kept as it was.
    stored.setValue(TableCommonProductProperty::F_SEARCH_SETTINGS, QStringLiteral("2"));
    {
        FacetSettingsWidget widget(nullptr, &stored);
        widget.retrieveProperties();
        widget.findChild<QGroupBox*>(QStringLiteral("gb_display_in_facets"))->setChecked(false);
        widget.saveProperties();
    }
    QVERIFY(stored.saveAndMarkAsUpdated());
    DocumentCaracteristic again(db(), lang());
    QVERIFY(again.load(fresh.sqlId()));
    QCOMPARE(again.boolValue(TableCommonProductProperty::F_SHOW_IN_SEARCH_PANEL, true), false);
    QCOMPARE(again.valueString(TableCommonProductProperty::F_SEARCH_SETTINGS), QStringLiteral("2"));
    FacetSettingsWidget reread(nullptr, &again);
    reread.retrieveProperties();
    QVERIFY(!reread.findChild<QGroupBox*>(QStringLiteral("gb_display_in_facets"))->isChecked());
}

// "1" stands for all values and "2" for interval. An empty text opens as all values, and accepting
// it untouched writes "1", while Cancel leaves it empty even after interval was picked in the
// dialog.
void TestCaracteristics::facetNumericSettingsDialog_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("intervalShown");
    QTest::addColumn<bool>("chooseInterval");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("saved");
    QTest::newRow("empty accepted untouched") << "" << false << false << true << "1";
    QTest::newRow("1 opens on all values") << "1" << false << false << true << "1";
    QTest::newRow("2 opens on interval") << "2" << true << false << true << "2";
    QTest::newRow("interval chosen") << "1" << false << true << true << "2";
    QTest::newRow("cancel keeps empty") << "" << false << true << false << "";
    QTest::newRow("cancel keeps 2") << "2" << true << false << false << "2";
}

void TestCaracteristics::facetNumericSettingsDialog()
{
    QFETCH(QString, stored);
    QFETCH(bool, intervalShown);
    QFETCH(bool, chooseInterval);
    QFETCH(bool, accept);
    QFETCH(QString, saved);
    DocumentCaracteristic caract(db(), lang());
    caract.setTypeCaracteristicValue(Props::TYPE_NUMERIC_VALUE);
    caract.setValue(TableCommonProductProperty::F_SEARCH_SETTINGS, stored);
    FacetSettingsWidget widget(nullptr, &caract);
    widget.retrieveProperties();
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    auto* settings = widget.findChild<QPushButton*>(QStringLiteral("bt_settings_facet"));
    QVERIFY(!settings->isHidden());

    // Starts as the opposite of the expected state, so the comparison after the click fails if the
    // dialog check never ran.
    bool shownInterval = !intervalShown;
    // The lambda uses this function's locals by reference. They stay alive because the click on
    // the settings button below does not return until the dialog is closed.
    onModalDialog(
        [&](QDialog* dialog) {
            auto* interval = dialog->findChild<QRadioButton*>(QStringLiteral("radioButton_display_interval"));
            auto* all = dialog->findChild<QRadioButton*>(QStringLiteral("radioButton_display_all_values"));
            shownInterval = interval->isChecked();
            QCOMPARE(all->isChecked(), !shownInterval);
            // The click lands 5 pixels from the left edge at mid height, on the radio indicator,
            // because a radio button stretched by its layout may not react at its centre.
            if (chooseInterval)
                merchantClick(interval, Qt::LeftButton, Qt::NoModifier, QPoint(5, interval->height() / 2));
        },
        accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
    merchantClick(settings, Qt::LeftButton);
    QCOMPARE(shownInterval, intervalShown);
    // Only the edit dialog's save writes the document.
    QCOMPARE(caract.valueString(TableCommonProductProperty::F_SEARCH_SETTINGS), stored);
    // After OK the choice is held by the widget alone. This call moves it into the document: in
    // the row "interval chosen" the text goes from "1" to "2" here.
    widget.saveProperties();
    QCOMPARE(caract.valueString(TableCommonProductProperty::F_SEARCH_SETTINGS), saved);
}

TM_REGISTER_TEST(TestCaracteristics);
#include "tst_caracteristics.moc"
