// The orders and customers frame and the statistics export page, driven as a merchant drives
// them: the two lists and their toolbar buttons, the column layouts kept between openings;
// the export page's choices, kept in its settings file, and the generation of a report with
// its questions and failures, never leaving a broken file in place of a good one.
#include "ConditionWait.h"
#include "DanglingRows.h"
#include "MerchantClicks.h"
#include "FreshShop.h"
#include "MessageBoxAnswer.h"
#include "ModalWidgets.h"
#include "ShopOrders.h"
#include "TestMain.h"
#include "UnprivilegedFiles.h"

#include "ApplicationUtils.h"
#include "Button.h"
#include "DBView.h"
#include "DBViewCustomers.h"
#include "DBViewModel.h"
#include "DBViewOrders.h"
#include "ListStyleOptions.h"
#include "DateEdit.h"
#include "EditionAddressDialog.h"
#include "FieldReportListWidget.h"
#include "FrameEditionClientsCommandes.h"
#include "FrameEditionOrder.h"
#include "FrameExportStatistics.h"
#include "ExportGlobalSettings.h"
#include "ReportDocumentExporter.h"
#include "WidgetExportStatistics.h"

#include <QButtonGroup>
#include <QDir>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStackedLayout>
#include <QTableView>
#include <QTemporaryDir>
#include <QTranslator>

namespace {

// Both lists have a "Remove" button, so the text alone isn't enough and the view type picks the
// toolbar to search. Items that aren't a Button fail the cast and are skipped; null comes back
// when no text matches. The texts compared are the English ones, so the translator must be
// installed before the frame is built.
Button* frameButton(FrameEditionClientsCommandes& frame, const QString& text, FrameEditionClientsCommandes::TypeView type)
{
    for (QWidget* item : frame.toolbarItems(type)) {
        auto* button = qobject_cast<Button*>(item);
        if (button && button->text() == text)
            return button;
    }
    return nullptr;
}

// isVisible() is true only when the parents are shown too, so the frame must be on screen first;
// otherwise the list is empty. The texts come in the order findChildren gives them, and framePages
// compares them in that order.
QStringList visibleButtonTexts(FrameEditionClientsCommandes& frame)
{
    QStringList texts;
    for (Button* button : frame.toolbarSecondary()->findChildren<Button*>()) {
        if (button->isVisible())
            texts << button->text();
    }
    return texts;
}

// Joined without a separator: the documents path must already end with one. The page builds its
// own default path the same way, as exportPageFirstOpening checks.
QString exportFile(const QString& name)
{
    return ApplicationUtils::pathDocuments() + name;
}

// Chooses the page's target file through its file dialog.
bool chooseTargetFile(WidgetExportStatistics& page, const QString& path)
{
    // The handler is set up before the click, because the modal dialog runs inside the click and
    // the chosen path is read as soon as that call returns.
    bool missed = false;
    onNextModal<QFileDialog>(
        [&](QFileDialog* dialog) {
            // Typed whole in the name field, as a merchant may.
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
            // The button is found by its role, because its text changes with the language. The
            // name field looked up above belongs to Qt's own dialog widget, so this works on that
            // dialog and not on a native one.
            for (QAbstractButton* button : dialog->findChild<QDialogButtonBox*>()->buttons()) {
                if (dialog->findChild<QDialogButtonBox*>()->buttonRole(button) == QDialogButtonBox::AcceptRole)
                    merchantClick(button);
            }
        },
        &missed);
    merchantClick(page.findChild<QPushButton*>(QStringLiteral("bt_choose_export_filepath")), Qt::LeftButton);
    // True only if the dialog was met and the page took the path exactly as typed; a page that
    // altered the name, say by adding a suffix, would give false.
    return !missed && page.currentExportFilePath() == path;
}

// Runs `action` with a second project open (a new shop on this computer, the same settings
// folder), then opens the first one again.
bool inOtherProject(const std::function<void()>& action)
{
    // Read before closing, while the first project is still the current one; it is the only record
    // of where to come back to.
    const QString first = ProjectShop::instance()->currentProjectDir();
    QTemporaryDir other;
    ProjectShop::instance()->closeProject();
    // The flag is true here, for a new shop in an empty folder, and false below, where an existing
    // shop is opened again. When this fails, the action is not run.
    if (!QDir().mkpath(other.filePath(QStringLiteral("shop/")))
        || !ProjectShop::instance()->openProject(other.filePath(QStringLiteral("shop/")), true, nullptr))
        return false;
    ProjectShop::instance()->loadLangObjects();
    // A QVERIFY that fails inside the action leaves only the lambda, so the first project is still
    // reopened below and the following tests find their shop. The failure itself is recorded by Qt
    // Test.
    action();
    ProjectShop::instance()->closeProject();
    if (!ProjectShop::instance()->openProject(first, false, nullptr))
        return false;
    // The language objects are loaded again after each opening, for the other project and for the
    // first one alike.
    ProjectShop::instance()->loadLangObjects();
    return true;
}

// Picks the item of a page's combo whose data is `data`, with the keyboard.
void pickComboData(QComboBox* combo, const QVariant& data)
{
    // The value must be one of the combo's items: findData gives -1 for an unknown one, an index
    // the Up key can't reach. Only one of the two loops presses keys: from index 0 to target 2
    // takes two Down presses, and the item at index 1 is selected on the way, so the page sees
    // that change too.
    const int target = combo->findData(data);
    combo->setFocus();
    while (combo->currentIndex() < target)
        QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > target)
        QTest::keyClick(combo, Qt::Key_Up);
}

// Run as a child in a mount namespace of its own, where a full 64 KiB file system is mounted on
// TM_FULL_FOLDER: fills it behind an earlier report, has the export page write a report over
// that one, and prints the messages shown, then "--", the folder's files and "--", the earlier
// report as it is left.
int exportOnFullDisk(int, char**)
{
    // Each step that fails returns its own code, 3 to 7, which the parent test puts in its failure
    // message; 0 means the result was printed. The folder must be the small mounted file system,
    // since the filling below stops only when the device refuses more.
    const QString folder = qEnvironmentVariable("TM_FULL_FOLDER");
    // The shop lives in its own temporary folder, away from the full one, so that its database can
    // still be written and only the report meets the full disk.
    QTemporaryDir project;
    QTranslator english;
    if (folder.isEmpty() || !openFreshShop(project) || !english.load(QStringLiteral(":/translations/tessaline_en.qm")))
        return 3;
    QCoreApplication::installTranslator(&english);
    QDir().mkpath(ApplicationUtils::pathDocuments());
    const long long customer = saveCustomer(QStringLiteral("Ann"), QStringLiteral("ann@example.com"));
    // At least one order is needed: with no row in the period the page writes nothing and the full
    // disk would never be met.
    if (customer <= 0 || saveOrder(customer, {{TableOrder::F_ORDER_IDENTIFIER, QStringLiteral("FULL")}}) <= 0)
        return 4;
    const QString path = folder + QStringLiteral("/report.csv");
    // Written before the filler, while there is still room for it.
    writeFile(path, "earlier report\n");
    QFile filler(folder + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly))
        return 5;
    // Without the flush, write() would only fill QFile's buffer and report success. The loop ends
    // at the first short write or failed flush; with 1 KiB blocks on 64 KiB that takes at most 64
    // rounds.
    const QByteArray block(1024, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();
    QStringList printed;
    {
        // The page is destroyed at the end of this block, before the folder is listed, so the
        // listing shows what is left once the page is gone.
        WidgetExportStatistics page;
        page.show();
        if (!chooseTargetFile(page, path))
            return 6;
        page.startDate()->clearDate(false);
        // Yes accepts the replacement, so that the page goes on to the writing, which is the part
        // that must fail. The texts gathered are the question followed by the failure message.
        MessageBoxAnswer answers{QMessageBox::Yes};
        merchantClick(page.findChild<QPushButton*>(QStringLiteral("bt_generate")), Qt::LeftButton);
        printed << answers.texts;
    }
    // entryList sorts by name, so "filler" comes before "report.csv", as the parent expects.
    printed << QStringLiteral("--") << QDir(folder).entryList(QDir::Files) << QStringLiteral("--")
            << QString::fromUtf8(readFile(path));
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return 7;
    // The parent compares the whole standard output, so nothing else may be printed there by this
    // child.
    out.write(printed.join(QLatin1Char('\n')).toUtf8());
    ProjectShop::instance()->closeProject();
    return 0;
}

// The name must stay the same as the TM_TEST_CHILD value given by fullDiskSaidAndNothingLeft.
TM_REGISTER_CHILD(exportOnFullDisk, exportOnFullDisk);

} // namespace

// The tests share one shop holding one customer and three orders, and several of them count those
// rows. A test that adds rows therefore deletes them at its end. ordersListFollowsCustomerRemoval
// leaves its two orders behind and is declared last; Qt Test runs the slots in the order of their
// declaration.
class TestOrdersFrames : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function, a failed one included, so the check covers the
    // rows as that one test left them.
    void cleanup() { verifyNoDanglingRows(); }
    void initTestCase();
    void cleanupTestCase();
    void init();

    void framePages();
    void deleteKeyRemovesOnShownList();
    void openButtonShowsSheet();
    void columnLayoutsKept();
    void columnWidthsCappedAndPerProject();
    void orderStatusColouredAsQtColoursIt();

    void exportPageFirstOpening();
    void intervalLabel();
    void fieldList();
    void generation();
    void refusedGenerations();
    void fullDiskSaidAndNothingLeft();
    void settingsSurviveReopening();
    void exportTitlesReadableAndAmountsRounded();
    void exportSettingsPerReportAndProject();
    void exportTargetMustBeARegularFile();
    void exportPageFitsTheScreen();

    void ordersListFollowsCustomerRemoval();

private:
    // Holds the shop's files. As a member it is removed only when the test object goes, after
    // cleanupTestCase has closed the project.
    QTemporaryDir mDir;
    // installTranslator does not take ownership, so the translator must live as long as it is
    // installed; cleanupTestCase removes it.
    QTranslator mEnglish;
    // Order ids in creation order: index i is the order "F-i". The generation test expects the
    // report's lines in this same order.
    QList<long long> mOrders;
};

void TestOrdersFrames::initTestCase()
{
    QVERIFY(openFreshShop(mDir));
    QVERIFY(mEnglish.load(QStringLiteral(":/translations/tessaline_en.qm")));
    // Installed before any frame is built, because the tests find buttons and compare titles by
    // their English texts.
    QCoreApplication::installTranslator(&mEnglish);
    const long long customer = saveCustomer(QStringLiteral("Ann"), QStringLiteral("ann@example.com"));
    QVERIFY(customer > 0);
    // Gives F-0 paid 10, F-1 paid 20 and F-2 paid 30, all belonging to the same customer.
    for (int i = 0; i < 3; ++i) {
        const long long id = saveOrder(customer, {{TableOrder::F_ORDER_IDENTIFIER, QStringLiteral("F-%1").arg(i)},
                                                  {TableOrder::F_TOTAL_PAID, 10.0 * (i + 1)}});
        QVERIFY(id > 0);
        mOrders << id;
    }
    // The tests write their earlier reports straight into this folder, so it has to exist before
    // any page does.
    QVERIFY(QDir().mkpath(ApplicationUtils::pathDocuments()));
}

void TestOrdersFrames::cleanupTestCase()
{
    QCoreApplication::removeTranslator(&mEnglish);
    ProjectShop::instance()->closeProject();
}

void TestOrdersFrames::init()
{
    // Runs before each test, so every page opened first in a test starts from the defaults.
    // Without it, a ";" separator chosen in one test would show in the next one. A file that
    // doesn't exist makes remove() return false, which is of no concern here.
    QFile::remove(ExportGlobalSettings::filePath());
}

void TestOrdersFrames::framePages()
{
    FrameEditionClientsCommandes frame(nullptr);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QCOMPARE(frame.stack()->currentWidget(), frame.viewOrders());
    QCOMPARE(frame.titleLabel()->text(), QStringLiteral("Orders"));
    QVERIFY(frame.toggles()->button(FrameEditionClientsCommandes::VIEW_ORDERS)->isChecked());
    // One "Remove" and one "Open" only: the buttons of the hidden list must not show beside those
    // of the list on screen.
    QCOMPARE(visibleButtonTexts(frame), (QStringList{"Remove", "Open", "View orders", "View customers"}));
    QVERIFY(frameButton(frame, "Remove", FrameEditionClientsCommandes::VIEW_ORDERS)->isVisible());
    QVERIFY(!frameButton(frame, "Remove", FrameEditionClientsCommandes::VIEW_CUSTOMERS)->isVisible());
    QCOMPARE(frame.viewOrders()->rowCount(), 3);

    auto* customers = qobject_cast<QAbstractButton*>(frame.toggles()->button(FrameEditionClientsCommandes::VIEW_CUSTOMERS));
    // Clicked twice on purpose: a second click on the toggle already checked must neither uncheck
    // it nor bring the orders back, as the checks below require.
    merchantClick(customers, Qt::LeftButton);
    merchantClick(customers, Qt::LeftButton);
    QCOMPARE(frame.stack()->currentWidget(), frame.viewCustomers());
    QCOMPARE(frame.titleLabel()->text(), QStringLiteral("Customers"));
    QVERIFY(customers->isChecked());
    QVERIFY(!frame.toggles()->button(FrameEditionClientsCommandes::VIEW_ORDERS)->isChecked());
    QVERIFY(frameButton(frame, "Remove", FrameEditionClientsCommandes::VIEW_CUSTOMERS)->isVisible());
    QVERIFY(!frameButton(frame, "Remove", FrameEditionClientsCommandes::VIEW_ORDERS)->isVisible());
    // Only the customer made in initTestCase; a test that left one of its own behind would show
    // here.
    QCOMPARE(frame.viewCustomers()->rowCount(), 1);
}

// The orders list's status column gives each status its colour: the list's delegate fills the
// cells' style options (colours, amounts aligned right) as Qt's own delegate does.
void TestOrdersFrames::orderStatusColouredAsQtColoursIt()
{
    FrameEditionClientsCommandes frame(nullptr);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QTableView* table = frame.viewOrders()->dbView()->tableView();
    QCOMPARE(table->model()->rowCount(), 3);
    // The helper takes both counters, but only the coloured cells matter here. Requiring at least
    // one keeps the test from passing on a list where no status has a colour.
    int pictures = 0;
    int coloured = 0;
    verifyListStyleOptions(table, &pictures, &coloured);
    QVERIFY(coloured > 0);
}

// Delete acts on the list on show, with its own question.
void TestOrdersFrames::deleteKeyRemovesOnShownList()
{
    FrameEditionClientsCommandes frame(nullptr);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // Both lists get a selection before any key is pressed. If Delete acted on the hidden list, it
    // would have something to remove and would ask the wrong question.
    frame.viewOrders()->dbView()->setSelectedDocIds({DocumentID(MarketDatabaseModel::DOCUMENT_ORDER, mOrders.first())});
    frame.viewCustomers()->dbView()->setSelectedDocIds(
        {frame.viewCustomers()->dbView()->model()->documentId(0)});
    // Answering No keeps the rows, so the three orders are still there at the end. The same object
    // serves both questions, which is why the count expected goes from 1 to 2.
    MessageBoxAnswer answers{QMessageBox::No};
    QTest::keyClick(frame.viewOrders()->dbView()->tableView(), Qt::Key_Delete);
    TM_TRY_COMPARE(answers.count, 1);
    // Only the first line of the message is compared; whatever follows it is left free.
    QCOMPARE(answers.texts.first().section(QLatin1Char('\n'), 0, 0), QStringLiteral("Are you sure you want to remove this order?"));
    frame.showCustomers();
    // The first question was a window of its own and may have taken the activation, so the frame
    // is made active again before the next key is sent.
    frame.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    QTest::keyClick(frame.viewCustomers()->dbView()->tableView(), Qt::Key_Delete);
    TM_TRY_COMPARE(answers.count, 2);
    QCOMPARE(answers.texts.last().section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("Are you sure you want to remove this customer?"));
    QCOMPARE(frame.viewOrders()->rowCount(), 3);
}

void TestOrdersFrames::openButtonShowsSheet()
{
    FrameEditionClientsCommandes frame(nullptr);
    frame.show();
    // The selection is set first, since the button must be enabled before it is clicked. Index 1
    // is the order F-1, the identifier expected in the sheet's title.
    frame.viewOrders()->dbView()->setSelectedDocIds({DocumentID(MarketDatabaseModel::DOCUMENT_ORDER, mOrders.at(1))});
    Button* open = frameButton(frame, "Open", FrameEditionClientsCommandes::VIEW_ORDERS);
    QVERIFY(open && open->isEnabled());
    // Compared again after the sheet is left with its back button: looking at an order must write
    // nothing to the database.
    const QString before = databaseWrites();
    QString title;
    bool missed = false;
    onNextModal<FrameEditionOrder>(
        [&](FrameEditionOrder* sheet) {
            // Copied out while the sheet is open, as the checks are made after it has closed.
            title = sheet->windowTitle();
            merchantClick(sheet->toolbar()->backButton(), Qt::LeftButton);
        },
        &missed);
    merchantClick(open, Qt::LeftButton);
    QVERIFY(!missed);
    QCOMPARE(title, QStringLiteral("Order F-1 / "));
    QCOMPARE(databaseWrites(), before);
}

// Opens the orders and customers frame as the dashboard does, runs `action` in it, leaves it.
static bool runOrdersFrame(const std::function<void(FrameEditionClientsCommandes*)>& action)
{
    // Each call builds a new frame, so a width found by a second call can only have been kept
    // outside the first one. The handler must be set before exec(), which returns only once the
    // frame is closed. A QVERIFY that fails in the action leaves just that lambda; the back button
    // is still clicked and exec() ends.
    bool missed = false;
    FrameEditionClientsCommandes frame(nullptr);
    onNextModal<FrameEditionClientsCommandes>(
        [&](FrameEditionClientsCommandes* shown) {
            action(shown);
            merchantClick(shown->toolbar()->backButton(), Qt::LeftButton);
        },
        &missed);
    frame.exec();
    return !missed;
}

// A 300-character name does not make a column wider than a list can show; the widths the
// merchant gives are this project's, not another's.
void TestOrdersFrames::columnWidthsCappedAndPerProject()
{
    // Saved before the frame opens, so that the columns are sized with the long name among their
    // contents.
    const long long customer = saveCustomer(QString(300, QLatin1Char('N')), QStringLiteral("long@example.com"));
    const long long order = saveOrder(customer, {{TableOrder::F_ORDER_IDENTIFIER, QStringLiteral("LONG")}});
    QVERIFY(customer > 0 && order > 0);
    int given = 0;
    QVERIFY(runOrdersFrame([&](FrameEditionClientsCommandes* frame) {
        QHeaderView* header = frame->viewOrders()->dbView()->tableView()->horizontalHeader();
        for (int i = 0; i < header->count(); ++i)
            QVERIFY2(header->sectionSize(i) <= 480, qPrintable(QString::number(header->sectionSize(i))));
        // An offset from the current width, so the value differs from what the column had,
        // whatever that was. The next opening must show exactly this width, and the other
        // project's list a different one.
        given = header->sectionSize(3) + 61;
        header->resizeSection(3, given);
    }));
    QVERIFY(runOrdersFrame([&](FrameEditionClientsCommandes* frame) {
        QCOMPARE(frame->viewOrders()->dbView()->tableView()->horizontalHeader()->sectionSize(3), given);
    }));
    QVERIFY(inOtherProject([&] {
        QVERIFY(runOrdersFrame([&](FrameEditionClientsCommandes* frame) {
            QVERIFY(frame->viewOrders()->dbView()->tableView()->horizontalHeader()->sectionSize(3) != given);
        }));
    }));
    // The tests that follow expect three orders and one customer, so both rows go. The order is
    // deleted before the customer it refers to.
    const NetSqlTable* orders = db()->base_modele()->getNsTable(TableOrder::TABLE_NAME);
    const NetSqlTable* customers = db()->base_modele()->getNsTable(TableCustomer::TABLE_NAME);
    QVERIFY(sqlExec(QStringLiteral("DELETE FROM %1 WHERE %2 = %3").arg(orders->sqlName(), orders->syncId()->sqlNameWithTable()).arg(order)));
    QVERIFY(sqlExec(QStringLiteral("DELETE FROM %1 WHERE %2 = %3").arg(customers->sqlName(), customers->syncId()->sqlNameWithTable()).arg(customer)));
}

// Column widths and order of both lists come back at the next opening.
void TestOrdersFrames::columnLayoutsKept()
{
    const auto run = runOrdersFrame;
    int ordersDefault = 0;
    int customersDefault = 0;
    int movedSection = -1;
    QVERIFY(run([&](FrameEditionClientsCommandes* frame) {
        ordersDefault = frame->viewOrders()->dbView()->tableView()->horizontalHeader()->sectionSize(3);
        customersDefault = frame->viewCustomers()->dbView()->tableView()->horizontalHeader()->sectionSize(2);
        frame->viewOrders()->dbView()->tableView()->horizontalHeader()->resizeSection(3, ordersDefault + 57);
        // resizeSection takes the logical index, which moving columns doesn't change. Section 2
        // can therefore be read back as section 2 at the next opening, even though the move below
        // shifts its place on screen.
        frame->viewCustomers()->dbView()->tableView()->horizontalHeader()->resizeSection(2, customersDefault + 33);
        QHeaderView* header = frame->viewCustomers()->dbView()->tableView()->horizontalHeader();
        // moveSection works on visual positions: the column shown first goes to position 4. Which
        // logical section that is gets read back from the header, so the test doesn't depend on
        // the order the list had before.
        header->moveSection(0, 4);
        movedSection = header->logicalIndex(4);
    }));
    // The values are carried out and compared once the frame is closed, so a mismatch ends the
    // test itself and not just the lambda.
    int orders = 0;
    int customers = 0;
    int moved = -1;
    QVERIFY(run([&](FrameEditionClientsCommandes* frame) {
        orders = frame->viewOrders()->dbView()->tableView()->horizontalHeader()->sectionSize(3);
        customers = frame->viewCustomers()->dbView()->tableView()->horizontalHeader()->sectionSize(2);
        moved = frame->viewCustomers()->dbView()->tableView()->horizontalHeader()->visualIndex(movedSection);
    }));
    QCOMPARE(orders, ordersDefault + 57);
    QCOMPARE(customers, customersDefault + 33);
    QCOMPARE(moved, 4);
}

void TestOrdersFrames::exportPageFirstOpening()
{
    FrameExportStatistics frame(nullptr);
    frame.show();
    WidgetExportStatistics* page = frame.page();
    // In this combo 1 stands for the orders report and 2 for the customers report; the other tests
    // pick reports by these values.
    QCOMPARE(page->findChild<QComboBox*>(QStringLiteral("cb_type_object"))->currentData().toInt(), 1);
    QCOMPARE(page->startDate()->date(), QDate::currentDate().addDays(-7));
    // An invalid date means that the period has no end.
    QVERIFY(!page->endDate()->date().isValid());
    QCOMPARE(page->findChild<QLabel*>(QStringLiteral("label_interval"))->text(), QStringLiteral("Last 7 days"));
    QCOMPARE(page->findChild<QComboBox*>(QStringLiteral("cb_separator"))->currentData().toString(), QStringLiteral(","));
    QCOMPARE(page->findChild<QComboBox*>(QStringLiteral("cb_number_format"))->currentData().toString(), QStringLiteral("."));
    // A name such as "2024-01-05 09_30_orders_my_report.csv" matches. The pattern is anchored at
    // both ends, so nothing may come before or after.
    const QRegularExpression name(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d_\\d\\d_orders_my_report\\.csv$"));
    QVERIFY2(name.match(page->currentFilename()).hasMatch(), qPrintable(page->currentFilename()));
    QCOMPARE(page->currentExportFilePath(), ApplicationUtils::pathDocuments() + page->currentFilename());
    QCOMPARE(page->findChild<QLabel*>(QStringLiteral("label_filename"))->text(), page->currentExportFilePath());
    // With no settings kept, every field is offered checked; the list must not be empty, or the
    // loop below would check nothing.
    const QList<FieldReportListItem*> items = page->fieldList()->fields();
    QVERIFY(!items.isEmpty());
    for (FieldReportListItem* item : items)
        QVERIFY2(item->isChecked(), qPrintable(item->fieldName()));
    // Nothing is written before the merchant changes something.
    QVERIFY(!QFile::exists(ExportGlobalSettings::filePath()));
}

void TestOrdersFrames::intervalLabel()
{
    WidgetExportStatistics page;
    QLabel* label = page.findChild<QLabel*>(QStringLiteral("label_interval"));
    // The start is still seven days back, but with an end date set the label goes empty, even when
    // that end is today. It names the period only while the end is open.
    page.endDate()->setDate(QDate::currentDate(), false);
    QCOMPARE(label->text(), QString());
    page.endDate()->clearDate(false);
    QCOMPARE(label->text(), QStringLiteral("Last 7 days"));
    page.startDate()->setDate(QDate::currentDate(), false);
    QCOMPARE(label->text(), QString());
    // The settings in memory follow the date at once, without generating a report.
    QCOMPARE(page.currentSettings()->mFiltering.mStart, QDate::currentDate());
}

void TestOrdersFrames::fieldList()
{
    WidgetExportStatistics page;
    page.show();
    // Sorted on both sides, because this part checks which fields are offered and not their order.
    QStringList orders = page.fieldList()->orderedFields();
    orders.sort();
    QStringList offered{NetSqlTable::ID_MAIN_NAME, TableOrder::F_CURRENCY, TableOrder::F_EMAIL,
                                  TableOrder::F_ORDER_EXTRA_INFOS_VENDOR, TableOrder::F_ORDER_IDENTIFIER,
                                  TableOrder::F_ORDER_INVOICE_REF, NetSqlTable::RESERVED_TIME_CREATION,
                                  TableOrder::F_STATUT_ORDER, TableOrder::F_TOTAL_DISCOUNT, TableOrder::F_TOTAL_PAID,
                                  TableOrder::F_TOTAL_PRODUCTS, TableOrder::F_TOTAL_SHIPPING, TableOrder::F_TOTAL_TAX,
                                  TableOrder::F_ORDER_INVOICE_TVA_NUMBER, TableOrder::F_TYPE_DELIVERY,
                                  TableOrder::F_TYPE_PAYMENT};
    offered.sort();
    QCOMPARE(orders, offered);
    pickComboData(page.findChild<QComboBox*>(QStringLiteral("cb_type_object")), 2);
    const QStringList customers = page.fieldList()->orderedFields();
    QVERIFY(customers.contains(ReportDocumentExporter::KEYWORD_DELIVERY_ADDRESS));
    QVERIFY(customers.contains(ReportDocumentExporter::KEYWORD_BILLING_ADDRESS));
    // The password and basket fields must not even be offered, so that no merchant can export them
    // by checking a box.
    QVERIFY(!customers.contains(TableCustomer::F_PWD));
    QVERIFY(!customers.contains(TableCustomer::F_DATA_BASKET));
    // The labels end with a space, which is part of the text compared here;
    // exportTitlesReadableAndAmountsRounded trims it.
    for (FieldReportListItem* item : page.fieldList()->fields()) {
        if (item->fieldName() == ReportDocumentExporter::KEYWORD_BILLING_ADDRESS)
            QCOMPARE(item->label()->text(), QStringLiteral("Billing address "));
        if (item->fieldName() == TableCustomer::F_FULLNAME)
            QCOMPARE(item->label()->text(), QStringLiteral("Full name "));
    }

    // A field the saved order does not know comes first, checked only when nothing was checked.
    ExportGlobalSettings settings;
    // Stands for a settings file saved before the email field existed. The saved order is the
    // sorted list without it, and one field is checked. On reopening, the email field must come
    // first but unchecked, followed by the saved list from its own first field.
    settings.mTypeCurrent = 1;
    settings.mOrders.mOrderedFields = orders;
    settings.mOrders.mOrderedFields.removeAll(TableOrder::F_EMAIL);
    settings.mOrders.mSelectedFields = QStringList{TableOrder::F_ORDER_IDENTIFIER};
    QVERIFY(settings.write(ExportGlobalSettings::filePath()));
    WidgetExportStatistics reopened;
    const QList<FieldReportListItem*> items = reopened.fieldList()->fields();
    QCOMPARE(items.first()->fieldName(), TableOrder::F_EMAIL);
    QVERIFY(!items.first()->isChecked());
    QCOMPARE(items.at(1)->fieldName(), settings.mOrders.mOrderedFields.first());
    QCOMPARE(reopened.fieldList()->selectedFields(), QStringList{TableOrder::F_ORDER_IDENTIFIER});
}

// The page's generation: replacing asks first; the file comes whole and is named; every field
// unchecked still gives the identifier; an empty period writes nothing and says so.
void TestOrdersFrames::generation()
{
    // The last check of this test wants this file alone in the documents folder, so the tests
    // declared before it must leave no other file there.
    const QString path = exportFile(QStringLiteral("report.csv"));
    writeFile(path, "earlier report\n");
    WidgetExportStatistics page;
    page.show();
    QVERIFY(chooseTargetFile(page, path));
    // Unchecked one by one with clicks, to reach the state where the report falls back on the
    // identifier alone.
    for (FieldReportListItem* item : page.fieldList()->fields()) {
        if (item->isChecked())
            merchantClick(item->checkBox(), Qt::LeftButton);
    }
    QVERIFY(page.fieldList()->selectedFields().isEmpty());
    // The end is empty by default, so clearing the start leaves the period without limits and the
    // three orders all count.
    page.startDate()->clearDate(false);
    QPushButton* generate = page.findChild<QPushButton*>(QStringLiteral("bt_generate"));
    {
        MessageBoxAnswer answers{QMessageBox::No};
        merchantClick(generate, Qt::LeftButton);
        // The full list is compared, so No must stop everything: no second message and the earlier
        // content untouched.
        QCOMPARE(answers.texts, QStringList{QStringLiteral("The file %1 already exists. Replace it?").arg(path)});
        QCOMPARE(readFile(path), QByteArray("earlier report\n"));
    }
    {
        MessageBoxAnswer answers{QMessageBox::Yes};
        merchantClick(generate, Qt::LeftButton);
        // Two boxes: the question about the existing file, then the count of rows. The count
        // leaves out the header: three orders give four lines and "3 rows".
        QCOMPARE(answers.texts.size(), 2);
        QCOMPARE(answers.texts.last(), QStringLiteral("3 rows written to %1.").arg(path));
        QCOMPARE(readFile(path), QStringLiteral("\"Id\"\n%1\n%2\n%3\n")
                                     .arg(mOrders.at(0)).arg(mOrders.at(1)).arg(mOrders.at(2)).toUtf8());
    }
    {
        // A period long before the test's orders, which were made during this run. Yes stands
        // ready, so if the page did ask to replace the file it would be allowed to, and the
        // comparison below would show it.
        page.startDate()->setDate(QDate(2001, 1, 1), false);
        page.endDate()->setDate(QDate(2001, 1, 2), false);
        MessageBoxAnswer answers{QMessageBox::Yes};
        merchantClick(generate, Qt::LeftButton);
        // Nothing to write: the earlier report stays, no question asked.
        QCOMPARE(answers.texts, QStringList{QStringLiteral("Nothing generated: no row in this period, no file written.")});
        QCOMPARE(readFile(path), QStringLiteral("\"Id\"\n%1\n%2\n%3\n")
                                     .arg(mOrders.at(0)).arg(mOrders.at(1)).arg(mOrders.at(2)).toUtf8());
    }
    // No temporary file is left beside the report.
    QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files), QStringList{QStringLiteral("report.csv")});
}

// Refused before anything is written, or failed while writing: the earlier report stays.
void TestOrdersFrames::refusedGenerations()
{
    const QString path = exportFile(QStringLiteral("kept.csv"));
    writeFile(path, "earlier report\n");
    WidgetExportStatistics page;
    page.show();
    QVERIFY(chooseTargetFile(page, path));
    page.startDate()->clearDate(false);
    QPushButton* generate = page.findChild<QPushButton*>(QStringLiteral("bt_generate"));

    // "1234,56" under the comma separator.
    pickComboData(page.findChild<QComboBox*>(QStringLiteral("cb_number_format")), QStringLiteral(","));
    {
        MessageBoxAnswer answers{QMessageBox::Yes};
        merchantClick(generate, Qt::LeftButton);
        // One message only: the clash is found before the question about the existing file is
        // asked.
        QCOMPARE(answers.count, 1);
        QVERIFY2(answers.texts.first().startsWith(QStringLiteral("The number format uses the value separator")),
                 qPrintable(answers.texts.first()));
    }
    // Put back to a point, or the next cases would be stopped by the same refusal and never reach
    // their own failure.
    pickComboData(page.findChild<QComboBox*>(QStringLiteral("cb_number_format")), QStringLiteral("."));
    QCOMPARE(readFile(path), QByteArray("earlier report\n"));

    // The report can't be read: nothing replaces the earlier file.
    QVERIFY(sqlExec(QStringLiteral("ALTER TABLE shop_order RENAME TO shop_order_away")));
    {
        MessageBoxAnswer answers{QMessageBox::Yes};
        merchantClick(generate, Qt::LeftButton);
        // The last message is the one checked, because the question about the existing file comes
        // before it.
        QVERIFY2(answers.texts.last().startsWith(QStringLiteral("The report could not be written")),
                 qPrintable(answers.texts.join('|')));
    }
    QVERIFY(sqlExec(QStringLiteral("ALTER TABLE shop_order_away RENAME TO shop_order")));
    QCOMPARE(readFile(path), QByteArray("earlier report\n"));
    // The "kept*" filter also catches a temporary file named after the report, so a leftover
    // beside it would be listed.
    QCOMPARE(QDir(QFileInfo(path).path()).entryList({QStringLiteral("kept*")}, QDir::Files),
             QStringList{QStringLiteral("kept.csv")});

    // A folder that can't be written: the file can't be opened.
    const QString folder = mDir.filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(folder));
    const QString locked = folder + QStringLiteral("/report.csv");
    writeFile(locked, "earlier report\n");
    // Chosen while the folder is still open to writing; only then are the folder and file handed
    // over and the permissions narrowed to reading and entering.
    QVERIFY(chooseTargetFile(page, locked));
    QVERIFY(UnprivilegedFiles::handOver(folder) && UnprivilegedFiles::handOver(locked));
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    {
        MessageBoxAnswer answers{QMessageBox::Yes};
        // Permission bits don't hold back a process run as root, so the click is made under this
        // guard. It is checked to be active, since the page could otherwise write in the folder
        // and the case would prove nothing.
        UnprivilegedFiles guard;
        QVERIFY(guard.isActive());
        merchantClick(generate, Qt::LeftButton);
        QVERIFY2(answers.texts.last().startsWith(QStringLiteral("Can't open %1!").arg(locked)),
                 qPrintable(answers.texts.join('|')));
    }
    // Given back so that the temporary folder can be deleted at the end: entries can't be removed
    // from a folder that is not writable.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(readFile(locked), QByteArray("earlier report\n"));
}

// A disk that fills up while the report is written: the page says so, and the earlier report
// stays whole with nothing beside it. The disk is a 64 KiB file system mounted for a child
// process alone (a user and mount namespace of its own), which must be possible here.
void TestOrdersFrames::fullDiskSaidAndNothingLeft()
{
    QTemporaryDir full;
    QVERIFY(full.isValid());
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TM_TEST_CHILD"), QStringLiteral("exportOnFullDisk"));
    environment.insert(QStringLiteral("TM_FULL_FOLDER"), full.path());
    child.setProcessEnvironment(environment);
    // After the script, "sh" fills $0, the folder is $1 and this program is $2. The "&&" keeps the
    // child from running, and from filling the folder, when the mount fails. "exec" puts the
    // program in the shell's place, so its exit code and output reach this test directly.
    child.start(QStringLiteral("unshare"),
                {QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--mount"), QStringLiteral("sh"),
                 QStringLiteral("-c"), QStringLiteral("mount -t tmpfs -o size=64k tmpfs \"$1\" && exec \"$2\""),
                 QStringLiteral("sh"), full.path(), QCoreApplication::applicationFilePath()});
    QVERIFY2(child.waitForStarted(), "unshare can't be run");
    // Two minutes, well above the 30 seconds waitForFinished allows by default, since the child
    // opens a whole shop of its own.
    QVERIFY(child.waitForFinished(120000));
    // The exit status is checked as well, because the exit code means nothing after a crash.
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             qPrintable(QStringLiteral("the child failed (%1): %2").arg(child.exitCode()).arg(QString::fromUtf8(child.readAllStandardError()))));
    // The path is the same on both sides, but the mounted files exist only in the child's
    // namespace and vanish with it. That is why the child prints the folder's content instead of
    // leaving it to be read here.
    const QString path = full.path() + QStringLiteral("/report.csv");
    // Only the filler and the report may be listed: a partly written temporary file would add a
    // line. The earlier report ends with a newline, so the split gives one last empty string.
    QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n')),
             (QStringList{QStringLiteral("The file %1 already exists. Replace it?").arg(path),
                          QStringLiteral("The report could not be written to %1: no space left on the device").arg(path),
                          QStringLiteral("--"), QStringLiteral("filler"), QStringLiteral("report.csv"), QStringLiteral("--"),
                          QStringLiteral("earlier report"), QString()}));
}

// Every change is kept: a new page shows the last choices of each report.
void TestOrdersFrames::settingsSurviveReopening()
{
    const QString orders = exportFile(QStringLiteral("orders.csv"));
    QString customers;
    {
        WidgetExportStatistics page;
        page.show();
        // The separator is changed first, so that the values and decimals never both use a comma,
        // the pair that refusedGenerations shows being refused.
        pickComboData(page.findChild<QComboBox*>(QStringLiteral("cb_separator")), QStringLiteral(";"));
        pickComboData(page.findChild<QComboBox*>(QStringLiteral("cb_number_format")), QStringLiteral(","));
        QVERIFY(chooseTargetFile(page, orders));
        // The last field goes to the front, which makes an order that differs from the default and
        // can be recognised after reopening.
        page.fieldList()->moveItem(page.fieldList()->count() - 1, 0);
        pickComboData(page.findChild<QComboBox*>(QStringLiteral("cb_type_object")), 2);
        customers = page.currentExportFilePath();
        // No target was chosen for the customers, so their page shows a default name and not the
        // orders' file.
        QVERIFY(customers.contains(QStringLiteral("_customers_my_report.csv")));
    }
    // Read straight from the file once the page is gone, so this checks what was stored and not
    // what a page has in memory.
    ExportGlobalSettings stored;
    QVERIFY(stored.read(ExportGlobalSettings::filePath()));
    QCOMPARE(stored.mTypeCurrent, 2);
    QCOMPARE(stored.mOrders.mSeparator, QStringLiteral(";"));
    QCOMPARE(stored.mOrders.mNumberDecimalSeparator, QStringLiteral(","));
    QCOMPARE(stored.mOrders.mLastExportedFile, orders);
    // The default name shown for the customers is not stored: only a file the merchant chose
    // counts as the last one.
    QVERIFY(stored.mCustomers.mLastExportedFile.isEmpty());

    WidgetExportStatistics page;
    // The page opens on the report left on show, the customers; the orders' own choices appear
    // only after switching back.
    QCOMPARE(page.findChild<QComboBox*>(QStringLiteral("cb_type_object"))->currentData().toInt(), 2);
    pickComboData(page.findChild<QComboBox*>(QStringLiteral("cb_type_object")), 1);
    QCOMPARE(page.currentExportFilePath(), orders);
    QCOMPARE(page.fieldList()->orderedFields(), stored.mOrders.mOrderedFields);
}

// No raw field name on the page nor in the header (the lists' titles where they have one);
// amounts to their currency's decimals.
void TestOrdersFrames::exportTitlesReadableAndAmountsRounded()
{
    // The yen has no decimals, so 1234.56 must come out as 1235. No customer id is negative here,
    // so -1 gives an order without a customer.
    const long long yen = saveOrder(-1, {{TableOrder::F_ORDER_IDENTIFIER, QStringLiteral("JP-1")},
                                         {TableOrder::F_CURRENCY, QStringLiteral("JPY")},
                                         {TableOrder::F_TOTAL_PAID, 1234.56}});
    // In binary floating point 0.1 + 0.2 is 0.30000000000000004. The report must show it at the
    // euro's two decimals, without the closing zero: 0.3.
    const long long sum = saveOrder(-1, {{TableOrder::F_ORDER_IDENTIFIER, QStringLiteral("EU-1")},
                                         {TableOrder::F_CURRENCY, QStringLiteral("EUR")},
                                         {TableOrder::F_TOTAL_PAID, 0.1 + 0.2}});
    QVERIFY(yen > 0 && sum > 0);
    const QString path = exportFile(QStringLiteral("titles.csv"));
    QFile::remove(path);
    FrameExportStatistics frame(nullptr);
    QVERIFY(showOnScreen(&frame));
    WidgetExportStatistics* page = frame.page();
    QVERIFY(chooseTargetFile(*page, path));
    // Cleared while the orders report is on show. Each report keeps its own period, so it is still
    // cleared when the loop below comes back to the orders.
    page->startDate()->clearDate(false);
    // An underscore or an "@" gives away an internal field name that was not turned into a title.
    const QRegularExpression raw(QStringLiteral("[_@]"));
    // The customers come first and the orders last, because the report generated after the loop is
    // the one left on show.
    for (int type : {2, 1}) {
        pickComboData(page->findChild<QComboBox*>(QStringLiteral("cb_type_object")), type);
        for (FieldReportListItem* item : page->fieldList()->fields()) {
            const QString label = item->label()->text().trimmed();
            QVERIFY2(!label.contains(raw) && label != item->fieldName(), qPrintable(label));
        }
    }
    {
        MessageBoxAnswer answers{QMessageBox::Yes};
        merchantClick(page->findChild<QPushButton*>(QStringLiteral("bt_generate")), Qt::LeftButton);
    }
    const QList<QByteArray> lines = readFile(path).split('\n');
    QVERIFY(lines.size() > 3);
    const QString header = QString::fromUtf8(lines.first());
    QVERIFY2(!header.contains(raw), qPrintable(header));
    // The orders list's own titles.
    for (const QString& title : {QStringLiteral("\"Order number\""), QStringLiteral("\"Email\""), QStringLiteral("\"Delivery type\"")})
        QVERIFY2(header.contains(title), qPrintable(header));
    // Splitting at each comma is enough as long as no value holds one. The quotes stay in the
    // cells, which is why the titles and identifiers are looked up with theirs.
    const QStringList titles = header.split(QLatin1Char(','));
    const int total = titles.indexOf(QStringLiteral("\"Total amount\""));
    const int identifier = titles.indexOf(QStringLiteral("\"Order number\""));
    QVERIFY(total >= 0 && identifier >= 0);
    QMap<QString, QString> totals;
    for (const QByteArray& line : lines.mid(1)) {
        const QStringList cells = QString::fromUtf8(line).split(QLatin1Char(','));
        // The text after the last newline is empty and splits into a single cell; this test drops
        // it.
        if (cells.size() > qMax(total, identifier))
            totals.insert(cells.at(identifier), cells.at(total));
    }
    QCOMPARE(totals.value(QStringLiteral("\"JP-1\"")), QStringLiteral("1235"));
    QCOMPARE(totals.value(QStringLiteral("\"EU-1\"")), QStringLiteral("0.3"));
    // Takes the shop back to the three orders of initTestCase.
    const NetSqlTable* orders = db()->base_modele()->getNsTable(TableOrder::TABLE_NAME);
    QVERIFY(sqlExec(QStringLiteral("DELETE FROM %1 WHERE %2 IN (%3, %4)")
                        .arg(orders->sqlName(), orders->syncId()->sqlNameWithTable())
                        .arg(yen)
                        .arg(sum)));
}

// Each report keeps its separators and period; the choices come back at the next opening, a
// settings file that can't be read is written anew, and another project starts afresh.
void TestOrdersFrames::exportSettingsPerReportAndProject()
{
    // Cut off in the middle of an attribute, so the file can't be parsed. The page must still
    // open, and the first change must replace the file with one that reads well, as checked
    // further down.
    writeFile(ExportGlobalSettings::filePath(), "<Serializable><type_current val=");
    const QDate start(2024, 1, 5);
    {
        WidgetExportStatistics page;
        QVERIFY(showOnScreen(&page));
        pickComboData(page.findChild<QComboBox*>(QStringLiteral("cb_separator")), QStringLiteral(";"));
        pickComboData(page.findChild<QComboBox*>(QStringLiteral("cb_number_format")), QStringLiteral(","));
        page.startDate()->setDate(start, false);
        page.endDate()->setDate(start.addDays(3), false);
        pickComboData(page.findChild<QComboBox*>(QStringLiteral("cb_type_object")), 2);
        // The customers report shows its own separators and period.
        QCOMPARE(page.findChild<QComboBox*>(QStringLiteral("cb_separator"))->currentData().toString(), QStringLiteral(","));
        QCOMPARE(page.findChild<QComboBox*>(QStringLiteral("cb_number_format"))->currentData().toString(), QStringLiteral("."));
        QCOMPARE(page.startDate()->date(), QDate::currentDate().addDays(-7));
        // Back to the orders, so that the next page opens on them and their separator and dates
        // can be checked without touching the combo.
        pickComboData(page.findChild<QComboBox*>(QStringLiteral("cb_type_object")), 1);
    }
    ExportGlobalSettings stored;
    QVERIFY2(stored.read(ExportGlobalSettings::filePath()), "the unreadable file was not written anew");
    QCOMPARE(stored.mOrders.mSeparator, QStringLiteral(";"));
    // The customers' separator is still the default, although the orders' one was changed on the
    // same page.
    QCOMPARE(stored.mCustomers.mSeparator, QStringLiteral(","));
    {
        WidgetExportStatistics page;
        QCOMPARE(page.findChild<QComboBox*>(QStringLiteral("cb_separator"))->currentData().toString(), QStringLiteral(";"));
        QCOMPARE(page.startDate()->date(), start);
        QCOMPARE(page.endDate()->date(), start.addDays(3));
    }

    // Another project on this computer: its own file, the defaults.
    const QString firstFile = ExportGlobalSettings::filePath();
    // The path is asked for again inside the action, while the other project is open, since it
    // depends on the current project. It must be the first path again afterwards.
    QVERIFY(inOtherProject([&] {
        QVERIFY(ExportGlobalSettings::filePath() != firstFile);
        WidgetExportStatistics page;
        QCOMPARE(page.findChild<QComboBox*>(QStringLiteral("cb_separator"))->currentData().toString(), QStringLiteral(","));
        QCOMPARE(page.startDate()->date(), QDate::currentDate().addDays(-7));
    }));
    QCOMPARE(ExportGlobalSettings::filePath(), firstFile);
}

// A link to a device is not replaced by a report.
void TestOrdersFrames::exportTargetMustBeARegularFile()
{
    const QString link = exportFile(QStringLiteral("device-link.csv"));
    // link() fails when the name is taken, so a link left by an interrupted run is removed first.
    QFile::remove(link);
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), link));
    WidgetExportStatistics page;
    QVERIFY(showOnScreen(&page));
    QVERIFY(chooseTargetFile(page, link));
    page.startDate()->clearDate(false);
    // Yes would accept a replacement if one were offered, yet the refusal must be the only
    // message.
    MessageBoxAnswer answers{QMessageBox::Yes};
    merchantClick(page.findChild<QPushButton*>(QStringLiteral("bt_generate")), Qt::LeftButton);
    QCOMPARE(answers.texts, QStringList{QStringLiteral("%1 is not a regular file: choose another file for the report.").arg(link)});
    // Checks the link itself and then its target: a report moved over it would have left a regular
    // file under this name.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), QStringLiteral("/dev/null"));
    QFile::remove(link);
}

// At 1366 × 768 the whole page shows, "Generate file" included, without scrolling.
void TestOrdersFrames::exportPageFitsTheScreen()
{
    FrameExportStatistics frame(nullptr);
    // The height comes to 698, less than the screen's 768.
    frame.resize(1366, 768 - 40 - 30);
    QVERIFY(showOnScreen(&frame));
    settleScreen(&frame);
    QPushButton* generate = frame.page()->findChild<QPushButton*>(QStringLiteral("bt_generate"));
    // The button's place is given relative to its direct parent, so it is mapped to the frame
    // before being compared with the frame's area.
    const QRect inFrame(generate->mapTo(&frame, QPoint()), generate->size());
    QVERIFY2(frame.rect().contains(inFrame), qPrintable(QStringLiteral("at %1, %2").arg(inFrame.y()).arg(inFrame.bottom())));
    // Lying within the frame is not enough, since a scroll area could still clip the button. The
    // visible region is in the button's own coordinates, and taking it from the button's full area
    // must leave nothing.
    QVERIFY((QRegion(generate->rect()) - generate->visibleRegion()).isEmpty());
}

// The customer's full name each order of the list shows, by order id.
static QMap<long long, QString> shownCustomerNames(DBViewOrders* list)
{
    QAbstractItemModel* model = list->dbView()->tableView()->model();
    // Stays at -1 when no column has that title; the row loop then doesn't run and the map is
    // empty.
    int column = -1;
    for (int i = 0; i < model->columnCount(); ++i) {
        if (model->headerData(i, Qt::Horizontal).toString() == EditionAddressDialog::label_Fullname())
            column = i;
    }
    QMap<long long, QString> names;
    // Keyed by the order's id and not by row, so the result can be compared with the database
    // whatever way the list is sorted.
    for (int row = 0; column >= 0 && row < model->rowCount(); ++row)
        names.insert(list->dbView()->model()->documentId(row).sqlId(), model->index(row, column).data().toString());
    return names;
}

// The same as the database holds it.
static QMap<long long, QString> storedCustomerNames()
{
    const NetSqlTable* orders = db()->base_modele()->getNsTable(TableOrder::TABLE_NAME);
    const NetSqlTable* customers = db()->base_modele()->getNsTable(TableCustomer::TABLE_NAME);
    QSqlQuery query(db()->database());
    // Stays empty when the query fails, which can't equal what the list shows as long as it has
    // orders.
    QMap<long long, QString> names;
    // The LEFT JOIN keeps the orders that have no customer, their null name becoming an empty
    // string. A plain join would drop them, and the two maps would no longer have the same keys.
    if (!query.exec(QStringLiteral("SELECT o.%1, c.%2 FROM %3 o LEFT JOIN %4 c ON c.%5 = o.%6")
                        .arg(orders->syncId()->sqlName(), customers->getField(TableCustomer::F_FULLNAME)->sqlName(),
                             orders->sqlName(), customers->sqlName(), customers->syncId()->sqlName(),
                             orders->foreignKeyOnTable(TableCustomer::TABLE_NAME)->sqlName())))
        return names;
    while (query.next())
        names.insert(query.value(0).toLongLong(), query.value(1).toString());
    return names;
}

// A customer removed from the customers list no longer shows in the orders list, open beside it:
// the orders it had show what the database holds.
void TestOrdersFrames::ordersListFollowsCustomerRemoval()
{
    const long long bob = saveCustomer(QStringLiteral("Bob Leaving"), QStringLiteral("bob@example.com"));
    QVERIFY(bob > 0);
    for (int i = 0; i < 2; ++i)
        QVERIFY(saveOrder(bob, {{TableOrder::F_ORDER_IDENTIFIER, QStringLiteral("B-%1").arg(i)}}) > 0);

    FrameEditionClientsCommandes frame(nullptr);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // Makes sure that the name was shown on both orders beforehand; without this, its absence at
    // the end would prove nothing.
    QCOMPARE(shownCustomerNames(frame.viewOrders()).values().count(QStringLiteral("Bob Leaving")), 2);

    merchantClick(frame.toggles()->button(FrameEditionClientsCommandes::VIEW_CUSTOMERS), Qt::LeftButton);
    DBView* customers = frame.viewCustomers()->dbView();
    int row = 0;
    // Found by id, since the row depends on how the list is sorted. The row equals the row count
    // when nothing was found, which the next check rules out.
    while (row < customers->model()->rowCount() && customers->model()->documentId(row).sqlId() != bob)
        ++row;
    QVERIFY(row < customers->model()->rowCount());
    QTableView* table = customers->tableView();
    // visualRect gives viewport coordinates, so the click goes to the viewport. The customers list
    // was brought on show above, as a real click needs the row laid out on screen.
    merchantClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(row, 0)).center());
    // The selection must be this customer alone, as the button removes what is selected.
    QCOMPARE(customers->selectedDocIds(), QList<DocumentID>{DocumentID(MarketDatabaseModel::DOCUMENT_CUSTOMER_ACCOUNT, bob)});
    {
        MessageBoxAnswer answers{QMessageBox::Yes};
        merchantClick(frameButton(frame, "Remove", FrameEditionClientsCommandes::VIEW_CUSTOMERS), Qt::LeftButton);
        QCOMPARE(answers.count, 1);
    }
    for (int i = 0; i < customers->model()->rowCount(); ++i)
        QVERIFY(customers->model()->documentId(i).sqlId() != bob);

    merchantClick(frame.toggles()->button(FrameEditionClientsCommandes::VIEW_ORDERS), Qt::LeftButton);
    QCOMPARE(frame.stack()->currentWidget(), frame.viewOrders());
    // Read from the same frame, not a new one, so the orders list must have refreshed by itself
    // after the removal.
    const QMap<long long, QString> shown = shownCustomerNames(frame.viewOrders());
    QCOMPARE(shown, storedCustomerNames());
    // The comparison above would also pass if the database had kept the name on the orders; this
    // rules that out.
    QVERIFY(!shown.values().contains(QStringLiteral("Bob Leaving")));
}

TM_REGISTER_TEST(TestOrdersFrames);
#include "tst_orders_frames.moc"
