/*
 * Drives the characteristics block of the product editor with simulated clicks and keys on a
 * project opened in a temporary folder, then checks the widgets, the documents they produce and
 * the rows that reach the database. The tests share one project and one set of seeded
 * characteristics, whose ids are kept by name in two maps; row() and the assertions look them up
 * there. Tests that need the seed call seed() themselves, so they can run alone, while the test of
 * an empty project has to run before any of them. Static helpers play the merchant, and message
 * boxes are answered by a MessageBoxAnswer object put in place before the action that may raise
 * one.
 */
#include "ShopDb.h"
#include "MessageBoxAnswer.h"
#include "TestFiles.h"
#include "TestMain.h"

#include "CaractCustomValueEditWidget.h"
#include "CaracteristicLineWidget.h"
#include "CaracteristicsProductWidget.h"
#include "CaracteristicsViewWidget.h"
#include "DocumentCaracteristic.h"
#include "DocumentCaracteristicValue.h"
#include "DocumentProduct.h"
#include "DocumentProductCaracteristic.h"
#include "FormProduct.h"
#include "FrameEditOneProduct.h"
#include "GenericDocumentManager.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "ToolbarFrame.h"
#include "LangRecord.h"
#include "LineEdit.h"
#include "LocalSqlDatabase.h"
#include "MarketDatabaseModel.h"
#include "NetSqlDatabase.h"
#include "NetSqlTable.h"
#include "ProjectShop.h"
#include "SqliteQueryMultiThread.h"
#include "TabGeneralWidget.h"
#include "TableCaracteristicValueLocalized.h"
#include "TableCommonProductProperty.h"
#include "TableCommonProductPropertyValue.h"
#include "TableRelationProductCaracteristic.h"
#include "MerchantClicks.h"
#include "DanglingRows.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using Props = AttributeCaracteristicProperties;

namespace {

// Counts the rows of the whole table, whatever product they belong to. A failed query gives -1,
// which a caller can tell from an empty table.
qlonglong storedRowCount()
{
    const NetSqlTable* table = db()->base_modele()->getNsTable(TableRelationProductCaracteristic::TABLE_NAME);
    QSqlQuery query;
    SqliteQueryMultiThread::initQuery(query, db());
    // next() has to move onto the single result row before value(0) can be read, and it runs only
    // if exec() succeeded.
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table->sqlName())) || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

// The merchant picks `text` in a closed combo box with the arrow keys (each step is activated).
void chooseByKeyboard(QComboBox* combo, const QString& text)
{
    // findText gives -1 for a missing entry. The check then returns from this helper only: the
    // failure is recorded, but the calling test goes on.
    const int target = combo->findText(text);
    QVERIFY2(target >= 0, qPrintable(text));
    // Going from index 0 to 2 takes two Down keys. The guard ends the loop after 100 keys when the
    // combo does not move, for instance because it is disabled, and the comparison below reports
    // it.
    for (int guard = 0; combo->currentIndex() != target && guard < 100; ++guard)
        QTest::keyClick(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(combo->currentIndex(), target);
}

// The product's stored characteristic rows, by position.
QList<Document> storedRows(const Document& product)
{
    QList<Document> rows;
    GenericDocumentManager(db()).getDocsRelyToDoc(product.id(), MarketDatabaseModel::DOCUMENT_PRODUCT_CARACTERISTIC, rows,
                                                  lang());
    // The sort is stable, so rows with equal positions keep the order in which they were fetched.
    std::stable_sort(rows.begin(), rows.end(), GenericDocumentManager::compareDocByPositionField);
    return rows;
}

} // namespace

// The characteristics block of the product editor on a real project.
class TestProductCaracteristics : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls these three by name: the first once before the tests, the second once after
    // them, the third after each test function and each of its data rows.
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    // Qt Test runs the slots in the order of declaration. This one expects a project without
    // characteristics, so it must stay ahead of the tests that call seed().
    void projectWithoutCaracteristics();
    // Not a test of its own: the _data suffix makes Qt Test call it to fill the table that
    // blockRefusals then runs through row by row.
    void blockRefusals_data();
    void blockRefusals();
    void typedNumberAndChoices();
    void linePositions();
    void noOrphanRowsWithoutProductId();
    void editorSavesAndReopens();
    void languageSwitchKeepsUnsavedLines();

private:
    void seed();
    long long addCaracteristic(const QString& name, Props::TypeValue type, const QString& unit,
                               const QList<QPair<QString, QVariant>>& values);
    DocumentProductCaracteristic row(const QString& caract, const QString& value, const QVariant& typed) const;
    CaracteristicLineWidget* addLine(CaracteristicsProductWidget& block, const QString& caract);

    // Holds the project's files and is deleted with the test object, which happens after
    // cleanupTestCase has closed the project.
    QTemporaryDir mDir;
    // Characteristic name to row id. Its size also gives the position of the next characteristic.
    QMap<QString, long long> mCaracts;
    // Value ids under "characteristic/value" keys, such as "Colour/Red" or "Weight/5".
    QMap<QString, long long> mValues;
};

// Opens the project that the whole run shares. A failed check here makes Qt Test skip the test
// functions, so they can rely on an open project.
void TestProductCaracteristics::initTestCase()
{
    QVERIFY(mDir.isValid());
    useTestFolders(mDir.path());
    MarketDatabaseModel::initSettingsNexaDBForShop();
    FormProduct::setDefaultCurrency(QStringLiteral("EUR"));
    const QString folder = mDir.filePath(QStringLiteral("shop/"));
    QVERIFY(QDir().mkpath(folder));
    ProjectShop* project = ProjectShop::instance();
    QVERIFY2(project->openProject(folder, true, nullptr), qPrintable(project->errorMessage()));
    project->loadLangObjects();
    // The language ids are read after loadLangObjects(). With an empty list the current language
    // becomes -1.
    GlobalNexaDBEventDispatcher::setCurrentIdLang(project->langIds().value(0, -1));
}

void TestProductCaracteristics::cleanupTestCase()
{
    // The project is closed here, before the temporary folder is removed along with the test
    // object.
    ProjectShop::instance()->closeProject();
}

// Every test leaves no row pointing at a missing row.
void TestProductCaracteristics::cleanup()
{
    // This also runs after a test that returned early on a failed check.
    verifyNoDanglingRows();
}

// Saves the characteristic first because its values store its row id as a foreign key. Returns
// that id, or -1 if the characteristic could not be saved, in which case no value is made and the
// maps stay unchanged.
long long TestProductCaracteristics::addCaracteristic(const QString& name, Props::TypeValue type, const QString& unit,
                                                      const QList<QPair<QString, QVariant>>& values)
{
    DocumentCaracteristic caract(db(), lang());
    caract.setLocalizedName(name);
    caract.setTypeCaracteristicValue(type);
    if (type == Props::TYPE_NUMERIC_VALUE) {
        caract.setValue(TableCommonProductProperty::F_VAL_PROPERTY_GRP_UNITY, int(Props::WEIGHT));
        caract.setValue(TableCommonProductProperty::F_VAL_PROPERTY_UNITY, unit);
    }
    // The name is inserted into the map only at the end, so the size is still the number of
    // earlier characteristics: in seed() Weight gets 0, Colour 1, Material 2 and Engraving 3.
    caract.setPosition(mCaracts.size());
    if (!caract.saveAndMarkAsUpdated())
        return -1;
    // With two values the first gets position 1 and the second 0. For Weight, given as 1 then 5,
    // the block must therefore offer 5 before 1; likewise Blue before Red and Linen before Cotton.
    for (int i = 0; i < values.size(); ++i) {
        DocumentCaracteristicValue value(db(), lang());
        // Only numbers and colours have a typed column to fill. A text value consists of its
        // caption alone.
        if (type == Props::TYPE_NUMERIC_VALUE)
            value.setValue(TableCommonProductPropertyValue::F_PROP_NUM_VALUE, values.at(i).second);
        else if (type == Props::TYPE_MOTIF_COLOR_IMAGE)
            value.setValue(TableCommonProductPropertyValue::F_PROP_COLOR_VALUE, values.at(i).second);
        Props::setTextCaracteristique(&caract, &value, values.at(i).first);
        value.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC, caract.sqlId());
        // Stored in reverse: the block must offer them by position.
        value.setPosition(values.size() - 1 - i);
        // Numbers are named by their number.
        const QString key = values.at(i).first.isEmpty() ? values.at(i).second.toString() : values.at(i).first;
        // The id exists only after the save, so a value enters the map only once it is stored.
        if (value.saveAndMarkAsUpdated())
            mValues.insert(name + QLatin1Char('/') + key, value.sqlId());
    }
    mCaracts.insert(name, caract.sqlId());
    return caract.sqlId();
}

// The characteristics a merchant would have made: numeric with a unit and two values, a
// colour with two values, a text with two values, and a custom text.
void TestProductCaracteristics::seed()
{
    // The project outlives the single test, so a second seeding would create duplicates and
    // replace the ids in the maps.
    if (!mCaracts.isEmpty())
        return;
    QVERIFY(addCaracteristic(QStringLiteral("Weight"), Props::TYPE_NUMERIC_VALUE, QStringLiteral("Kg"),
                             {{QString(), 1}, {QString(), 5}})
            > 0);
    QVERIFY(addCaracteristic(QStringLiteral("Colour"), Props::TYPE_MOTIF_COLOR_IMAGE, QString(),
                             {{QStringLiteral("Red"), QStringLiteral("#ff0000")}, {QStringLiteral("Blue"), QStringLiteral("#0000ff")}})
            > 0);
    QVERIFY(addCaracteristic(QStringLiteral("Material"), Props::TYPE_TEXTE_VALUE, QString(),
                             {{QStringLiteral("Cotton"), QVariant()}, {QStringLiteral("Linen"), QVariant()}})
            > 0);
    // No values are given: the merchant types the text on the product itself, and the line then
    // shows no value combo.
    QVERIFY(addCaracteristic(QStringLiteral("Engraving"), Props::TYPE_CUSTOM_TEXT_VALUE, QString(), {}) > 0);
}

// Builds an unsaved product row from names. A name missing from the maps gives the key -1, meaning
// none, which is how the refusal tests make incomplete lines. The product key and the position are
// left for the caller or the block to set.
DocumentProductCaracteristic TestProductCaracteristics::row(const QString& caract, const QString& value,
                                                            const QVariant& typed) const
{
    DocumentProductCaracteristic doc(db(), lang());
    doc.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC, mCaracts.value(caract, -1));
    doc.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC_VALUE, mValues.value(caract + QLatin1Char('/') + value, -1));
    // An invalid QVariant means that nothing was typed. Otherwise the characteristic is loaded for
    // its type, since setCustomValue takes the value together with the type.
    if (typed.isValid()) {
        DocumentCaracteristic owner(db(), lang());
        owner.load(mCaracts.value(caract));
        doc.setCustomValue(owner.typeCaracteristicValue(), typed);
    }
    return doc;
}

// Clicks the add button and picks a characteristic in the new line; an empty name leaves the line
// as it was created. Returns null unless exactly one line was added, so callers check the pointer
// before using it.
CaracteristicLineWidget* TestProductCaracteristics::addLine(CaracteristicsProductWidget& block, const QString& caract)
{
    const int before = block.lines().size();
    merchantClick(block.addButton(), Qt::LeftButton);
    if (block.lines().size() != before + 1)
        return nullptr;
    // A new line goes to the end of the block, so the last one is the line just added.
    CaracteristicLineWidget* line = block.lines().last();
    if (!caract.isEmpty())
        chooseByKeyboard(line->comboCaracteristic(), caract);
    return line;
}

// With no characteristic in the project there is nothing to choose, so the add button adds no
// line, and a block without lines passes validation.
void TestProductCaracteristics::projectWithoutCaracteristics()
{
    DocumentProduct product(db(), lang());
    CaracteristicsProductWidget block;
    block.initDocument(&product);
    QVERIFY(showOnScreen(&block));
    QList<Document> none;
    QCOMPARE(block.retrieveDocuments(none), 0);
    QVERIFY(block.view()->caracteristics().isEmpty());
    merchantClick(block.addButton(), Qt::LeftButton);
    QCOMPARE(block.lines().size(), 0);
    QVERIFY(block.validate());
}

// Rows that must pass have an empty message and -1 as focus line. The expected focus line counts
// from 0.
void TestProductCaracteristics::blockRefusals_data()
{
    QTest::addColumn<QStringList>("lines"); // "characteristic/value/typed"
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focusLine");
    QTest::addColumn<QString>("focus"); // the line's widget that gets the focus
    QTest::newRow("same numeric twice") << QStringList{"Weight//2.5", "Colour/Red/", "Weight/5/"}
                                        << "You have several identical caracteristics !" << 2 << "caract";
    // Custom text follows the same rule: A and B differ, yet the second line is refused.
    QTest::newRow("same custom text twice") << QStringList{"Engraving//A", "Engraving//B"}
                                            << "You have several identical caracteristics !" << 1 << "caract";
    // Text and colour characteristics may repeat as long as their values differ.
    QTest::newRow("same text and colour twice pass")
        << QStringList{"Material/Cotton/", "Material/Linen/", "Colour/Red/", "Colour/Blue/"} << QString() << -1 << "";
    // "//" splits into three empty parts, which makes a line with neither characteristic nor
    // value.
    QTest::newRow("no characteristic") << QStringList{"Colour/Red/", "//"} << "Undefined caracteristic !" << 1 << "caract";
    QTest::newRow("text without value") << QStringList{"Material//"} << "Undefined caracteristic value !" << 0 << "value";
    QTest::newRow("numeric without value or number") << QStringList{"Weight//"} << "Undefined caracteristic value !" << 0 << "value";
    // Engraving has no values to choose from, so the focus goes to the text field instead of the
    // value combo.
    QTest::newRow("custom text left empty") << QStringList{"Engraving//"} << "Undefined caracteristic value !" << 0 << "text";
    // A typed number or text stands in for a chosen value.
    QTest::newRow("typed number and text pass") << QStringList{"Weight//12", "Engraving//Initials"} << QString() << -1 << "";
}

// Loads the lines of one data row as documents, validates the block once, then compares the
// result, the messages shown and the widget that received the focus.
void TestProductCaracteristics::blockRefusals()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, message);
    QFETCH(int, focusLine);
    QFETCH(QString, focus);
    seed();
    DocumentProduct product(db(), lang());
    CaracteristicsProductWidget block;
    block.initDocument(&product);
    block.show();
    // Focus is checked further down, and a widget gets it only in an active window.
    QVERIFY(QTest::qWaitForWindowActive(&block));
    QList<Document> rows;
    for (const QString& line : lines) {
        const QStringList parts = line.split(QLatin1Char('/'));
        // split() keeps empty parts, so the three indexes exist for each line of the table:
        // "Weight//2.5" gives "Weight", "" and "2.5".
        rows << row(parts.at(0), parts.at(1), parts.at(2).isEmpty() ? QVariant() : QVariant(parts.at(2)));
    }
    QCOMPARE(block.retrieveDocuments(rows), lines.size());

    // The object must exist before validate(), because the refusal box is answered while that call
    // is still running.
    MessageBoxAnswer boxes(QMessageBox::Ok);
    QCOMPARE(block.validate(), message.isEmpty());
    QCOMPARE(boxes.texts, message.isEmpty() ? QStringList() : QStringList{message});
    if (focusLine >= 0) {
        CaracteristicLineWidget* line = block.lines().at(focusLine);
        // The casts give the branches of the conditional one common pointer type.
        QWidget* expected = focus == QLatin1String("caract") ? static_cast<QWidget*>(line->comboCaracteristic())
                            : focus == QLatin1String("value") ? static_cast<QWidget*>(line->comboValue())
                                                              : line->customValueEdit()->textEdit();
        // The window may not be active again once the box is closed: its focus child counts.
        QCOMPARE(block.focusWidget(), expected);
    }
}

// Follows one numeric line through choosing, typing, refusal and clearing, then adds a colour line
// and a custom text line to compare which fields they show.
void TestProductCaracteristics::typedNumberAndChoices()
{
    seed();
    DocumentProduct product(db(), lang());
    CaracteristicsProductWidget block;
    block.initDocument(&product);
    block.show();
    QList<Document> none;
    block.retrieveDocuments(none);
    // The spy starts after the block has been filled, so only the merchant's own changes are
    // counted.
    QSignalSpy modified(&block, &CaracteristicsProductWidget::modified);

    // Choosing a characteristic preselects its first value by position.
    CaracteristicLineWidget* weight = addLine(block, QStringLiteral("Weight"));
    QVERIFY(weight);
    QVERIFY(modified.count() > 0);
    QVERIFY(!weight->comboValue()->isHidden());
    // The seeded 5 has position 0 and 1 has position 1. Finding "1 Kg" at index 2 shows that the
    // list holds an entry besides the two values.
    QCOMPARE(weight->comboValue()->currentText(), QStringLiteral("5 Kg"));
    QCOMPARE(weight->comboValue()->itemText(2), QStringLiteral("1 Kg"));
    LineEdit* number = weight->customValueEdit()->numericEdit();
    QVERIFY(!number->isHidden());
    QCOMPARE(number->suffix(), QStringLiteral("Kg"));

    // A typed number replaces the values: the combo shows "..." and is disabled.
    QTest::keyClicks(number, QStringLiteral("12"));
    QVERIFY(!weight->comboValue()->isEnabled());
    QCOMPARE(weight->comboValue()->currentText(), QStringLiteral("..."));
    // The typed text "12" is kept as a double, and the value key drops to -1: a row carries either
    // a chosen value or a typed one.
    QCOMPARE(weight->document().customValue(Props::TYPE_NUMERIC_VALUE), QVariant(12.0));
    QCOMPARE(weight->document().getIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC_VALUE), -1LL);
    QVERIFY(block.validate());

    // A sign, an exponent or a third decimal goes in as typed and is refused with the
    // characteristic named.
    for (const QString& typed : {QStringLiteral("-5e3"), QStringLiteral("1.255"), QStringLiteral("200000")}) {
        // Selecting the old text first makes the new keys replace it instead of adding to it.
        number->selectAll();
        QTest::keyClicks(number, typed);
        // The field lets the keys through unfiltered, so it is validate() that has to refuse them.
        // "-5e3" would be -5000, inside the range, and fails for its notation; "1.255" fails for
        // its third decimal and "200000" for its size.
        QCOMPARE(number->text(), typed);
        // A fresh object for each typed text, so the count of 1 covers this refusal alone.
        MessageBoxAnswer refusal(QMessageBox::Ok);
        QVERIFY(!block.validate());
        QCOMPARE(refusal.count, 1);
        QVERIFY2(refusal.texts.first().startsWith(QStringLiteral("Weight: enter a number from -100000 to 100000")),
                 qPrintable(refusal.texts.first()));
    }

    // Cleared, the values come back and one is needed again.
    number->selectAll();
    // Backspace on the selected text empties the field in one key.
    QTest::keyClick(number, Qt::Key_Backspace);
    QVERIFY(weight->comboValue()->isEnabled());
    // An emptied field gives an invalid variant and not 0, since 0 would be a number the merchant
    // could have typed.
    QVERIFY(!weight->document().customValue(Props::TYPE_NUMERIC_VALUE).isValid());
    MessageBoxAnswer boxes(QMessageBox::Ok);
    QVERIFY(!block.validate());
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("Undefined caracteristic value !")});

    // Colours show their caption with a colour square; no typed value for them.
    CaracteristicLineWidget* colour = addLine(block, QStringLiteral("Colour"));
    // Blue was stored second and so has position 0, which makes it the preselected value.
    QCOMPARE(colour->comboValue()->currentText(), QStringLiteral("Blue"));
    QVERIFY(!colour->comboValue()->itemIcon(1).isNull());
    QVERIFY(colour->customValueEdit()->numericEdit()->isHidden());
    QVERIFY(colour->customValueEdit()->textEdit()->isHidden());

    // A characteristic without values: no value combo, its own text.
    CaracteristicLineWidget* engraving = addLine(block, QStringLiteral("Engraving"));
    QVERIFY(engraving->comboValue()->isHidden());
    QVERIFY(!engraving->customValueEdit()->textEdit()->isHidden());
    QTest::keyClicks(engraving->customValueEdit()->textEdit(), QStringLiteral("For Anna"));
    QCOMPARE(engraving->document().customValue(Props::TYPE_CUSTOM_TEXT_VALUE), QVariant(QStringLiteral("For Anna")));
}

// Checks that the block numbers the lines as shown and links them to the product, after loading,
// after a move and, for the line count, after a removal.
void TestProductCaracteristics::linePositions()
{
    seed();
    DocumentProduct product(db(), lang());
    // The product needs an id before the block can write it into the rows, which is compared
    // below.
    QVERIFY(product.saveAndMarkAsUpdated());
    CaracteristicsProductWidget block;
    block.initDocument(&product);
    block.show();
    QList<Document> rows{row(QStringLiteral("Material"), QStringLiteral("Linen"), QVariant()),
                         row(QStringLiteral("Weight"), QStringLiteral("5"), QVariant()),
                         row(QStringLiteral("Colour"), QStringLiteral("Red"), QVariant())};
    QCOMPARE(block.retrieveDocuments(rows), 3);

    // The list starts with one empty document. A size of 3 afterwards shows that saveDocuments
    // replaces the content instead of appending to it.
    QList<Document> saved{Document()};
    block.saveDocuments(saved);
    QCOMPARE(saved.size(), 3);
    const QStringList order{QStringLiteral("Material"), QStringLiteral("Weight"), QStringLiteral("Colour")};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(saved.at(i).position(), i);
        QCOMPARE(saved.at(i).getIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC), mCaracts.value(order.at(i)));
        QCOMPARE(saved.at(i).getIdToForeignKey(MarketDatabaseModel::DOCUMENT_PRODUCT), product.sqlId());
    }

    // The merchant moves the first line down: the order and positions follow.
    QSignalSpy modified(&block, &CaracteristicsProductWidget::modified);
    // The click lands on the line itself, 3 pixels in from its right edge and 3 from its top, and
    // selects it for the keys that follow.
    merchantClick(block.lines().at(0), Qt::LeftButton, Qt::NoModifier, QPoint(block.lines().at(0)->width() - 3, 3));
    QTest::keyClick(block.view(), Qt::Key_Down, Qt::ControlModifier);
    // One move counts as one change: Material, Weight, Colour becomes Weight, Material, Colour.
    QCOMPARE(modified.count(), 1);
    block.saveDocuments(saved);
    QCOMPARE(saved.at(0).getIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC), mCaracts.value(QStringLiteral("Weight")));
    QCOMPARE(saved.at(1).getIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC), mCaracts.value(QStringLiteral("Material")));
    QCOMPARE(saved.at(1).position(), 1);

    // Removing the selected line, confirmed.
    MessageBoxAnswer yes(QMessageBox::Yes);
    // The moved line is still selected, so Delete needs no new click.
    QTest::keyClick(block.view(), Qt::Key_Delete);
    QCOMPARE(yes.count, 1);
    QCOMPARE(block.lines().size(), 2);
    // The spy counts from before the move: one signal for the move and one for the removal.
    QCOMPARE(modified.count(), 2);
}

// A general page saved for a product that has no id (its own save did not happen) writes no
// characteristic row, whichever of its steps stops first.
void TestProductCaracteristics::noOrphanRowsWithoutProductId()
{
    seed();
    // The whole table is counted because a product without an id offers nothing to search its rows
    // by.
    const qlonglong before = storedRowCount();
    QVERIFY(before >= 0);
    // This document is never saved before the tab, which leaves it without an id.
    DocumentProduct product(db(), lang());
    TabGeneralWidget tab(nullptr, &product);
    tab.retrieveProperties();
    QVERIFY(showOnScreen(&tab));
    CaracteristicLineWidget* line = addLine(*tab.caracteristicsWidget(), QStringLiteral("Material"));
    QVERIFY(line);
    // Choosing Material preselects its first value, so the line is complete and validation is not
    // what keeps the row from being written.
    QVERIFY(tab.validate());
    tab.saveProperties();
    QCOMPARE(storedRowCount(), before);
}

// Characteristics made through the documents, set on a product in the editor (a typed number,
// a chosen colour, a text value), saved, reopened and found.
void TestProductCaracteristics::editorSavesAndReopens()
{
    seed();
    // Covers the whole test. The list of texts must still be empty at the end, so neither saving
    // nor reopening may show a message.
    MessageBoxAnswer boxes(QMessageBox::Ok);
    DocumentProduct product(db(), lang());
    {
        // The inner scope destroys this editor before the product is opened again, while the
        // product document outlives it.
        FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        auto* general = frame.findChild<TabGeneralWidget*>();
        QVERIFY(general);
        frame.tabWidget()->setCurrentWidget(general);
        QTest::keyClicks(frame.findChild<QLineEdit*>(QStringLiteral("edit_product_name")), QStringLiteral("Linen shirt"));
        CaracteristicsProductWidget* block = general->caracteristicsWidget();

        CaracteristicLineWidget* weight = addLine(*block, QStringLiteral("Weight"));
        QVERIFY(weight);
        // Typed with a comma, the number must be read as 2.75: the database check and the reopened
        // field both expect that.
        QTest::keyClicks(weight->customValueEdit()->numericEdit(), QStringLiteral("2,75"));
        CaracteristicLineWidget* colour = addLine(*block, QStringLiteral("Colour"));
        QVERIFY(colour);
        // Blue is preselected, so picking Red shows that the merchant's choice is saved and not
        // the default.
        chooseByKeyboard(colour->comboValue(), QStringLiteral("Red"));
        CaracteristicLineWidget* material = addLine(*block, QStringLiteral("Material"));
        QVERIFY(material);
        chooseByKeyboard(material->comboValue(), QStringLiteral("Linen"));

        QVERIFY(frame.buttonSave()->isEnabled());
        merchantClick(frame.buttonSave(), Qt::LeftButton);
        QCOMPARE(boxes.texts, QStringList());
        QVERIFY(product.sqlId() > 0);
        // The button going from enabled to disabled shows that the editor considers its changes
        // saved.
        QVERIFY(!frame.buttonSave()->isEnabled());
    }

    // In the database: three rows of this product, in line order.
    const QList<Document> stored = storedRows(product);
    QCOMPARE(stored.size(), 3);
    QCOMPARE(stored.at(0).getIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC), mCaracts.value(QStringLiteral("Weight")));
    // The typed number is in its own column, so this row refers to no value.
    QCOMPARE(stored.at(0).getIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC_VALUE), -1LL);
    QCOMPARE(stored.at(0).value(TableRelationProductCaracteristic::F_PROP_CUSTOM_NUM_VALUE).toDouble(), 2.75);
    QCOMPARE(stored.at(1).getIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC_VALUE),
             mValues.value(QStringLiteral("Colour/Red")));
    QCOMPARE(stored.at(2).getIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC_VALUE),
             mValues.value(QStringLiteral("Material/Linen")));
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(stored.at(i).position(), i);
        QCOMPARE(stored.at(i).getIdToForeignKey(MarketDatabaseModel::DOCUMENT_PRODUCT), product.sqlId());
    }

    // Reopened: the lines show what was set, and nothing counts as changed.
    DocumentProduct reopened(db(), lang());
    // A second document is loaded by id, so what the new editor shows comes from the database and
    // not from the first document's memory.
    QVERIFY(reopened.load(product.sqlId()));
    FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &reopened);
    frame.show();
    CaracteristicsProductWidget* block = frame.findChild<TabGeneralWidget*>()->caracteristicsWidget();
    const QList<CaracteristicLineWidget*> lines = block->lines();
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0)->comboCaracteristic()->currentText(), QStringLiteral("Weight"));
    QCOMPARE(lines.at(0)->customValueEdit()->numericEdit()->text(), QStringLiteral("2.75"));
    QVERIFY(!lines.at(0)->comboValue()->isEnabled());
    QCOMPARE(lines.at(1)->comboCaracteristic()->currentText(), QStringLiteral("Colour"));
    QCOMPARE(lines.at(1)->comboValue()->currentText(), QStringLiteral("Red"));
    QCOMPARE(lines.at(2)->comboValue()->currentText(), QStringLiteral("Linen"));
    // Filling the lines from stored rows must not mark the form as changed, although the same
    // widgets report changes made by the merchant.
    QVERIFY(!frame.form()->isModified());
    QCOMPARE(boxes.texts, QStringList());
}

// Lines added or changed and not saved yet stay through a change of the editing language made
// with the editor's language buttons, and the save after it writes them.
void TestProductCaracteristics::languageSwitchKeepsUnsavedLines()
{
    seed();
    // Remembered before the switch so that the current language can be put back at the end.
    const long long french = lang();
    LangRecord english(db());
    english.setLangCode(QStringLiteral("en-us"));
    QVERIFY(english.saveAndMarkAsUpdated());
    // The new language is stored first and the list reloaded after it, before the editor and its
    // language buttons are created.
    ProjectShop::instance()->loadLangObjects();

    DocumentProduct product(db(), french);
    product.setValue(FormProduct::F_LOC_NAME, QStringLiteral("Apron"));
    QVERIFY(product.saveAndMarkAsUpdated());
    DocumentProductCaracteristic stored = row(QStringLiteral("Material"), QStringLiteral("Cotton"), QVariant());
    // row() sets no product key, so this row is tied to the product by hand before it is saved.
    stored.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_PRODUCT, product.sqlId());
    QVERIFY(stored.saveAndMarkAsUpdated());

    MessageBoxAnswer boxes(QMessageBox::Ok);
    {
        FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        auto* general = frame.findChild<TabGeneralWidget*>();
        frame.tabWidget()->setCurrentWidget(general);
        CaracteristicsProductWidget* block = general->caracteristicsWidget();
        QCOMPARE(block->lines().size(), 1);
        // Two kinds of unsaved work are set up: a stored line changed from Cotton to Linen, and
        // below it a new line.
        chooseByKeyboard(block->lines().first()->comboValue(), QStringLiteral("Linen"));
        CaracteristicLineWidget* colour = addLine(*block, QStringLiteral("Colour"));
        QVERIFY(colour);
        chooseByKeyboard(colour->comboValue(), QStringLiteral("Red"));

        frame.onFrameRaise();
        Button* englishButton = nullptr;
        for (Button* button : frame.toolbar()->langButtons()) {
            if (button->property("idlang").toLongLong() == english.idlang())
                englishButton = button;
        }
        // The pointer stays null when no button carries the new language's id; testing it first
        // avoids using it.
        QVERIFY(englishButton && englishButton->isVisible());
        merchantClick(englishButton, Qt::LeftButton);
        QCOMPARE(lang(), english.idlang());

        // The lines are fetched again because the switch may have rebuilt them; the earlier line
        // pointers are not used from here on.
        const QList<CaracteristicLineWidget*> lines = block->lines();
        QCOMPARE(lines.size(), 2);
        // Values are compared by id because their captions depend on the editing language.
        QCOMPARE(lines.at(0)->document().getIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC_VALUE),
                 mValues.value(QStringLiteral("Material/Linen")));
        QCOMPARE(lines.at(1)->document().getIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC_VALUE),
                 mValues.value(QStringLiteral("Colour/Red")));
        QVERIFY(frame.buttonSave()->isEnabled());
        merchantClick(frame.buttonSave(), Qt::LeftButton);
        QCOMPARE(boxes.texts, QStringList());
    }
    // The current language is global to the process, so the switch would otherwise outlast this
    // test.
    GlobalNexaDBEventDispatcher::setCurrentIdLang(french);

    const QList<Document> rows = storedRows(product);
    QCOMPARE(rows.size(), 2);
    // The same row id shows that the changed line updated its stored row instead of replacing it
    // with a new one.
    QCOMPARE(rows.at(0).sqlId(), stored.sqlId());
    QCOMPARE(rows.at(0).getIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC_VALUE),
             mValues.value(QStringLiteral("Material/Linen")));
    QCOMPARE(rows.at(1).getIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC_VALUE),
             mValues.value(QStringLiteral("Colour/Red")));
}

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included
// below for its slots to be found.
TM_REGISTER_TEST(TestProductCaracteristics);
#include "tst_product_caracteristics.moc"
