// What another program writes in the project's file (a plain SQLite connection, without this
// program's functions or connections): the keyword search and the open lists follow it, at the
// next opening and while the project is open; the opening's indexing of those texts shows how far
// it is and stops on Stop.
#include "ConditionWait.h"
#include "TestMain.h"
#include "ModelDatabase.h"

#include "ColumnDef.h"
#include "DBView.h"
#include "DBViewModel.h"
#include "DanglingRows.h"
#include "Document.h"
#include "Errorable.h"
#include "FullTextIndexerRequester.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "HeldWriteLock.h"
#include "LongWork.h"
#include "LongWorkBox.h"
#include "MerchantClicks.h"
#include "ModelViewIndexDef.h"
#include "NetSqlTableLocalized.h"
#include "NexaDBView.h"
#include "SortKeyGaps.h"
#include "SortKeys.h"
#include "TransactionSqlToken.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <memory>

// Named: the tests of this folder are built as one unit.
namespace writtenelsewhere {

const int DOC_ARTICLE = 101;
const int ARTICLES = 60;

// Articles with a reference and a name per language, both found by the keyword search.
class ArticleModel : public NetSqlDatabase
{
public:
    ArticleModel()
    {
        auto* article = new NetSqlTable("article", this);
        (new Field(article, "reference", FieldTypeDef::TypeVarchar, 32))->setSortKey(true);
        auto* localized = new NetSqlTableLocalized("article", this);
        (new Field(localized, "loc_name", FieldTypeDef::TypeVarchar, 128))->setSortKey(true);
    }

    bool initializeDocuments() override
    {
        DocumentInfos::initSystemDocumentDefs(this);
        documentInfos() << (DocumentDef(DOC_ARTICLE, getNsTable("article"))
                            << DocumentField("loc_name", getNsTableLocalized("article"))
                            << DocumentField("reference", getNsTable("article")));
        return true;
    }
};

enum ArticleColumn { ARTICLE_NAME, ARTICLE_REFERENCE };

// Whether a worker thread asked whether to stop (as one waiting for another program's write lock
// asks between two tries).
std::atomic<bool> gWorkerAskedStop {false};

bool stopAskedNoted()
{
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        gWorkerAskedStop = true;
    return LongWork::stopRequested();
}

class ArticlesView : public NexaDBView
{
public:
    explicit ArticlesView(const LocalSqlDatabase* db) : NexaDBView(nullptr, DOC_ARTICLE, nullptr) { setDatabase(db); }

    void initViewColumns() override
    {
        auto* def = new ModelViewIndexDef(false);
        auto* name = new ColumnDef;
        name->addField(DOC_ARTICLE, "Name", "loc_name", FormatingValueProperty::DISPLAY_TEXT);
        auto* reference = new ColumnDef;
        reference->addField(DOC_ARTICLE, "Reference", "reference", FormatingValueProperty::DISPLAY_TEXT);
        *def << name << reference;
        dbView()->setModelViewIndexDef(def);
    }
};

} // namespace writtenelsewhere

using namespace writtenelsewhere;

class TestWrittenElsewhere : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void searchAndListFollow_data();
    void searchAndListFollow();
    void openingIndexesWithProgressAndStops();
    void conflictClauseOnAMarkedRow_data();
    void conflictClauseOnAMarkedRow();
    void previousMarkTriggersReplacedWithoutKeysMadeAgain();
    void closingWhileAnotherProgramHoldsTheLock();

private:
    bool open();
    // Runs `statements` on a connection of another program; empty, else the first failure.
    QString otherProgram(const QStringList& statements) const;
    long long addArticle(const QString& reference, const QString& name);
    // The references the keyword search finds for `text`, sorted.
    QStringList found(const QString& text);
    QVariant scalar(const QString& sql) const { return modelScalar(mDb.get(), sql); }
    QString idOf(const QString& reference) const
    {
        return scalar("SELECT sqlid_reserved_id FROM article WHERE vc_32_reference = '" + reference + "'").toString();
    }
    static QStringList column(DBViewModel* model, int column);
    // The first text whose sort key is not its own (keys equal to `leftOut` left out), else empty.
    QString keysOutOfStep(const QByteArray& leftOut = QByteArray()) const;
    // The languages whose count of articles without a keyed name is not that of the rows.
    int gapsOutOfStep() const;

    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<ArticleModel> mModel;
    std::unique_ptr<LocalSqlDatabase> mDb;
    long long mLang = -1;
};

void TestWrittenElsewhere::init()
{
    mDir.reset(new QTemporaryDir);
    mModel.reset(new ArticleModel);
    QVERIFY(open());
    mLang = addModelLang(*mModel, mDb.get(), "fr-fr");
    QVERIFY(mLang >= 0);
    GlobalNexaDBEventDispatcher::setCurrentIdLang(mLang);
}

void TestWrittenElsewhere::cleanup()
{
    GlobalNexaDBEventDispatcher::setCurrentIdLang(-1);
    if (mDb)
        mDb->close();
    mDb.reset();
    mModel.reset();
    mDir.reset();
}

bool TestWrittenElsewhere::open()
{
    return openModelDatabase(*mModel, mDir->filePath("shop.db"), mDb);
}

QString TestWrittenElsewhere::otherProgram(const QStringList& statements) const
{
    return otherProgramRuns(mDir->filePath("shop.db"), statements);
}

long long TestWrittenElsewhere::addArticle(const QString& reference, const QString& name)
{
    Document doc(mDb.get(), DOC_ARTICLE, mLang);
    doc.setValue("reference", reference);
    doc.setValue("loc_name", name);
    return doc.saveAndMarkAsUpdated() ? doc.sqlId() : -1;
}

QStringList TestWrittenElsewhere::column(DBViewModel* model, int column)
{
    model->ensureRowFetched(model->totalRowCount() - 1);
    QStringList values;
    for (int row = 0; row < model->rowCount(); ++row)
        values << model->index(row, column).data().toString();
    return values;
}

QStringList TestWrittenElsewhere::found(const QString& text)
{
    ArticlesView view(mDb.get());
    view.initializeDocView();
    view.setSearchText(text);
    DBViewModel* model = view.dbView()->model();
    if (!QTest::qWaitFor([model] { return !model->isReading(); }, CONDITION_WAIT_MS))
        return {"the search did not end"};
    if (!model->lastError().isEmpty())
        return {model->lastError()};
    QStringList references = column(model, ARTICLE_REFERENCE);
    references.sort();
    return references;
}

QString TestWrittenElsewhere::keysOutOfStep(const QByteArray& leftOut) const
{
    QSqlQuery query(mDb->database());
    if (!query.exec("SELECT vc_128_loc_name, vc_128_loc_name_sortkey FROM article_loc UNION ALL "
                    "SELECT vc_32_reference, vc_32_reference_sortkey FROM article"))
        return query.lastError().text();
    const QLocale locale = SortKeys::localeOfLanguage("fr-fr");
    while (query.next()) {
        const QVariant key = query.value(1);
        if (!leftOut.isEmpty() && key.toByteArray() == leftOut)
            continue;
        if (query.value(0).isNull() ? !key.isNull() : key.toByteArray() != SortKeys::key(query.value(0).toString(), locale))
            return query.value(0).toString();
    }
    return QString();
}

int TestWrittenElsewhere::gapsOutOfStep() const
{
    return scalar(QString("SELECT COUNT(*) FROM system_lang AS l WHERE (SELECT missing FROM %1 WHERE name = "
                          "'article_loc.vc_128_loc_name_sortkey' AND lang = l.rowid) IS NOT (SELECT COUNT(*) FROM article) - "
                          "(SELECT COUNT(*) FROM article_loc AS k WHERE k.sqlid_fk_system_lang_id = l.rowid AND "
                          "k.vc_128_loc_name_sortkey IS NOT NULL AND EXISTS (SELECT 1 FROM article AS a WHERE "
                          "a.sqlid_reserved_id = k.sqlid_fk_article_id))")
                      .arg(QLatin1String(SortKeyGaps::TABLE)))
        .toInt();
}

void TestWrittenElsewhere::searchAndListFollow_data()
{
    QTest::addColumn<bool>("whileOpen");
    QTest::addColumn<bool>("olderFile");
    // Only the row removed elsewhere selected: none takes its place.
    QTest::addColumn<bool>("removedAloneSelected");
    QTest::newRow("at the next opening") << false << false << false;
    QTest::newRow("while open, the list on screen") << true << false << false;
    QTest::newRow("while open, the removed row alone selected") << true << false << true;
    // A file an earlier version left, without the marks: made at the opening.
    QTest::newRow("older file, while open") << true << true << false;
}

// Another program renames an article, inserts one with its name (no unique id) and removes one
// with its names: the keyword search finds the new words, not the old ones nor the removed
// article; a list on screen shows the renamed and inserted rows and drops the removed one, the
// merchant's place and selection kept (the removed row leaves the selection).
void TestWrittenElsewhere::searchAndListFollow()
{
    QFETCH(bool, whileOpen);
    QFETCH(bool, olderFile);
    QFETCH(bool, removedAloneSelected);
    {
        TransactionSqlToken token(mDb.get());
        for (int i = 0; i < ARTICLES; ++i)
            QVERIFY(addArticle(QString("A-%1").arg(i, 2, 10, QChar('0')), QString("Fleurie %1").arg(i, 2, 10, QChar('0'))) >= 0);
        QVERIFY(token.commit());
    }
    // The program's own writes leave no mark: they are indexed as they are made.
    const QString marks = "SELECT COUNT(*) FROM " + FullTextIndexerRequester::TO_INDEX_TABLE;
    QCOMPARE(scalar(marks).toInt(), 0);
    QCOMPARE(found("fleurie 12"), QStringList {"A-12"});
    if (olderFile) {
        mDb->close();
        QStringList drops {"DROP TABLE " + FullTextIndexerRequester::TO_INDEX_TABLE};
        QSqlDatabase file = QSqlDatabase::addDatabase("QSQLITE", "olderFile");
        file.setDatabaseName(mDir->filePath("shop.db"));
        QVERIFY(file.open());
        {
            QSqlQuery query(file);
            QVERIFY(query.exec("SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'system_fts_mark_%'"));
            while (query.next())
                drops.prepend("DROP TRIGGER \"" + query.value(0).toString() + "\"");
        }
        file.close();
        file = QSqlDatabase();
        QSqlDatabase::removeDatabase("olderFile");
        QVERIFY(drops.size() > 3);
        QCOMPARE(otherProgram(drops), QString());
        QVERIFY(open());
    }

    const QString a05 = idOf("A-05");
    const QString a25 = idOf("A-25");
    QVERIFY(!a05.isEmpty() && !a25.isEmpty());
    std::unique_ptr<ArticlesView> view;
    DBViewModel* model = nullptr;
    DocumentID kept;
    DocumentID top;
    if (whileOpen) {
        view.reset(new ArticlesView(mDb.get()));
        view->resize(600, 300);
        view->initializeDocView();
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        model = view->dbView()->model();
        TM_TRY_VERIFY(!model->isReading());
        QCOMPARE(model->totalRowCount(), ARTICLES);
        // Scrolled down to selected (or A-25 alone).
        const auto rowOf = [model](const QString& id) {
            for (int row = 0; row < model->rowCount(); ++row) {
                if (model->documentId(row).sqlId() == id.toLongLong())
                    return row;
            }
            return -1;
        };
        QTableView* table = view->dbView()->tableView();
        table->scrollTo(model->index(rowOf(idOf("A-30")), 0), QAbstractItemView::PositionAtTop);
        top = model->documentId(table->rowAt(0));
        QCOMPARE(top.sqlId(), idOf("A-30").toLongLong());
        if (!removedAloneSelected)
            kept = model->documentId(rowOf(idOf("A-21")));
        view->dbView()->setSelectedDocIds(QList<DocumentID> {kept, model->documentId(rowOf(a25))}.mid(removedAloneSelected ? 1 : 0));
        QCOMPARE(view->dbView()->selectedCount(), removedAloneSelected ? 1 : 2);
    } else {
        mDb->close();
    }

    // The windows are told once of one write of another program, once its keys, its record and
    // its index are made: a list reads its rows once.
    QObject listener;
    int notices = 0;
    connect(GlobalNexaDBEventDispatcher::instance(), &GlobalNexaDBEventDispatcher::tableDatasChanged, &listener,
            [&notices](const QString& table) { notices += table == "article" || table == "article_loc"; });
    QCOMPARE(otherProgram({"BEGIN",
                           "UPDATE article_loc SET vc_128_loc_name = 'Écharpe rouge' WHERE vc_128_loc_name = 'Fleurie 12'",
                           "UPDATE article SET vc_32_reference = 'A-22b' WHERE vc_32_reference = 'A-22'",
                           // A document marked already, by a statement with a conflict clause of its own.
                           "UPDATE OR ABORT article_loc SET vc_128_loc_name = 'Fleurie 22 bis' WHERE vc_128_loc_name = 'Fleurie 22'",
                           "INSERT INTO article (vc_32_reference) VALUES ('A-NEW')",
                           "INSERT INTO article_loc (sqlid_fk_article_id, sqlid_fk_system_lang_id, vc_128_loc_name) VALUES "
                           "(last_insert_rowid(), " + QString::number(mLang) + ", 'Mouchoir brodé')",
                           "DELETE FROM article_loc WHERE sqlid_fk_article_id IN (" + a05 + ", " + a25 + ")",
                           "DELETE FROM article WHERE sqlid_reserved_id IN (" + a05 + ", " + a25 + ")",
                           "COMMIT"}),
             QString());

    if (whileOpen) {
        // Within a few seconds of the watcher's pass: the list as the file is.
        TM_TRY_VERIFY(column(model, ARTICLE_NAME).contains("Mouchoir brodé") && !model->isReading());
        const QStringList names = column(model, ARTICLE_NAME);
        QVERIFY(names.contains("Écharpe rouge"));
        QVERIFY(!names.contains("Fleurie 12"));
        const QStringList references = column(model, ARTICLE_REFERENCE);
        QVERIFY(references.contains("A-22b"));
        QVERIFY(!references.contains("A-25"));
        QVERIFY(!references.contains("A-05"));
        QCOMPARE(model->totalRowCount(), ARTICLES - 1);
        // The place kept: the same row at the top, the selection less the removed row.
        QCOMPARE(model->documentId(view->dbView()->tableView()->rowAt(0)), top);
        QCOMPARE(view->dbView()->selectedDocIds(), removedAloneSelected ? QList<DocumentID>() : QList<DocumentID> {kept});
        TM_TRY_COMPARE(scalar(marks).toInt(), 0);
        QCOMPARE(notices, 1);
    } else {
        QVERIFY(open());
        QCOMPARE(scalar(marks).toInt(), 0);
    }
    QCOMPARE(found("écharpe"), QStringList {"A-12"});
    QCOMPARE(found("fleurie 12"), QStringList());
    QCOMPARE(found("a-22b"), QStringList {"A-22b"});
    QCOMPARE(found("fleurie 22 bis"), QStringList {"A-22b"});
    QCOMPARE(found("mouchoir"), QStringList {"A-NEW"});
    QCOMPARE(found("fleurie 25"), QStringList());
    QCOMPARE(found("fleurie 05"), QStringList());
    QCOMPARE(found("fleurie 06"), QStringList {"A-06"});
    QCOMPARE(scalar("SELECT COUNT(*) FROM " + FullTextIndexerRequester::TABLE_NAME + " WHERE rowid IN ("
                    + QString::number(FullTextIndexerRequester::rowIdOf(DOC_ARTICLE, a05.toLongLong())) + ", "
                    + QString::number(FullTextIndexerRequester::rowIdOf(DOC_ARTICLE, a25.toLongLong())) + ")")
                 .toInt(),
             0);
    QCOMPARE(danglingRowsOf(mDb.get()), QStringList());
}

// Thousands of articles another program wrote while the project was closed: the opening indexes
// them on a worker, its box showing a percentage; Stop ends the opening with what was indexed
// kept, and the next opening indexes the rest.
void TestWrittenElsewhere::openingIndexesWithProgressAndStops()
{
    mDb->close();
    const int written = 6000;
    QCOMPARE(otherProgram({"INSERT INTO article (vc_32_reference) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                           "FROM n WHERE i < " + QString::number(written) + ") SELECT 'B-' || i FROM n",
                           "INSERT INTO article_loc (sqlid_fk_article_id, sqlid_fk_system_lang_id, vc_128_loc_name) SELECT "
                           "sqlid_reserved_id, " + QString::number(mLang) + ", 'Bulk ' || vc_32_reference FROM article"}),
             QString());
    QWidget window;
    window.resize(500, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString marks = "SELECT COUNT(*) FROM " + FullTextIndexerRequester::TO_INDEX_TABLE;
    {
        QList<QPair<long long, long long>> told;
        // Held in its course (the opening's other works count other things).
        HeldLongWork held([&told](long long done, long long total) {
            if (total != written)
                return false;
            told << qMakePair(done, total);
            return done > 0 && done < total;
        });
        QString text;
        QString bar;
        bool stopShown = false;
        held.whenHeldAndShown([&](QWidget* box) {
            text = box->findChild<QLabel*>("longWorkText")->text();
            // The bar shows the percentage at its next look at the work.
            auto* progress = box->findChild<QProgressBar*>("longWorkBar");
            QTest::qWaitFor([progress] { return progress->maximum() > 0; }, 1000);
            bar = progress->text();
            auto* stop = box->findChild<QPushButton*>("longWorkStop");
            stopShown = stop && stop->isVisible() && stop->isEnabled();
            if (stopShown)
                merchantClick(stop);
            held.release();
        });
        const LongWork::Sequence opening;
        mDb.reset(new LocalSqlDatabase(mDir->filePath("shop.db"), mModel.get()));
        Errorable error;
        QVERIFY(mDb->open(false, &error));
        QVERIFY(!mDb->updateSchema(&error));
        QCOMPARE(error.errorCode(), int(LocalSqlDatabase::ERROR_STOPPED));
        QVERIFY(stopShown);
        QVERIFY2(text.contains("another program"), qPrintable(text));
        QVERIFY2(bar.endsWith('%') && bar != "0.0%", qPrintable(bar));
        QVERIFY(!told.isEmpty());
        QCOMPARE(told.first().second, 0LL + written);
        mDb->close();
    }
    QVERIFY(!shownLongWorkBox());
    // What was indexed before the stop is kept; the rest waits.
    QSqlDatabase file = QSqlDatabase::addDatabase("QSQLITE", "stoppedFile");
    file.setDatabaseName(mDir->filePath("shop.db"));
    QVERIFY(file.open());
    {
        QSqlQuery query(file);
        QVERIFY(query.exec(marks) && query.next());
        QVERIFY2(query.value(0).toInt() > 0 && query.value(0).toInt() < written, qPrintable(query.value(0).toString()));
    }
    file.close();
    file = QSqlDatabase();
    QSqlDatabase::removeDatabase("stoppedFile");
    QVERIFY(open());
    QCOMPARE(scalar(marks).toInt(), 0);
    QCOMPARE(found("bulk b-6000"), QStringList {"B-6000"});
    QCOMPARE(found("bulk b-1").size(), 1 + 10 + 100 + 1000);
}

void TestWrittenElsewhere::conflictClauseOnAMarkedRow_data()
{
    QTest::addColumn<QStringList>("statements");
    // What the statements wrote: a count of 1.
    QTest::addColumn<QString>("written");
    const QString renameFirst = "UPDATE article_loc SET vc_128_loc_name = 'Fleurie 1' WHERE vc_128_loc_name = 'Fleurie 01'";
    QTest::newRow("UPDATE OR ABORT") << QStringList {renameFirst, "UPDATE OR ABORT article_loc SET vc_128_loc_name = "
                                                                  "'Échelle' WHERE vc_128_loc_name = 'Fleurie 1'"}
                                     << "SELECT COUNT(*) FROM article_loc WHERE vc_128_loc_name = 'Échelle'";
    QTest::newRow("UPDATE OR FAIL") << QStringList {"UPDATE article SET vc_32_reference = 'A-1' WHERE vc_32_reference = 'A-01'",
                                                    "UPDATE OR FAIL article SET vc_32_reference = 'Z-1' WHERE "
                                                    "vc_32_reference = 'A-1'"}
                                    << "SELECT COUNT(*) FROM article WHERE vc_32_reference = 'Z-1'";
    QTest::newRow("UPDATE OR ROLLBACK, in a transaction")
        << QStringList {"BEGIN", renameFirst,
                        "UPDATE OR ROLLBACK article_loc SET vc_128_loc_name = 'Échelle' WHERE vc_128_loc_name = 'Fleurie 1'",
                        "COMMIT"}
        << "SELECT COUNT(*) FROM article_loc WHERE vc_128_loc_name = 'Échelle'";
    // A mark left by a removed row whose id is given again.
    QTest::newRow("INSERT OR ABORT") << QStringList {"INSERT INTO article (rowid, vc_32_reference) VALUES (1000, 'B-1')",
                                                     "DELETE FROM article WHERE rowid = 1000",
                                                     "INSERT OR ABORT INTO article (rowid, vc_32_reference) VALUES (1000, 'B-2')"}
                                     << "SELECT COUNT(*) FROM article WHERE rowid = 1000 AND vc_32_reference = 'B-2'";
    // The count of a removed language whose id is given again.
    QTest::newRow("INSERT OR FAIL, a language")
        << QStringList {"INSERT INTO system_lang (rowid, vc_16_lang_code) VALUES (50, 'de-de')",
                        "UPDATE sort_key_gaps SET missing = 99 WHERE lang = 50", "DELETE FROM system_lang WHERE rowid = 50",
                        "INSERT OR FAIL INTO system_lang (rowid, vc_16_lang_code) VALUES (50, 'it-it')"}
        << "SELECT COUNT(*) FROM system_lang WHERE rowid = 50 AND vc_16_lang_code = 'it-it'";
}

// Another program's statement with a conflict clause of its own, on a row its previous statement
// marked already: written, the row marked, and its key made at the opening; a language's count
// made again.
void TestWrittenElsewhere::conflictClauseOnAMarkedRow()
{
    QFETCH(QStringList, statements);
    QFETCH(QString, written);
    for (int i = 1; i <= 3; ++i)
        QVERIFY(addArticle(QString("A-%1").arg(i, 2, 10, QChar('0')), QString("Fleurie %1").arg(i, 2, 10, QChar('0'))) >= 0);
    mDb->close();
    QCOMPARE(otherProgram(statements), QString());
    QVERIFY(open());
    QCOMPARE(scalar(written).toInt(), 1);
    QCOMPARE(scalar("SELECT COUNT(*) FROM " + QLatin1String(SortKeys::TO_MAKE_TABLE)).toInt(), 0);
    QCOMPARE(keysOutOfStep(), QString());
    QCOMPARE(gapsOutOfStep(), 0);
}

// A file whose sort key triggers are the previous version's (their marks written with a conflict
// clause, right all the same): the opening replaces them, makes the keys of the rows they marked,
// and no other key nor count again.
void TestWrittenElsewhere::previousMarkTriggersReplacedWithoutKeysMadeAgain()
{
    for (int i = 1; i <= 3; ++i)
        QVERIFY(addArticle(QString("A-%1").arg(i, 2, 10, QChar('0')), QString("Fleurie %1").arg(i, 2, 10, QChar('0'))) >= 0);
    const QString previousTriggers = "SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND sql LIKE "
                                     "'%INSERT OR REPLACE INTO sort_key%'";
    QCOMPARE(scalar("SELECT COUNT(*) FROM (" + previousTriggers + ")").toInt(), 0);
    // The previous version's statements: the mark (or count) inserted with OR REPLACE.
    QStringList older;
    {
        QSqlQuery query(mDb->database());
        QVERIFY(query.exec("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND sql LIKE '%INTO sort_key%'"));
        const QRegularExpression mark("DELETE FROM (sort_keys_to_make|sort_key_gaps) WHERE [^;]*; INSERT INTO");
        while (query.next()) {
            const QString name = query.value(0).toString();
            const QString sql = query.value(1).toString().replace(mark, "INSERT OR REPLACE INTO");
            older << "DROP TRIGGER \"" + name + "\"" << sql;
            if (name == "article_vc_32_reference_sortkey_update")
                QCOMPARE(sql, QString("CREATE TRIGGER \"article_vc_32_reference_sortkey_update\" AFTER UPDATE OF "
                                      "\"vc_32_reference\" ON \"article\" WHEN NEW.\"vc_32_reference\" IS NOT "
                                      "OLD.\"vc_32_reference\" BEGIN UPDATE \"article\" SET \"vc_32_reference_sortkey\" = "
                                      "NULL WHERE rowid = NEW.rowid AND \"vc_32_reference_sortkey\" IS NOT NULL; INSERT OR "
                                      "REPLACE INTO sort_keys_to_make (name, row) SELECT 'article.vc_32_reference_sortkey', "
                                      "rowid FROM \"article\" WHERE rowid = NEW.rowid; END"));
        }
    }
    // The triggers of both names, of both references, of a language's count.
    QCOMPARE(older.size(), 2 * 5);
    mDb->close();
    // Written under those triggers: a name marked; a key and a count made wrong, which making them
    // again would mend.
    QCOMPARE(otherProgram(older + QStringList {"UPDATE sort_key_gaps SET missing = 77",
                                               "UPDATE article SET vc_32_reference_sortkey = x'01' WHERE vc_32_reference = 'A-03'",
                                               "UPDATE article_loc SET vc_128_loc_name = 'Zinnia' WHERE vc_128_loc_name = "
                                               "'Fleurie 02'"}),
             QString());
    QVERIFY(open());
    QCOMPARE(scalar("SELECT COUNT(*) FROM (" + previousTriggers + ")").toInt(), 0);
    QCOMPARE(scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND sql LIKE '%INTO sort_key%'").toInt(), 5);
    QCOMPARE(scalar("SELECT COUNT(*) FROM " + QLatin1String(SortKeys::TO_MAKE_TABLE)).toInt(), 0);
    QCOMPARE(keysOutOfStep(QByteArray("\x01")), QString());
    QCOMPARE(scalar("SELECT vc_32_reference FROM article WHERE vc_32_reference_sortkey = x'01'").toString(), QString("A-03"));
    QCOMPARE(scalar("SELECT missing FROM sort_key_gaps WHERE lang = " + QString::number(mLang)).toInt(), 77);
}

// Another program holds the file's write lock while a name it wrote waits for the watcher, which
// waits for the lock: the project closes at once all the same, and the next opening follows the
// name.
void TestWrittenElsewhere::closingWhileAnotherProgramHoldsTheLock()
{
    QVERIFY(addArticle("A-01", "Fleurie") >= 0);
    QCOMPARE(otherProgram({"UPDATE article_loc SET vc_128_loc_name = 'Écharpe' WHERE vc_128_loc_name = 'Fleurie'"}), QString());
    HeldWriteLock lock(mDir->filePath("shop.db"));
    QVERIFY(lock.isHeld());
    gWorkerAskedStop = false;
    Errorable::setStopAsked(&stopAskedNoted);
    const auto restore = qScopeGuard([] { Errorable::setStopAsked(&LongWork::stopRequested); });
    QVERIFY(QTest::qWaitFor([] { return gWorkerAskedStop.load(); }, CONDITION_WAIT_MS));
    QElapsedTimer closing;
    closing.start();
    mDb->close();
    const qint64 ms = closing.elapsed();
    qInfo("project closed in %lld ms while the watcher waited for another program's write lock", ms);
    QVERIFY2(ms < 2000, qPrintable(QString::number(ms)));
    lock.letGo();
    QVERIFY(open());
    QCOMPARE(found("écharpe"), QStringList {"A-01"});
    QCOMPARE(keysOutOfStep(), QString());
}

TM_REGISTER_TEST(TestWrittenElsewhere);

#include "tst_written_elsewhere.moc"
