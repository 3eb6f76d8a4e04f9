// Removing a category that holds ten thousand products, in the categories window with its long
// work shown as the program shows it: the window stays painted (no gap of the GUI thread's
// timer beyond 0.2 s), the move and the removal are one transaction (a removal refused at its
// end leaves every product where it was), and afterwards every product has a category, its
// move in the change log. Its box's Stop rolls the removal back and says so.
#include "CategoryRemoval.h"
#include "DanglingRows.h"
#include "GuiStall.h"
#include "MissingPart.h"
#include "TestFiles.h"
#include "TestMain.h"

#include "FileUtils.h"
#include "FormProduct.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LongWork.h"
#include "LongWorkProgress.h"
#include "MarketDatabaseModel.h"
#include "ProjectShop.h"
#include "SystemTables.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlError>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// These come on top of the three products the demo already has in "Musique".
const int LARGE_CATEGORY = 10000;

const LocalSqlDatabase* largeDb()
{
    return ProjectShop::instance()->activeLocalDB();
}

// A failing query is logged and gives -1, a value no check expects, so it can't be taken for an
// empty result.
long long countOf(const QString& sql)
{
    QSqlQuery query(largeDb()->database());
    if (!query.exec(sql) || !query.next()) {
        qWarning() << sql << query.lastError().text();
        return -1;
    }
    return query.value(0).toLongLong();
}

} // namespace

class TestCategoryRemovalLarge : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    // Qt Test runs these in the order declared, on the one project opened in initTestCase(). This
    // one must leave everything in place, as the next needs the full category.
    void stopLeavesEverythingAsItWas();
    void manyProductsMovedInOneTransaction();

private:
    QTemporaryDir mDir;
    // The categories, the bulk's first product, and what the checks read.
    long long mMusic = -1;
    long long mSoftware = -1;
    long long mRoot = -1;
    // Pieces of SQL built once in initTestCase(): mBulk is a bracketed SELECT of the ids of the
    // products added, and the other three are complete COUNT queries limited to those ids.
    QString mBulk;
    QString mLogged;
    QString mInRoot;
    QString mInMusic;
};

void TestCategoryRemovalLarge::initTestCase()
{
#ifndef TM_DEMO_PROJECTS_DIR
    TM_MISSING("the build makes no demo projects");
#endif
    QVERIFY(mDir.isValid());
    useTestFolders(mDir.path());
    MarketDatabaseModel::initSettingsNexaDBForShop();
    // Its box, with the Stop button, is what the first test looks for; cleanupTestCase() takes the
    // runner away again.
    LongWorkProgress::install();
#ifdef TM_DEMO_PROJECTS_DIR
    const QString folder = mDir.filePath(QStringLiteral("large"));
    QVERIFY(FileUtils::copyDir(QStringLiteral(TM_DEMO_PROJECTS_DIR "/demo_numeric_products"), folder));
    QVERIFY2(ProjectShop::instance()->openProject(folder, false, nullptr),
             qPrintable(ProjectShop::instance()->errorMessage()));
    ProjectShop::instance()->loadLangObjects();
    const LocalSqlDatabase* database = largeDb();
    const TableProduct* products = productTableOf(database);
    const TableRelation* links = categoryLinkTableOf(database);
    const long long music = categoryNamed(database, QStringLiteral("Musique"));
    const long long software = categoryNamed(database, QStringLiteral("Logiciels"));
    const long long root = categoryNamed(database, rootCategoryName());
    QVERIFY(music > 0 && software > 0 && root > 0);
    const auto column = [](const Table* table, const QString& name) { return table->getField(name)->sqlName(); };
    const QString id = products->fieldId()->sqlName();
    const QString defaultCategory = products->fieldDefaultCategory()->sqlName();
    const QString linkProduct = links->fieldLinkTable(products)->sqlName();
    const QString linkCategory = links->fieldLinkTable(database->base_modele()->getNsTable(TableCategory::TABLE_NAME))->sqlName();
    const QString unid = QStringLiteral("lower(hex(randomblob(16)))");
    const Table* changeLog = database->base_modele()->getTable(TableChangeLog::TABLE_NAME);
    QVERIFY(changeLog);
    const QString log = changeLog->sqlName();
    const QString logTable = column(changeLog, TableChangeLog::F_TABLE);
    const QString logRow = column(changeLog, TableChangeLog::F_ROW_ID);

    // The products, each in "Musique" as its default and its link; one in three also in "Logiciels".
    const long long firstNew = countOf(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(id, products->sqlName())) + 1;
    {
        QSqlQuery query(database->database());
        // The products and their links are added in one transaction, so they are written to the
        // file together at COMMIT.
        QVERIFY(query.exec(QStringLiteral("BEGIN IMMEDIATE")));
        // The recursive part counts from 1 to 10000 and each number gives one product, "BULK-1" to
        // "BULK-10000". randomblob() is evaluated for each row, so each gets an identifier of its
        // own. These rows are written by plain SQL, and the checks below count on none of them
        // being in the change log.
        QVERIFY2(query.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                           "INSERT INTO %2 (%3, %4, %5, %6, %7) SELECT 'BULK-' || i, 10, %8, %9, "
                                           "1577836800000 FROM n")
                                .arg(LARGE_CATEGORY)
                                .arg(products->sqlName(), column(products, TableProduct::F_REFERENCE),
                                     column(products, FormProduct::F_PRICE), column(products, NetSqlTable::FIELD_UNID_CREATION),
                                     defaultCategory, column(products, NetSqlTable::RESERVED_TIME_CREATION), unid)
                                .arg(music)),
                 qPrintable(query.lastError().text()));
        // The second number is a divisor of the product's id: 1 links every product to "Musique",
        // 3 only those whose id is a multiple of three to "Logiciels". In the SQL, the lone "%" is
        // the modulo operator and %10 the tenth placeholder.
        for (const auto& category : {qMakePair(music, 1), qMakePair(software, 3)}) {
            QVERIFY2(query.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) SELECT %5, %6, %7 FROM %8 WHERE %5 >= %9 AND %5 % %10 = 0")
                                    .arg(links->sqlName(), linkProduct, linkCategory, column(links, NetSqlTable::FIELD_UNID_CREATION), id)
                                    .arg(category.first)
                                    .arg(unid, products->sqlName())
                                    .arg(firstNew)
                                    .arg(category.second)),
                     qPrintable(query.lastError().text()));
        }
        QVERIFY(query.exec(QStringLiteral("COMMIT")));
    }
    mMusic = music;
    mSoftware = software;
    mRoot = root;
    // A subquery and not a list of ids, so that the text stays short with ten thousand products.
    mBulk = QStringLiteral("(SELECT %1 FROM %2 WHERE %1 >= %3)").arg(id, products->sqlName()).arg(firstNew);
    const QString bulk = mBulk;
    // Counts the change log's rows about the added products. It must be 0 until a removal
    // succeeds.
    mLogged = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = '%3' AND %4 IN ")
                               .arg(log, logTable, products->name(), logRow)
        + bulk;
    mInRoot = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3 AND %4 IN %5")
                               .arg(links->sqlName(), linkCategory)
                               .arg(root)
                               .arg(linkProduct, bulk);

    // Goes by the default category and not by the links, unlike mInRoot, which counts links.
    mInMusic = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3 AND %4 IN ").arg(products->sqlName(), defaultCategory).arg(music).arg(id) + bulk;
#endif
}

void TestCategoryRemovalLarge::cleanupTestCase()
{
    // The runner is static and outlives this class; left in place, it would still serve whatever
    // runs next in the process.
    LongWork::setRunner(nullptr);
    if (largeDb())
        verifyNoDanglingRows();
    ProjectShop::instance()->closeProject();
}

// Stop pressed while the removal waits for the file (another writer holds it): the removal is
// rolled back whole, nothing is moved or logged, the category stays, and the message says so.
void TestCategoryRemovalLarge::stopLeavesEverythingAsItWas()
{
#ifdef TM_DEMO_PROJECTS_DIR
    // Counts the whole log and not only the added products, so that an entry about a link or the
    // category would show too.
    const QString changeLogSize = QStringLiteral("SELECT COUNT(*) FROM %1")
                                      .arg(largeDb()->base_modele()->getTable(TableChangeLog::TABLE_NAME)->sqlName());
    const long long logged = countOf(changeLogSize);
    QSqlQuery writer(largeDb()->database());
    // IMMEDIATE takes the file's write lock at once, though nothing is written: a removal on
    // another connection has to wait, which leaves time to press Stop.
    QVERIFY(writer.exec(QStringLiteral("BEGIN IMMEDIATE")));
    bool pressed = false;
    QTimer watch;
    watch.setInterval(20);
    QElapsedTimer held;
    held.start();
    // The timer fires in the event loop that runs while removeCategoriesAsMerchant() is at work.
    // The lambda uses this function's variables by reference, so the timer must not outlive them.
    connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* stop = widget->findChild<QPushButton*>(QStringLiteral("longWorkStop"));
            // The box is found by its button's object name among all top-level windows. The button
            // is clicked once only, and not before it is visible and enabled.
            if (!pressed && stop && stop->isVisible() && stop->isEnabled()) {
                merchantClick(stop, Qt::LeftButton);
                pressed = true;
            }
        }
        // The writer lets go once Stop is pressed (or, failing that, before the removal would give up).
        if ((pressed || held.elapsed() > 8000) && writer.isActive()) {
            writer.exec(QStringLiteral("COMMIT"));
            // finish() makes the query inactive, so that COMMIT isn't sent a second time, here or
            // after the run.
            writer.finish();
            watch.stop();
        }
    });
    watch.start();
    QStringList messages;
    const CategoryRemovalRun run = removeCategoriesAsMerchant({mMusic}, Qt::Key_Y, &messages);
    watch.stop();
    // Reached with an active query only if the timer never let go; an open transaction would block
    // the next test's writes.
    if (writer.isActive())
        writer.exec(QStringLiteral("COMMIT"));
    QVERIFY2(run.problem.isEmpty(), qPrintable(run.problem));
    // Without this, a removal that failed for another reason could pass for one that was stopped.
    QVERIFY2(pressed, "the removal's box with its Stop did not show");
    QCOMPARE(run.result, int(QDialog::Rejected));
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(QStringLiteral("stopped")), qPrintable(messages.first()));
    // All 10000 products still have "Musique" as their default; together with the log's size and
    // the links to the root, this shows that no part of the move was kept.
    QCOMPARE(countOf(mInMusic), qint64(LARGE_CATEGORY));
    QCOMPARE(countOf(changeLogSize), logged);
    QCOMPARE(countOf(mInRoot), 0);
    DocumentCategory category(largeDb(), -1);
    QVERIFY(category.load(mMusic));
#endif
}

void TestCategoryRemovalLarge::manyProductsMovedInOneTransaction()
{
#ifdef TM_DEMO_PROJECTS_DIR
    const LocalSqlDatabase* database = largeDb();
    const TableProduct* products = productTableOf(database);
    const TableRelation* links = categoryLinkTableOf(database);
    const long long music = mMusic;
    const long long software = mSoftware;
    const long long root = mRoot;
    const auto column = [](const Table* table, const QString& name) { return table->getField(name)->sqlName(); };
    const QString id = products->fieldId()->sqlName();
    const QString defaultCategory = products->fieldDefaultCategory()->sqlName();
    const QString linkProduct = links->fieldLinkTable(products)->sqlName();
    const QString linkCategory = links->fieldLinkTable(database->base_modele()->getNsTable(TableCategory::TABLE_NAME))->sqlName();
    const Table* changeLog = database->base_modele()->getTable(TableChangeLog::TABLE_NAME);
    const QString log = changeLog->sqlName();
    const QString logTable = column(changeLog, TableChangeLog::F_TABLE);
    const QString logRow = column(changeLog, TableChangeLog::F_ROW_ID);
    const QString bulk = mBulk;
    const QString logged = mLogged;
    const QString inRoot = mInRoot;

    // Refused at its very end (the category's own row), the whole removal is undone.
    QSqlQuery trigger(database->database());
    // An ordinary trigger this time, not a TEMP one: it is part of the file's schema and so acts
    // whichever connection deletes the row. It fires on the category's own row, when the products
    // have already been moved.
    QVERIFY2(trigger.exec(QStringLiteral("CREATE TRIGGER refuse_category_removal BEFORE DELETE ON %1 "
                                         "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                              .arg(database->base_modele()->getNsTable(TableCategory::TABLE_NAME)->sqlName())),
             qPrintable(trigger.lastError().text()));
    QStringList warnings;
    CategoryRemovalRun run = removeCategoriesAsMerchant({music}, Qt::Key_Y, &warnings);
    // Dropped before the checks and before the second run, which must be able to delete the
    // category.
    QVERIFY(trigger.exec(QStringLiteral("DROP TRIGGER refuse_category_removal")));
    QVERIFY2(run.problem.isEmpty(), qPrintable(run.problem));
    QCOMPARE(run.result, int(QDialog::Rejected));
    QCOMPARE(warnings.size(), 1);
    QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3 AND %4 IN ").arg(products->sqlName(), defaultCategory).arg(music).arg(id) + bulk),
             qint64(LARGE_CATEGORY));
    // The log entries and the new links were undone together with the move of the default
    // category.
    QCOMPARE(countOf(logged), 0);
    QCOMPARE(countOf(inRoot), 0);

    // Made after the refused run, so the single notice expected below is that of the successful
    // one.
    QSignalSpy notices(GlobalNexaDBEventDispatcher::instance(), &GlobalNexaDBEventDispatcher::tableDatasChanged);
    GuiStall watch;
    watch.start();
    run = removeCategoriesAsMerchant({music}, Qt::Key_Y);
    watch.stop();
    const double stall = watch.longestMs();
    QVERIFY2(run.problem.isEmpty(), qPrintable(run.problem));
    QCOMPARE(run.result, int(QDialog::Accepted));
    // 10003 products: the 10000 added and the demo's three. value(0) gives an empty text when no
    // question was asked, so the check fails instead of reading past the list.
    QVERIFY2(run.questions.value(0).contains(QStringLiteral("holds %1 product").arg(LARGE_CATEGORY + 3)), qPrintable(run.questions.value(0)));
    qInfo("removal of a category of %d products: longest stall %.0f ms", LARGE_CATEGORY + 3, stall);
    // A window held, not the merchant's figure, which bench_category_removal prints.
    QVERIFY2(stall < GUI_FREEZE_MS, qPrintable(QStringLiteral("the GUI thread stalled %1 ms").arg(stall, 0, 'f', 0)));
    // Too many to name: the lists of products hear of products not named, and read them all again.
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.first().at(0).toString(), TableProduct::TABLE_NAME);
    QVERIFY(notices.first().at(1).value<QVector<long long>>().isEmpty());

    // One in three went to "Logiciels", linked there already; the others to the root, linked to it.
    const long long inSoftware = LARGE_CATEGORY / 3;
    QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3 AND %4 IN ").arg(products->sqlName(), defaultCategory).arg(software).arg(id) + bulk),
             inSoftware);
    // The rest, 10000 - 3333 = 6667, has the root as its default, and the next check finds as many
    // links to it: one new link for each, and none for those that went to "Logiciels".
    QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3 AND %4 IN ").arg(products->sqlName(), defaultCategory).arg(root).arg(id) + bulk),
             LARGE_CATEGORY - inSoftware);
    QCOMPARE(countOf(inRoot), LARGE_CATEGORY - inSoftware);
    // Not limited to the added products: the demo's own three must have lost their link to
    // "Musique" as well.
    QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3").arg(links->sqlName(), linkCategory).arg(music)), 0);
    // Every product's move is in the change log, each new link too, each under a sequence of its own.
    QCOMPARE(countOf(logged), qint64(LARGE_CATEGORY));
    // Joins each log entry to its link by row id, table name and the identifier both carry, so an
    // entry with another identifier isn't counted. The result must be the 6667 links to the root.
    // The first arg() call fills nine placeholders, the most it takes at once.
    QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM %1 c JOIN %2 l ON l.%3 = c.%4 AND c.%5 = '%6' "
                                    "AND c.%7 = l.%8 WHERE l.%9 = %10 AND l.%11 IN ")
                         .arg(log, links->sqlName(), links->fieldId()->sqlName(), logRow, logTable, links->name(),
                              column(changeLog, TableChangeLog::F_UNID),
                              column(links, NetSqlTable::FIELD_UNID_CREATION), linkCategory)
                         .arg(root)
                         .arg(linkProduct)
                     + bulk),
             LARGE_CATEGORY - inSoftware);
    // The same count as mLogged, but of distinct sequence numbers: 10000 again means that no two
    // products share one. The text is copied first, as replace() changes the string it is called
    // on.
    QCOMPARE(countOf(QString(logged).replace(QStringLiteral("COUNT(*)"),
                                             QStringLiteral("COUNT(DISTINCT %1)").arg(column(changeLog, TableChangeLog::F_SEQUENCE)))),
             qint64(LARGE_CATEGORY));
    // Over the whole shop: every product has a default category and at least one link, those the
    // removal didn't concern included.
    QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM %1 p WHERE p.%2 IS NULL OR NOT EXISTS "
                                    "(SELECT 1 FROM %3 r WHERE r.%4 = p.%5)")
                         .arg(products->sqlName(), defaultCategory, links->sqlName(), linkProduct, id)),
             0);
    DocumentCategory category(database, -1);
    QVERIFY(!category.load(music));
    qInfo("%d products moved, longest GUI stall %.0f ms", LARGE_CATEGORY, double(stall));
#endif
}

TM_REGISTER_TEST(TestCategoryRemovalLarge);

#include "tst_category_removal_large.moc"
