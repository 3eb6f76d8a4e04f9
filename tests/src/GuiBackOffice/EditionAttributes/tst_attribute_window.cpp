// The attribute window on a real two-language shop project, driven by clicks: a new group and
// its first attribute land in the database in both languages, edits are written, and every
// cancelled dialog leaves the database as it was.
#include "ModalWidgets.h"
#include "DialogDriving.h"
#include "FreshShop.h"
#include "TestMain.h"

#include "Button.h"
#include "LineEdit.h"
#include "CaracteristiqueWidgetItem.h"
#include "ColorPickerButton.h"
#include "ChildItemDocView.h"
#include "EditCaracteristiqueDialog.h"
#include "EditCaracteristiqueValueDialog.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LangRecord.h"
#include "LocalSqlDatabase.h"
#include "MarketDatabaseModel.h"
#include "MessageBoxAnswer.h"
#include "MiniToolbarDialog.h"
#include "NewCaracteristicDialog.h"
#include "ProjectShop.h"
#include "NetSqlDatabase.h"
#include "NetSqlTableLocalized.h"
#include "Table.h"
#include "ViewGroupAttributes.h"
#include "WidgetManagementAttributes.h"
#include "MerchantClicks.h"
#include "DanglingRows.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

// The tests share one project, and some groups they add stay in it, so each test adds its own
// group and checks by id or against a snapshot rather than by totals. Dialogs are handled by
// callbacks set up before the click that opens them, because that click returns only after the
// modal dialog has closed.
class TestAttributeWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void init();
    void addGroupAndFirstAttribute();
    void editGroupName();
    void removeGroupWithItsAttributes();
    void valueOfEachKind_data();
    void valueOfEachKind();
    void cancelLeavesDatabaseUnchanged_data();
    void cancelLeavesDatabaseUnchanged();

private:
    // Looked up on each call, because the project is opened only in initTestCase.
    const LocalSqlDatabase* db() const { return ProjectShop::instance()->activeLocalDB(); }
    // Every row of the attribute tables, as text.
    QStringList attributeRows() const;
    // The first column of the first row, or an invalid QVariant when the query fails or finds
    // nothing.
    QVariant scalar(const QString& sql) const;
    // A localized name ("loc_name") of a row of `table`'s localized companion.
    QString localName(const QString& table, long long id, long long lang) const;
    int rowCount(const QString& table, long long id) const;
    // Clicks the window's Add button and picks the kind of that row (text first) in the dialog
    // it opens.
    void addTextGroup(WidgetManagementAttributes& window, int kindRow = 0);
    // Adds an attribute to the selected group, typing `text` and confirming.
    static void addAttribute(ChildItemDocView* attributes, const QString& text);

    // Holds the project's files for the whole run; cleanupTestCase closes the project before this
    // member deletes the folder.
    QTemporaryDir mDir;
    long long mFrench = -1;
    long long mEnglish = -1;
};

void TestAttributeWindow::initTestCase()
{
    QVERIFY(openFreshShop(mDir));
    ProjectShop* project = ProjectShop::instance();
    // openFreshShop has also made this language the current one, so new groups are named in it.
    mFrench = project->langIds().first();
    // The helper reloads the project's languages after saving, which is why langIds() counts two
    // just below.
    mEnglish = addProjectLanguage(QStringLiteral("en-us"));
    QVERIFY(mEnglish >= 0);
    QCOMPARE(project->langIds().size(), 2);
}

void TestAttributeWindow::cleanupTestCase()
{
    ProjectShop::instance()->closeProject();
}

// Every test leaves no row pointing at a missing row.
void TestAttributeWindow::cleanup()
{
    verifyNoDanglingRows();
}

// Runs before every test and every data row. Tests click language buttons, which change a global
// setting, so French is set again here and announced to whoever listens for the change.
void TestAttributeWindow::init()
{
    GlobalNexaDBEventDispatcher::setCurrentIdLang(mFrench);
    GlobalNexaDBEventDispatcher::instance()->emit_currentLangChange();
}

QVariant TestAttributeWindow::scalar(const QString& sql) const
{
    QSqlQuery query(db()->database());
    // An invalid QVariant converts to 0, so rowCount reads 0 both for no match and for a query
    // that failed.
    return query.exec(sql) && query.next() ? query.value(0) : QVariant();
}

// A snapshot of the database for before-and-after comparisons. Tables are picked from the model by
// the prefix of their name, so a new table whose name starts with "attribute" is covered without a
// change here.
QStringList TestAttributeWindow::attributeRows() const
{
    QStringList rows;
    for (const Table* table : db()->base_modele()->tables()) {
        if (!table->name().startsWith(QStringLiteral("attribute")))
            continue;
        QSqlQuery query(db()->database());
        // A failed query gives a list with a single line naming the table, which then shows up in
        // the output of a failed comparison.
        if (!query.exec("SELECT * FROM " + table->sqlName()))
            return {QStringLiteral("query failed on ") + table->name()};
        while (query.next()) {
            QStringList values;
            for (int column = 0; column < query.record().count(); ++column)
                values << query.value(column).toString();
            // A row becomes its table's name and its values joined by bars, such as "attribute:
            // 4|2|Vert" for three columns holding 4, 2 and Vert. A null column reads as empty
            // text.
            rows << table->name() + ": " + values.join('|');
        }
    }
    // The SELECT has no ORDER BY, so the rows are sorted to keep two snapshots of the same data
    // equal whatever order the database returns.
    rows.sort();
    return rows;
}

QString TestAttributeWindow::localName(const QString& table, long long id, long long lang) const
{
    // The cast gives null both for a table missing from the model and for one that isn't
    // localized. Either case returns "<no table>", which can be told apart from the null string
    // returned when no row matches.
    const auto* localized = dynamic_cast<const NetSqlTableLocalized*>(
        db()->base_modele()->getTable(NetSqlDatabase::localizedTableName(table)));
    if (!localized)
        return QStringLiteral("<no table>");
    QSqlQuery query(db()->database());
    // Table and column names can't be bound as parameters, so they come from the model; the id and
    // the language are bound.
    query.prepare("SELECT " + localized->getField(QStringLiteral("loc_name"))->sqlName() + " FROM "
                  + localized->sqlName() + " WHERE " + localized->fieldMainId()->sqlName() + " = ? AND "
                  + localized->fieldLang()->sqlName() + " = ?");
    query.addBindValue(id);
    query.addBindValue(lang);
    return query.exec() && query.next() ? query.value(0).toString() : QString();
}

int TestAttributeWindow::rowCount(const QString& table, long long id) const
{
    const Table* main = db()->base_modele()->getTable(table);
    return scalar("SELECT COUNT(*) FROM " + main->sqlName() + " WHERE " + main->fieldId()->sqlName() + " = "
                  + QString::number(id))
        .toInt();
}



// The new group ends up selected in the window, and the callers rely on that. Row 0 of the list
// gives "feature_val_type" 3 (text), row 1 gives 2 (number) and row 2 gives 1 (colour).
void TestAttributeWindow::addTextGroup(WidgetManagementAttributes& window, int kindRow)
{
    bool missed = false;
    onNextModal<NewCaracteristicDialog>(
        [kindRow](NewCaracteristicDialog* dialog) {
            QListWidget* list = dialog->listWidget();
            QListWidgetItem* text = list->item(kindRow);
            // visualItemRect is in viewport coordinates, so the click goes to the viewport and not
            // to the list itself. No button is pressed afterwards: the click on the row makes the
            // choice.
            merchantClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(text).center());
        },
        &missed);
    QPushButton* add = visibleButtonNamed(&window, QStringLiteral("Add"));
    QVERIFY(add);
    merchantClick(add, Qt::LeftButton);
    QVERIFY(!missed);
}

// Works on the group whose child view is passed in. It serves text groups only, since it types
// into textEdit().
void TestAttributeWindow::addAttribute(ChildItemDocView* attributes, const QString& text)
{
    bool missed = false;
    onNextModal<EditCaracteristiqueValueDialog>(
        [text](EditCaracteristiqueValueDialog* edit) {
            // `text` is captured by value, so the callback doesn't depend on the caller's string.
            QTest::keyClicks(edit->textEdit(), text);
            merchantClick(edit->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
        },
        &missed);
    merchantClick(attributes->newItemCentralButton(), Qt::LeftButton);
    QVERIFY(!missed);
}

void TestAttributeWindow::addGroupAndFirstAttribute()
{
    // Taken before the window exists, so the later inequality shows that adding the group wrote
    // rows.
    const QStringList rowsBefore = attributeRows();
    WidgetManagementAttributes window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    addTextGroup(window);

    // Stored at once, named in the edition language, of the kind chosen, selected.
    ViewGroupAttributes* view = window.groupView();
    QCOMPARE(view->selectedItems().size(), 1);
    auto* group = qobject_cast<MainIconItem*>(view->selectedItems().first());
    const long long groupId = group->document()->sqlId();
    // A positive id means the document has a row in the database; rowCount then confirms it by
    // query.
    QVERIFY(groupId > 0);
    QCOMPARE(rowCount(QStringLiteral("attribute_group"), groupId), 1);
    QVERIFY(attributeRows() != rowsBefore);
    QCOMPARE(localName(QStringLiteral("attribute_group"), groupId, mFrench), QStringLiteral("New group"));
    // 3 is the type of the first row in the kind dialog, the default of addTextGroup. The LL
    // suffix matches the type of intValue, because QCOMPARE needs both sides alike.
    QCOMPARE(group->document()->intValue(QStringLiteral("feature_val_type")), 3LL);

    // The first attribute, typed in both languages with a switch in the middle.
    ChildItemDocView* attributes = view->childView();
    QVERIFY(attributes);
    bool missed = false;
    // Declared outside the callback, since the dialog may be gone by the time the click returns
    // and its field can no longer be read.
    QString shownAfterSwitchBack;
    onNextModal<EditCaracteristiqueValueDialog>(
        [this, &shownAfterSwitchBack](EditCaracteristiqueValueDialog* dialog) {
            QTest::keyClicks(dialog->textEdit(), QStringLiteral("Rouge"));
            clickLanguageButton(dialog, mEnglish);
            // English has no text yet, so the field must be empty; "Rouge" left in it would turn
            // the English name into a mix of both.
            QVERIFY(dialog->textEdit()->text().isEmpty());
            QTest::keyClicks(dialog->textEdit(), QStringLiteral("Red"));
            clickLanguageButton(dialog, mFrench);
            shownAfterSwitchBack = dialog->textEdit()->text();
            // A single Ok must store both languages, the one on screen and the one switched away
            // from.
            merchantClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
        },
        &missed);
    merchantClick(attributes->newItemCentralButton(), Qt::LeftButton);
    QVERIFY(!missed);
    QCOMPARE(shownAfterSwitchBack, QStringLiteral("Rouge"));

    QCOMPARE(attributes->count(), 1);
    const long long attributeId = qobject_cast<DocumentMoveableIconItem*>(attributes->itemAt(0))->document()->sqlId();
    QVERIFY(attributeId > 0);
    QCOMPARE(rowCount(QStringLiteral("attribute"), attributeId), 1);
    QCOMPARE(localName(QStringLiteral("attribute"), attributeId, mFrench), QStringLiteral("Rouge"));
    QCOMPARE(localName(QStringLiteral("attribute"), attributeId, mEnglish), QStringLiteral("Red"));
    // The group's own tile lists its attributes, so it must have been refreshed as well.
    QVERIFY(qobject_cast<CaracteristiqueWidgetItem*>(group)->text().contains(QStringLiteral("Rouge")));

    // The add button beside the new tile is clear of it, its text whole, and adds the next one.
    QPushButton* addButton = attributes->newItemCentralButton();
    QVERIFY2(!attributes->itemAt(0)->geometry().intersects(addButton->geometry()),
             qPrintable(QStringLiteral("tile %1 px wide, button from x %2")
                            .arg(attributes->itemAt(0)->width())
                            .arg(addButton->x())));
    QVERIFY(addButton->width() >= addButton->sizeHint().width());
    addAttribute(attributes, QStringLiteral("Vert"));
    QCOMPARE(attributes->count(), 2);
    // The same button is compared with the second tile, so it must have moved along when "Vert"
    // was added.
    QVERIFY(!attributes->itemAt(1)->geometry().intersects(addButton->geometry()));
    const long long greenId = qobject_cast<DocumentMoveableIconItem*>(attributes->itemAt(1))->document()->sqlId();
    QCOMPARE(localName(QStringLiteral("attribute"), greenId, mFrench), QStringLiteral("Vert"));
}

void TestAttributeWindow::editGroupName()
{
    WidgetManagementAttributes window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    addTextGroup(window);
    auto* group = qobject_cast<MainIconItem*>(window.groupView()->selectedItems().first());
    const long long groupId = group->document()->sqlId();

    bool missed = false;
    QString shownAfterSwitchBack;
    onNextModal<EditCaracteristiqueDialog>(
        [this, &shownAfterSwitchBack](EditCaracteristiqueDialog* dialog) {
            // The field opens with the name given on creation, "New group", which would otherwise
            // mix with "Taille". The English field isn't cleared: any text already there would
            // make the check for "Size" fail.
            dialog->nameEdit()->clear();
            QTest::keyClicks(dialog->nameEdit(), QStringLiteral("Taille"));
            clickLanguageButton(dialog, mEnglish);
            QTest::keyClicks(dialog->nameEdit(), QStringLiteral("Size"));
            clickLanguageButton(dialog, mFrench);
            shownAfterSwitchBack = dialog->nameEdit()->text();
            merchantClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
        },
        &missed);
    // Edit acts on the selected group, which is the one just added.
    merchantClick(visibleButtonNamed(&window, QStringLiteral("Edit")), Qt::LeftButton);
    QVERIFY(!missed);
    QCOMPARE(shownAfterSwitchBack, QStringLiteral("Taille"));
    QCOMPARE(localName(QStringLiteral("attribute_group"), groupId, mFrench), QStringLiteral("Taille"));
    QCOMPARE(localName(QStringLiteral("attribute_group"), groupId, mEnglish), QStringLiteral("Size"));
    QVERIFY(qobject_cast<CaracteristiqueWidgetItem*>(group)->text().contains(QStringLiteral("Taille")));
}

void TestAttributeWindow::removeGroupWithItsAttributes()
{
    WidgetManagementAttributes window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Taken before the group is added, so that equality after the removal proves the group, its
    // attribute and their names are all gone, with no other attribute row touched.
    const QStringList before = attributeRows();
    addTextGroup(window);
    addAttribute(window.groupView()->childView(), QStringLiteral("Vert"));
    QVERIFY(attributeRows() != before);

    // Created before the click, because the question is asked and answered while the click is
    // still running.
    MessageBoxAnswer answer(QMessageBox::Yes);
    merchantClick(visibleButtonNamed(&window, QStringLiteral("Remove")), Qt::LeftButton);
    // Exactly one question must be asked for the group and its attribute together.
    QCOMPARE(answer.count, 1);
    QCOMPARE(attributeRows(), before);
    // With the group gone, no attribute view may remain open for it.
    QVERIFY(!window.groupView()->childView());
}

// kindRow is the row clicked in the kind dialog, and type is the number the group must then store.
// `field` is the column's name in the model, from which the SQL name is looked up.
void TestAttributeWindow::valueOfEachKind_data()
{
    QTest::addColumn<int>("kindRow");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("stored");
    // The text "1,5" has to reach the database as the number 1.5, not as text or as 15.
    QTest::newRow("number with a decimal comma") << 1 << 2 << "1,5" << "num_value" << QVariant(1.5);
    // QColor turns the name "red" into full red, and the column holds it as "#ff0000".
    QTest::newRow("colour by name") << 2 << 1 << "red" << "color_value" << QVariant("#ff0000");
}

void TestAttributeWindow::valueOfEachKind()
{
    QFETCH(int, kindRow);
    QFETCH(int, type);
    QFETCH(QString, typed);
    QFETCH(QString, field);
    QFETCH(QVariant, stored);
    WidgetManagementAttributes window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    addTextGroup(window, kindRow);
    auto* group = qobject_cast<MainIconItem*>(window.groupView()->selectedItems().first());
    QCOMPARE(group->document()->intValue(QStringLiteral("feature_val_type")), (long long)type);
    ChildItemDocView* attributes = window.groupView()->childView();
    bool missed = false;
    onNextModal<EditCaracteristiqueValueDialog>(
        [typed](EditCaracteristiqueValueDialog* edit) {
            // numberEdit() is null when the dialog doesn't edit a number, and that decides which
            // branch runs.
            if (LineEdit* line = edit->numberEdit()) {
                line->clear();
                QTest::keyClicks(line, typed);
            } else {
                QVERIFY(edit->colorPicker());
                bool colourMissed = false;
                // A second callback is set up while the first is still running: the colour dialog
                // opens on top of the value dialog and must close before Ok is clicked there.
                onNextModal<QColorDialog>(
                    [typed](QColorDialog* colours) {
                        // The colour is set and accepted by code, so the test doesn't depend on
                        // the layout of the colour dialog.
                        colours->setCurrentColor(QColor(typed));
                        colours->accept();
                    },
                    &colourMissed);
                merchantClick(edit->colorPicker(), Qt::LeftButton);
                QVERIFY(!colourMissed);
            }
            merchantClick(edit->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
        },
        &missed);
    merchantClick(attributes->newItemCentralButton(), Qt::LeftButton);
    QVERIFY(!missed);
    QCOMPARE(attributes->count(), 1);
    const Table* table = db()->base_modele()->getTable(QStringLiteral("attribute"));
    const long long id = qobject_cast<DocumentMoveableIconItem*>(attributes->itemAt(0))->document()->sqlId();
    const QVariant value = scalar("SELECT " + table->getField(field)->sqlName() + " FROM " + table->sqlName()
                                  + " WHERE " + table->fieldId()->sqlName() + " = " + QString::number(id));
    // Numbers are compared as doubles, so the way the database driver writes 1.5 as text doesn't
    // matter. The colour is compared as text.
    if (stored.type() == QVariant::Double)
        QCOMPARE(value.toDouble(), stored.toDouble());
    else
        QCOMPARE(value.toString(), stored.toString());
}

// Each value selects a branch in the test below; "attribute edit" is the one handled by the final
// else.
void TestAttributeWindow::cancelLeavesDatabaseUnchanged_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("kind of a new group") << "kind";
    QTest::newRow("first edit of a new attribute") << "attribute";
    QTest::newRow("edit of a group") << "group";
    QTest::newRow("edit of an attribute") << "attribute edit";
    QTest::newRow("removal of a group answered No") << "removal";
}

void TestAttributeWindow::cancelLeavesDatabaseUnchanged()
{
    QFETCH(QString, dialog);
    WidgetManagementAttributes window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Every case starts from a stored group, which is part of the snapshot and so has to survive
    // the cancelled action.
    addTextGroup(window);
    ViewGroupAttributes* view = window.groupView();
    ChildItemDocView* attributes = view->childView();
    QVERIFY(attributes);
    // These two cases need an attribute: one is opened for editing, the other must be kept when
    // the removal is refused.
    if (dialog == "attribute edit" || dialog == "removal") {
        addAttribute(attributes, QStringLiteral("Bleu"));
        QCOMPARE(attributes->count(), 1);
    }
    // Taken after the setup, so only the cancelled action lies between the two snapshots.
    const QStringList before = attributeRows();
    const int groupTiles = view->count();
    bool missed = false;
    // Shared by the group and attribute dialogs, hence the plain QDialog parameter. Typing into
    // every line edit first gives Cancel something to discard.
    const auto typeAndCancel = [](QDialog* edit) {
        for (QLineEdit* line : edit->findChildren<QLineEdit*>())
            QTest::keyClicks(line, QStringLiteral("Zzz"));
        merchantClick(edit->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel));
    };
    if (dialog == "kind") {
        // This dialog is left through a Close button instead of Cancel, so it needs a callback of
        // its own.
        onNextModal<NewCaracteristicDialog>(
            [](NewCaracteristicDialog* kind) { merchantClick(kind->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close)); },
            &missed);
        merchantClick(visibleButtonNamed(&window, QStringLiteral("Add")), Qt::LeftButton);
        QCOMPARE(view->count(), groupTiles);
    } else if (dialog == "attribute") {
        onNextModal<EditCaracteristiqueValueDialog>(typeAndCancel, &missed);
        merchantClick(attributes->newItemCentralButton(), Qt::LeftButton);
        // The tile of the new attribute must be gone too, not only its row.
        QCOMPARE(attributes->count(), 0);
    } else if (dialog == "removal") {
        // A message box appears here instead of a dialog with a callback, so `missed` stays false
        // and the answer count shows that the question was asked.
        MessageBoxAnswer answer(QMessageBox::No);
        merchantClick(visibleButtonNamed(&window, QStringLiteral("Remove")), Qt::LeftButton);
        QCOMPARE(answer.count, 1);
        QCOMPARE(view->count(), groupTiles);
    } else if (dialog == "group") {
        onNextModal<EditCaracteristiqueDialog>(typeAndCancel, &missed);
        merchantClick(visibleButtonNamed(&window, QStringLiteral("Edit")), Qt::LeftButton);
    } else {
        // An existing attribute is opened by a double click on its tile, which is selected first.
        attributes->selectItem(attributes->itemAt(0));
        onNextModal<EditCaracteristiqueValueDialog>(typeAndCancel, &missed);
        merchantDoubleClick(attributes->itemAt(0), Qt::LeftButton);
    }
    QVERIFY(!missed);
    // Compares every attribute row, so a stray "Zzz", a leftover row or a lost one fails the test
    // in any of the cases.
    QCOMPARE(attributeRows(), before);
}

TM_REGISTER_TEST(TestAttributeWindow);
#include "tst_attribute_window.moc"
