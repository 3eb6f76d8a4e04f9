// The characteristics window on a real two-language shop project, driven by clicks and keys:
// characteristics of each kind and their values land in the database, cancelled dialogs leave
// it as it was, a language switch keeps what was typed, and a number that does not read as one
// is refused. The tile summaries are checked as HTML.
#include "DialogDriving.h"
#include "FreshShop.h"
#include "MessageBoxAnswer.h"
#include "ModalWidgets.h"
#include "TestMain.h"

#include "AttributeCaracteristicProperties.h"
#include "Button.h"
#include "CaractGenericValueWidget.h"
#include "CaracteristiqueValueWidgetItem.h"
#include "CaracteristiqueWidgetItem.h"
#include "ColorPickerButton.h"
#include "DocumentCaracteristic.h"
#include "DocumentCaracteristicValue.h"
#include "EditCaracteristiqueDialog.h"
#include "EditCaracteristiqueValueDialog.h"
#include "GeneralAttributeCaracteristicWidget.h"
#include "AttributeCaracteristicWidget.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LangRecord.h"
#include "LineEdit.h"
#include "LocalSqlDatabase.h"
#include "MarketDatabaseModel.h"
#include "MiniToolbarDialog.h"
#include "NetSqlDatabase.h"
#include "NetSqlTableLocalized.h"
#include "NewCaracteristicDialog.h"
#include "ProjectShop.h"
#include "Table.h"
#include "TableCaracteristicLocalized.h"
#include "TableCommonProductProperty.h"
#include "TableCommonProductPropertyValue.h"
#include "ViewCaracteristiques.h"
#include "WidgetManagementCaracteristiques.h"
#include "MerchantClicks.h"
#include "MerchantTyping.h"
#include "DanglingRows.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

namespace {
using Props = AttributeCaracteristicProperties;

// Rows of the list in the dialog for a new characteristic. They are not the stored types: as the
// tests below check, row 0 is stored as 3, row 1 as 2 and row 3 as 1. Reordering the list in the
// dialog means changing these numbers.
enum KindRow { ROW_TEXT = 0, ROW_NUMERIC = 1, ROW_CUSTOM = 2, ROW_COLOUR = 3 };

// Needs a dialog with a button box that has an Ok button. The button is found by its role, so its
// translated label does not matter.
void clickOk(QDialog* dialog)
{
    merchantClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
}

void clickCancel(QDialog* dialog)
{
    merchantClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel));
}

// Clicks the picker and chooses `color` in the colour dialog it opens.
void pickColor(ColorPickerButton* picker, const QColor& color)
{
    // The handler is set up before the click, because the colour dialog is modal and the click
    // does not return until it is closed. The flag tells whether the dialog failed to come up.
    bool missed = false;
    onNextModal<QColorDialog>(
        [color](QColorDialog* dialog) {
            dialog->setCurrentColor(color);
            dialog->accept();
        },
        &missed);
    merchantClick(picker, Qt::LeftButton);
    QVERIFY(!missed);
}
} // namespace

// All tests share one project with two languages, opened in initTestCase(), and nothing removes
// the characteristics a test creates. Tests therefore either compare the tables before and after a
// step, or look only at the tile they have just added. The helpers follow the selection:
// addCaracteristic() leaves its new tile selected, and editSelected() and addValue() then work on
// that one.
class TestCaracteristicsWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void init();
    // Has to stay the first test. It expects exactly three tiles at its end and the first free
    // default names, which holds only while no other test has added a characteristic.
    void createEachKind();
    void kindIconsDrawnAsGlyphs();
    void cancelLeavesDatabaseUnchanged_data();
    void cancelLeavesDatabaseUnchanged();
    void languageSwitchKeepsTypedText_data();
    void languageSwitchKeepsTypedText();
    void numberThatDoesNotReadIsRefused();
    void valueItHasAlreadyIsRefused_data();
    void valueItHasAlreadyIsRefused();
    void summaryHtml_data();
    void summaryHtml();

private:
    const LocalSqlDatabase* db() const { return ProjectShop::instance()->activeLocalDB(); }
    // Every row of the characteristic tables, as text.
    QStringList caracteristicRows() const;
    QVariant field(const QString& table, long long id, const QString& name) const;
    QString localName(const QString& table, long long id, long long lang) const;
    // Clicks Add and picks the kind of `row`; the new tile is the selected one.
    MainIconItem* addCaracteristic(WidgetManagementCaracteristiques& window, int row);
    // Opens the edit dialog of the selected characteristic and runs `action` in it.
    void editSelected(WidgetManagementCaracteristiques& window, std::function<void(EditCaracteristiqueDialog*)> action);
    // Adds a value to the selected characteristic, running `action` in its dialog.
    void addValue(WidgetManagementCaracteristiques& window, std::function<void(EditCaracteristiqueValueDialog*)> action);

    // Lives as long as the test object, so the project's files are still there when
    // cleanupTestCase() closes it.
    QTemporaryDir mDir;
    long long mFrench = -1;
    long long mEnglish = -1;
};

void TestCaracteristicsWindow::initTestCase()
{
    QVERIFY(openFreshShop(mDir));
    ProjectShop* project = ProjectShop::instance();
    // Taken before the second language is added, while the list holds just the one the project was
    // made with.
    mFrench = project->langIds().first();
    mEnglish = addProjectLanguage(QStringLiteral("en-us"));
    // A negative id would mean that the language was not added. The size check that follows makes
    // sure that it also joined the project's list.
    QVERIFY(mEnglish >= 0);
    QCOMPARE(project->langIds().size(), 2);
}

void TestCaracteristicsWindow::cleanupTestCase()
{
    ProjectShop::instance()->closeProject();
}

// Every test leaves no row pointing at a missing row.
void TestCaracteristicsWindow::cleanup()
{
    verifyNoDanglingRows();
}

void TestCaracteristicsWindow::init()
{
    // The current language is global and a test may leave it on English, as createEachKind() does
    // by its language button. Setting it back before each data row keeps the default names and the
    // typed texts in a known language.
    GlobalNexaDBEventDispatcher::setCurrentIdLang(mFrench);
    // Setting the id is followed by this signal so that whatever listens for the language takes up
    // the change.
    GlobalNexaDBEventDispatcher::instance()->emit_currentLangChange();
}

QStringList TestCaracteristicsWindow::caracteristicRows() const
{
    // A snapshot to compare before and after a step. Anything added, removed or altered in these
    // tables changes at least one text.
    QStringList rows;
    for (const Table* table : db()->base_modele()->tables()) {
        // Chosen by prefix, so feature_value and other tables whose names begin that way are part
        // of the snapshot.
        if (!table->name().startsWith(QStringLiteral("feature")))
            continue;
        QSqlQuery query(db()->database());
        if (!query.exec("SELECT * FROM " + table->sqlName()))
            return {QStringLiteral("query failed on ") + table->name()};
        while (query.next()) {
            QStringList values;
            // Columns are joined in table order. NULL and an empty text both become an empty part,
            // so a change from one to the other would not show.
            for (int column = 0; column < query.record().count(); ++column)
                values << query.value(column).toString();
            rows << table->name() + ": " + values.join('|');
        }
    }
    // The query sets no order, so two reads of the same rows could otherwise differ.
    rows.sort();
    return rows;
}

QVariant TestCaracteristicsWindow::field(const QString& table, long long id, const QString& name) const
{
    // Takes names as the model knows them and turns them into SQL names. Both the table and the
    // field must exist in the model, since neither pointer is tested.
    const Table* main = db()->base_modele()->getTable(table);
    QSqlQuery query(db()->database());
    query.prepare("SELECT " + main->getField(name)->sqlName() + " FROM " + main->sqlName() + " WHERE "
                  + main->fieldId()->sqlName() + " = ?");
    query.addBindValue(id);
    // An absent row or a failed query gives an invalid QVariant, which reads as 0 or as an empty
    // text. The types compared in these tests start at 1, so an absent row cannot pass for one.
    return query.exec() && query.next() ? query.value(0) : QVariant();
}

QString TestCaracteristicsWindow::localName(const QString& table, long long id, long long lang) const
{
    // Localized texts are kept in a companion table, with one row per main id and language, so
    // both ids are needed to find a name.
    const auto* localized = dynamic_cast<const NetSqlTableLocalized*>(
        db()->base_modele()->getTable(NetSqlDatabase::localizedTableName(table)));
    // A visible text instead of an empty one, because empty is already the answer for a language
    // without a row.
    if (!localized)
        return QStringLiteral("<no table>");
    QSqlQuery query(db()->database());
    query.prepare("SELECT " + localized->getField(QStringLiteral("loc_name"))->sqlName() + " FROM "
                  + localized->sqlName() + " WHERE " + localized->fieldMainId()->sqlName() + " = ? AND "
                  + localized->fieldLang()->sqlName() + " = ?");
    query.addBindValue(id);
    query.addBindValue(lang);
    return query.exec() && query.next() ? query.value(0).toString() : QString();
}



MainIconItem* TestCaracteristicsWindow::addCaracteristic(WidgetManagementCaracteristiques& window, int row)
{
    bool missed = false;
    onNextModal<NewCaracteristicDialog>(
        [row](NewCaracteristicDialog* dialog) {
            QListWidget* list = dialog->listWidget();
            // Item rectangles are in viewport coordinates, so the click goes to the viewport and
            // not to the list around it. This single click makes the choice: no button is pressed
            // afterwards.
            merchantClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        },
        &missed);
    merchantClick(visibleButtonNamed(&window, QStringLiteral("Add")), Qt::LeftButton);
    // Callers get nullptr when the dialog did not appear or when the selection is not exactly one
    // tile, and check for it before going on.
    if (missed || window.view()->selectedItems().size() != 1)
        return nullptr;
    return qobject_cast<MainIconItem*>(window.view()->selectedItems().first());
}

void TestCaracteristicsWindow::editSelected(WidgetManagementCaracteristiques& window,
                                            std::function<void(EditCaracteristiqueDialog*)> action)
{
    bool missed = false;
    // The action must close the dialog, with Ok or Cancel, because the click on Edit below returns
    // only then.
    onNextModal<EditCaracteristiqueDialog>(action, &missed);
    merchantClick(visibleButtonNamed(&window, QStringLiteral("Edit")), Qt::LeftButton);
    QVERIFY(!missed);
}

void TestCaracteristicsWindow::addValue(WidgetManagementCaracteristiques& window,
                                        std::function<void(EditCaracteristiqueValueDialog*)> action)
{
    // The child view shows the values of the selected characteristic, so one has to be selected
    // before this is called.
    ChildItemDocView* values = window.view()->childView();
    QVERIFY(values);
    bool missed = false;
    onNextModal<EditCaracteristiqueValueDialog>(action, &missed);
    merchantClick(values->newItemCentralButton(), Qt::LeftButton);
    QVERIFY(!missed);
}

// The kinds of a new characteristic are shown with glyph icons drawn in the row's colour, not as
// filled silhouettes of coloured pictures. The kind chosen is the one created.
void TestCaracteristicsWindow::kindIconsDrawnAsGlyphs()
{
    WidgetManagementCaracteristiques window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QList<double> turnsPerLine;
    bool missed = false;
    onNextModal<NewCaracteristicDialog>(
        [&turnsPerLine](NewCaracteristicDialog* dialog) {
            QListWidget* list = dialog->listWidget();
            const QImage shown = list->viewport()->grab().toImage();
            // The grabbed image is in device pixels while the item rectangles are in logical ones.
            // At a ratio of 2, x = 10 is read at pixel 20.
            const qreal ratio = shown.devicePixelRatio();
            for (int row = 0; row < list->count(); ++row) {
                const QRect item = list->visualItemRect(list->item(row));
                // A box of 70 by 70 that starts 10 to the right of the row's edge and reaches from
                // 34 above its centre to 35 below. It depends on where the list draws its icons,
                // so a change of layout there has to be followed here.
                const QRect icon(item.left() + 10, item.center().y() - 34, 70, 70);
                // The row's background (white, or blue under the mouse) against what the icon draws:
                // along each line of the box, how often it turns from one to the other. A glyph's
                // strokes turn often; a silhouette enters and leaves once.
                const int background = qGray(shown.pixel(QPointF((item.left() + 2) * ratio, (item.top() + 2) * ratio).toPoint()));
                int turns = 0;
                int inkedLines = 0;
                for (int y = icon.top(); y <= icon.bottom(); ++y) {
                    bool previous = false;
                    int lineTurns = 0;
                    for (int x = icon.left(); x <= icon.right(); ++x) {
                        // Ink is a grey level more than 64 away from the background, so faint edge
                        // smoothing is left out: on a white row at 255, a pixel of 190 counts and
                        // one of 191 does not.
                        const bool ink = qAbs(qGray(shown.pixel(QPointF(x * ratio, y * ratio).toPoint())) - background) > 64;
                        // Adds 1 at each change between background and ink. A line through one
                        // solid shape gives 2, in and out, and a line across two separate strokes
                        // gives 4.
                        lineTurns += ink != previous;
                        previous = ink;
                    }
                    turns += lineTurns;
                    // Only lines that meet some ink are counted, so the empty margin above and
                    // below the icon does not pull the average down.
                    inkedLines += lineTurns > 0;
                }
                // An icon with no ink at all gives 0 without dividing by zero, and then fails the
                // check below.
                turnsPerLine << (inkedLines ? double(turns) / inkedLines : 0.0);
            }
            // Choosing a row closes the dialog and lets the click on Add return. It comes after
            // the grab because the list is needed on screen while it is measured.
            merchantClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(ROW_TEXT)).center());
        },
        &missed);
    merchantClick(visibleButtonNamed(&window, QStringLiteral("Add")), Qt::LeftButton);
    QVERIFY(!missed);
    QCOMPARE(turnsPerLine.size(), 4);
    // A shape crossed once per line averages 2. An average above 3 needs many lines that cross two
    // strokes or more.
    for (double turns : qAsConst(turnsPerLine))
        QVERIFY2(turns > 3, qPrintable(QStringLiteral("%1 turns a line").arg(turns)));
    QCOMPARE(window.view()->selectedItems().size(), 1);
    const long long id = qobject_cast<MainIconItem*>(window.view()->selectedItems().first())->document()->sqlId();
    QCOMPARE(field("feature", id, TableCommonProductProperty::F_VAL_PROPERTY_TYPE).toInt(),
             int(AttributeCaracteristicProperties::TYPE_TEXTE_VALUE));
}

void TestCaracteristicsWindow::createEachKind()
{
    WidgetManagementCaracteristiques window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // A numeric characteristic in kilograms, named in both languages, with the value 2.5.
    MainIconItem* weight = addCaracteristic(window, ROW_NUMERIC);
    QVERIFY(weight);
    const long long weightId = weight->document()->sqlId();
    QVERIFY(weightId > 0);
    QCOMPARE(field("feature", weightId, TableCommonProductProperty::F_VAL_PROPERTY_TYPE).toInt(), 2);
    editSelected(window, [this](EditCaracteristiqueDialog* dialog) {
        dialog->nameEdit()->clear();
        QTest::keyClicks(dialog->nameEdit(), QStringLiteral("Poids"));
        // The cast gives null when the page shown is not the numeric one, which would mean that
        // the dialog did not follow the characteristic's type.
        auto* numeric = qobject_cast<CaractNumericPropsWidget*>(dialog->generalWidget()->propertiesWidget()->currentPage());
        QVERIFY(numeric);
        // Custom, distance, volume, then weight, whose default unit is selected.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(numeric->measureCombo(), Qt::Key_Down);
        QCOMPARE(numeric->unitCombo()->currentText(), QStringLiteral("Kg"));
        // Switched before anything is saved, so the French name typed above must be kept by the
        // dialog. The single Ok then has to store both names. The field is not cleared again, so
        // it must come up empty in English.
        clickLanguageButton(dialog, mEnglish);
        QTest::keyClicks(dialog->nameEdit(), QStringLiteral("Weight"));
        clickOk(dialog);
    });
    QCOMPARE(localName(QStringLiteral("feature"), weightId, mFrench), QStringLiteral("Poids"));
    QCOMPARE(localName(QStringLiteral("feature"), weightId, mEnglish), QStringLiteral("Weight"));
    QCOMPARE(field("feature", weightId, TableCommonProductProperty::F_VAL_PROPERTY_GRP_UNITY).toInt(), int(Props::WEIGHT));
    // The stored unit is "kg" although the combo box shows "Kg"; the value's summary uses the
    // stored form.
    QCOMPARE(field("feature", weightId, TableCommonProductProperty::F_VAL_PROPERTY_UNITY).toString(), QStringLiteral("kg"));
    addValue(window, [](EditCaracteristiqueValueDialog* dialog) {
        QVERIFY(dialog->numberEdit());
        dialog->numberEdit()->clear();
        // Typed with a decimal comma, yet stored as the number 2.5 and shown with a point in the
        // summary.
        QTest::keyClicks(dialog->numberEdit(), QStringLiteral("2,5"));
        clickOk(dialog);
    });
    ChildItemDocView* values = window.view()->childView();
    QCOMPARE(values->count(), 1);
    const long long valueId = qobject_cast<DocumentMoveableIconItem*>(values->itemAt(0))->document()->sqlId();
    QVERIFY(valueId > 0);
    QCOMPARE(field("feature_value", valueId, TableCommonProductPropertyValue::F_PROP_NUM_VALUE).toDouble(), 2.5);
    // The tile was created before the value was added, so this also checks that its summary is
    // refreshed.
    QVERIFY(qobject_cast<CaracteristiqueWidgetItem*>(weight)->text().contains(QStringLiteral("<b>2.5 kg</b>")));

    // A colour characteristic with two values, one with a caption.
    MainIconItem* colour = addCaracteristic(window, ROW_COLOUR);
    QVERIFY(colour);
    const long long colourId = colour->document()->sqlId();
    QCOMPARE(field("feature", colourId, TableCommonProductProperty::F_VAL_PROPERTY_TYPE).toInt(), 1);
    addValue(window, [](EditCaracteristiqueValueDialog* dialog) {
        pickColor(dialog->colorPicker(), QColor(Qt::red));
        QTest::keyClicks(dialog->textEdit(), QStringLiteral("Rouge"));
        clickOk(dialog);
    });
    addValue(window, [](EditCaracteristiqueValueDialog* dialog) {
        // No caption is typed here: a colour alone is enough for the value to be accepted.
        pickColor(dialog->colorPicker(), QColor(0, 0, 255));
        clickOk(dialog);
    });
    // Asked for again because the selection has moved from the weight to the new colour
    // characteristic.
    values = window.view()->childView();
    QCOMPARE(values->count(), 2);
    QStringList stored;
    for (int i = 0; i < 2; ++i) {
        const long long id = qobject_cast<DocumentMoveableIconItem*>(values->itemAt(i))->document()->sqlId();
        stored << field("feature_value", id, TableCommonProductPropertyValue::F_PROP_COLOR_VALUE).toString();
    }
    // Colours are stored as lower-case #rrggbb texts, and the values stand in the order in which
    // they were added.
    QCOMPARE(stored, QStringList({QStringLiteral("#ff0000"), QStringLiteral("#0000ff")}));
    QVERIFY(qobject_cast<CaracteristiqueValueWidgetItem*>(values->itemAt(0))->swatchShown());

    // A text characteristic keeps the name it was given.
    MainIconItem* material = addCaracteristic(window, ROW_TEXT);
    QVERIFY(material);
    const long long materialId = material->document()->sqlId();
    QCOMPARE(field("feature", materialId, TableCommonProductProperty::F_VAL_PROPERTY_TYPE).toInt(), 3);
    // Named in the language the window shows (English since the switch above), after the colour
    // characteristic that took the first free name.
    QCOMPARE(localName(QStringLiteral("feature"), colourId, mEnglish), QStringLiteral("New caracteristic"));
    QCOMPARE(localName(QStringLiteral("feature"), materialId, mEnglish), QStringLiteral("New caracteristic 2"));
    QCOMPARE(window.view()->count(), 3);
}

void TestCaracteristicsWindow::cancelLeavesDatabaseUnchanged_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("kind of a new characteristic") << "kind";
    QTest::newRow("first edit of a new value") << "value";
    QTest::newRow("edit of a characteristic") << "caracteristic";
    QTest::newRow("edit of a value") << "value edit";
    // The test compares these words one by one and treats any other as the removal case, so a
    // misspelt word would run that branch.
    QTest::newRow("removal answered No") << "removal";
}

void TestCaracteristicsWindow::cancelLeavesDatabaseUnchanged()
{
    QFETCH(QString, dialog);
    WidgetManagementCaracteristiques window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A numeric kind, so that the value dialog has a number field, which the "value edit" case
    // types into.
    QVERIFY(addCaracteristic(window, ROW_NUMERIC));
    ChildItemDocView* values = window.view()->childView();
    QVERIFY(values);
    // Only this case needs a stored value. The "value" case counts on there being none, as it
    // expects 0 tiles at the end.
    if (dialog == "value edit")
        addValue(window, [](EditCaracteristiqueValueDialog* edit) {
            QTest::keyClicks(edit->numberEdit(), QStringLiteral("7"));
            clickOk(edit);
        });
    // Taken after the setup, so that only what the cancelled dialog does can make a difference.
    const QStringList before = caracteristicRows();
    const int tiles = window.view()->count();
    bool missed = false;
    // Adds a 9 to each line edit of the dialog, so there is a change to throw away before Cancel.
    // It takes a plain QDialog to serve the characteristic and the value dialogs alike.
    const auto typeAndCancel = [](QDialog* edit) {
        for (QLineEdit* line : edit->findChildren<QLineEdit*>())
            QTest::keyClicks(line, QStringLiteral("9"));
        clickCancel(edit);
    };
    if (dialog == "kind") {
        // This dialog is left with a Close button, not Cancel, so it does not use the shared
        // action.
        onNextModal<NewCaracteristicDialog>(
            [](NewCaracteristicDialog* kind) { merchantClick(kind->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close)); },
            &missed);
        merchantClick(visibleButtonNamed(&window, QStringLiteral("Add")), Qt::LeftButton);
        QCOMPARE(window.view()->count(), tiles);
    } else if (dialog == "value") {
        onNextModal<EditCaracteristiqueValueDialog>(typeAndCancel, &missed);
        merchantClick(values->newItemCentralButton(), Qt::LeftButton);
        // No tile may remain for the value that was given up, in addition to the database being
        // unchanged.
        QCOMPARE(values->count(), 0);
    } else if (dialog == "caracteristic") {
        onNextModal<EditCaracteristiqueDialog>(typeAndCancel, &missed);
        merchantClick(visibleButtonNamed(&window, QStringLiteral("Edit")), Qt::LeftButton);
    } else if (dialog == "value edit") {
        values->selectItem(values->itemAt(0));
        onNextModal<EditCaracteristiqueValueDialog>(typeAndCancel, &missed);
        merchantDoubleClick(values->itemAt(0), Qt::LeftButton);
    } else {
        // Set up before the click on Remove, because the question is modal. Exactly one question
        // is expected, and the tile must still be there after No.
        MessageBoxAnswer answer(QMessageBox::No);
        merchantClick(visibleButtonNamed(&window, QStringLiteral("Remove")), Qt::LeftButton);
        QCOMPARE(answer.count, 1);
        QCOMPARE(window.view()->count(), tiles);
    }
    // In the removal case no dialog handler was set up, so this flag is still false and the count
    // of questions above does the checking.
    QVERIFY(!missed);
    QCOMPARE(caracteristicRows(), before);
}

void TestCaracteristicsWindow::languageSwitchKeepsTypedText_data()
{
    QTest::addColumn<int>("kindRow");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("name of a characteristic") << int(ROW_TEXT) << "caracteristic";
    QTest::newRow("text value") << int(ROW_TEXT) << "value";
    QTest::newRow("caption of a colour value") << int(ROW_COLOUR) << "value";
    // The only case whose text does not depend on the language, so it is expected to show 42 in
    // English as well.
    QTest::newRow("number") << int(ROW_NUMERIC) << "value";
}

// Typed in French, switched to English and back before anything is saved: the French text is
// shown again, and the number (the same in every language) is kept across the switch.
void TestCaracteristicsWindow::languageSwitchKeepsTypedText()
{
    QFETCH(int, kindRow);
    QFETCH(QString, dialog);
    WidgetManagementCaracteristiques window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(addCaracteristic(window, kindRow));
    QString shownInEnglish;
    QString shownAfterSwitchBack;
    // Runs inside the modal dialog and only notes what the field showed. The comparisons are made
    // once it is closed, and Cancel keeps the typed text out of the shared project.
    const auto typeAndSwitch = [this, &shownInEnglish, &shownAfterSwitchBack](QLineEdit* line, QDialog* edit) {
        QVERIFY(line);
        line->clear();
        QTest::keyClicks(line, QStringLiteral("42"));
        clickLanguageButton(edit, mEnglish);
        shownInEnglish = line->text();
        clickLanguageButton(edit, mFrench);
        shownAfterSwitchBack = line->text();
        clickCancel(edit);
    };
    if (dialog == "caracteristic") {
        editSelected(window, [&typeAndSwitch](EditCaracteristiqueDialog* edit) { typeAndSwitch(edit->nameEdit(), edit); });
    } else {
        addValue(window, [&typeAndSwitch](EditCaracteristiqueValueDialog* edit) {
            // The value dialog has a number field only for the numeric kind; for the others the
            // pointer is null and the text field is used.
            typeAndSwitch(edit->numberEdit() ? edit->numberEdit() : edit->textEdit(), edit);
        });
    }
    QCOMPARE(shownAfterSwitchBack, QStringLiteral("42"));
    // A text or a caption belongs to one language, so the English field must be empty and not show
    // the French 42.
    QCOMPARE(shownInEnglish, kindRow == ROW_NUMERIC ? QStringLiteral("42") : QString());
}

void TestCaracteristicsWindow::numberThatDoesNotReadIsRefused()
{
    WidgetManagementCaracteristiques window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(addCaracteristic(window, ROW_NUMERIC));
    const QStringList before = caracteristicRows();
    bool stayedOpen = false;
    // Declared before the dialog is opened, so that it can answer the warning that comes up while
    // the value dialog is still waiting.
    MessageBoxAnswer warnings(QMessageBox::Ok);
    addValue(window, [&stayedOpen](EditCaracteristiqueValueDialog* edit) {
        edit->numberEdit()->clear();
        // Starts with digits on purpose: reading only the leading part would give 12, whereas the
        // whole text has to be refused.
        QTest::keyClicks(edit->numberEdit(), QStringLiteral("12abc"));
        clickOk(edit);
        // Noted right after the refused Ok. The Cancel that follows is what lets addValue()
        // return.
        stayedOpen = edit->isVisible();
        clickCancel(edit);
    });
    QVERIFY(stayedOpen);
    QCOMPARE(warnings.count, 1);
    QCOMPARE(caracteristicRows(), before);
    QCOMPARE(window.view()->childView()->count(), 0);
}

void TestCaracteristicsWindow::valueItHasAlreadyIsRefused_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("again");
    QTest::addColumn<QString>("named"); // in the warning
    QTest::addColumn<QString>("other"); // taken after the refusal
    // The warning is searched for an opening quote and the number, with no closing quote, so
    // anything may follow the number. Typed as 12,5, the value must be named as 12.5.
    QTest::newRow("number, typed with a comma") << int(ROW_NUMERIC) << "12.5" << "12,5" << "\"12.5" << "13";
    // 3.000 and 3 are the same number written in two ways, so the comparison has to be made on the
    // number and not on the typed text.
    QTest::newRow("number, written otherwise") << int(ROW_NUMERIC) << "3" << "3.000" << "\"3" << "3.5";
    // Case and surrounding blanks are ignored when comparing. The warning names what was typed
    // without its blanks, "cotton", and not the stored "Cotton".
    QTest::newRow("text, other case and blanks") << int(ROW_TEXT) << "Cotton" << " cotton " << "\"cotton\"" << "Linen";
}

// A value the characteristic has already is refused, named, the dialog staying open with what
// was typed; another value is then taken.
void TestCaracteristicsWindow::valueItHasAlreadyIsRefused()
{
    QFETCH(int, kind);
    QFETCH(QString, first);
    QFETCH(QString, again);
    QFETCH(QString, named);
    QFETCH(QString, other);
    WidgetManagementCaracteristiques window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(addCaracteristic(window, kind));
    // Finds the field to type into for either kind. Inside this test the name hides the member
    // function field().
    const auto field = [](EditCaracteristiqueValueDialog* edit) -> QLineEdit* {
        return edit->numberEdit() ? edit->numberEdit() : edit->textEdit();
    };
    addValue(window, [&](EditCaracteristiqueValueDialog* edit) {
        QVERIFY(merchantTypeInto(field(edit), first, true));
        clickOk(edit);
    });
    QCOMPARE(window.view()->childView()->count(), 1);

    bool stayedOpen = false;
    QString kept;
    MessageBoxAnswer warnings(QMessageBox::Ok);
    addValue(window, [&](EditCaracteristiqueValueDialog* edit) {
        QVERIFY(merchantTypeInto(field(edit), again, true));
        clickOk(edit);
        stayedOpen = edit->isVisible();
        // Read before the other value is typed over it, to show that the refusal left the text as
        // it was, blanks included.
        kept = field(edit)->text();
        QVERIFY(merchantTypeInto(field(edit), other, true));
        clickOk(edit);
    });
    QVERIFY(stayedOpen);
    QCOMPARE(kept, again);
    QCOMPARE(warnings.count, 1);
    QVERIFY2(warnings.texts.first().contains(named), qPrintable(warnings.texts.first()));
    // The first value and the one taken after the refusal; the repeated value must not have added
    // a third.
    QCOMPARE(window.view()->childView()->count(), 2);
}

void TestCaracteristicsWindow::summaryHtml_data()
{
    QTest::addColumn<int>("documentType");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unit");
    // Values as "text|number|colour", in order.
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("html");
    // Expected in place of the name when the name is empty, as in the row with the unnamed
    // characteristic.
    const QString unlabelled = QStringLiteral("<span style='color:rgba(138, 109, 59, 1)'>Unlabelled !</span>");
    const int caract = MarketDatabaseModel::DOCUMENT_CARACTERISTIC;
    const int group = MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP;
    QTest::newRow("text with two values")
        << caract << 3 << "Material" << "" << QStringList{"cotton||", "linen||"}
        << "<b>Material</b><br><i>Text values</i><UL TYPE='circle'><li><b>cotton</b></li><li><b>linen</b></li></UL>";
    // The second value has a caption but no colour: its entry must come without the coloured box,
    // not with an empty one.
    QTest::newRow("colour with a caption, and one without a colour")
        << caract << 1 << "Colour" << "" << QStringList{"Red||#ff0000", "Plain||"}
        << "<b>Colour</b><br><i>Texture values</i><UL TYPE='circle'><li><span style='background-color:#ff0000;' "
           ">&nbsp;&nbsp;&nbsp;&nbsp;</span><i>Red</i></li><li><i>Plain</i></li></UL>";
    QTest::newRow("numeric with a unit and an unnamed characteristic")
        << caract << 2 << "" << "kg" << QStringList{"|2.5|"}
        << unlabelled + "<br><i>Numeric values</i><UL TYPE='circle'><li><b>2.5 kg</b></li></UL>";
    // A value is passed in to show that this type ignores it: the summary has neither a list nor
    // the value's text.
    QTest::newRow("custom text") << caract << 4 << "Engraving" << "" << QStringList{"ignored||"}
                                 << "<b>Engraving</b><br><br><i>Personalized values</i>";
    QTest::newRow("characteristic without values") << caract << 3 << "Size" << "" << QStringList()
                                                   << "<b>Size</b><br><i>Text values</i><UL TYPE='circle'><li>No "
                                                      "caracteristics !</li></UL>";
    QTest::newRow("attribute group without attributes")
        << group << 3 << "Size" << "" << QStringList() << "<b>Size</b><br><i>Text values</i><UL TYPE='circle'><li>No Attributes !</li></UL>";
    // Names and values are put into HTML, so <, > and & typed by the user have to be escaped in
    // both places.
    QTest::newRow("markup in a name is shown as text")
        << caract << 3 << "<i>A&B</i>" << "" << QStringList{"x<y||"}
        << "<b>&lt;i&gt;A&amp;B&lt;/i&gt;</b><br><i>Text values</i><UL TYPE='circle'><li><b>x&lt;y</b></li></UL>";
    // With no unit the number stands alone, without a trailing blank, and 3.0 is written as 3.
    QTest::newRow("numeric without a unit")
        << caract << 2 << "Length" << "" << QStringList{"|3|"}
        << "<b>Length</b><br><i>Numeric values</i><UL TYPE='circle'><li><b>3</b></li></UL>";
}

void TestCaracteristicsWindow::summaryHtml()
{
    QFETCH(int, documentType);
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(QString, unit);
    QFETCH(QStringList, values);
    QFETCH(QString, html);
    // A characteristic has values and an attribute group has attributes, so the documents in the
    // list need the type that goes with the owner.
    const int valueType = documentType == MarketDatabaseModel::DOCUMENT_CARACTERISTIC
                              ? MarketDatabaseModel::DOCUMENT_CARACTERISTIC_VALUE
                              : MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE;
    // Built in memory and never saved, so these rows add nothing to the shared project.
    Document owner(db(), documentType, mFrench);
    owner.setValue(TableCommonProductProperty::F_VAL_PROPERTY_TYPE, type);
    owner.setValue(TableCaracteristicLocalized::FIELD_LOCAL_NAME, name);
    owner.setValue(TableCommonProductProperty::F_VAL_PROPERTY_UNITY, unit);
    QList<Document> documents;
    for (const QString& value : qAsConst(values)) {
        // Empty parts are kept by the split, so "cotton||" gives "cotton", "" and "". A value in
        // the data needs both bars, or reading the parts below would go past the end.
        const QStringList parts = value.split('|');
        Document document(db(), valueType, mFrench);
        document.setValue(QStringLiteral("loc_name"), parts.at(0));
        // The number is left unset when none is given, instead of being stored as 0.
        if (!parts.at(1).isEmpty())
            document.setValue(TableCommonProductPropertyValue::F_PROP_NUM_VALUE, parts.at(1).toDouble());
        document.setValue(TableCommonProductPropertyValue::F_PROP_COLOR_VALUE, parts.at(2));
        documents << document;
    }
    QCOMPARE(CaracteristiqueWidgetItem::summary(&owner, documents), html);
}

TM_REGISTER_TEST(TestCaracteristicsWindow);
#include "tst_caracteristics_window.moc"
