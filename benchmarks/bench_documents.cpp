// Saves documents (a main row and two localized rows each) through Document inside one
// TransactionSqlToken, and writes the same rows with plain bound QSqlQuery inserts in one
// transaction: the baseline. The baseline writes what the save writes: the rows, their
// change-log rows and the document's one full-text index row (its text folded and joined as
// the index holds it); a second baseline leaves the index row out. Rounds interleave the
// three on fresh databases, after a small untimed one: a process's first run also loads its
// code and prepares its statements. The medians and the load average are printed, and the
// ratio as the median of the rounds' own ratios: the machine's speed drifts over the seconds a
// run takes, and the two medians could come from different rounds.
// Usage: bench_documents [count] [rounds] (100000 and 5 by default).
#include "BenchRounds.h"
#include "Document.h"
#include "Errorable.h"
#include "FullTextIndexerRequester.h"
#include "LocalSqlDatabase.h"
#include "NetSqlDatabase.h"
#include "NetSqlRecord.h"
#include "NetSqlTableLocalized.h"
#include "SystemTables.h"
#include "TransactionSqlToken.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdio>
#include <memory>

namespace {

// The same number registers the type in BenchModel, opens each Document and gives the base of the
// index row ids in runPlain. All three must agree, or the two indexes would differ and the
// comparison in the first round would fail.
const int DOC_PRODUCT = 101;

// The schema of all the runs. runPlain spells out its tables and columns by hand (a varchar of 32
// named reference is vc_32_reference there), so a field added, renamed or resized here must be
// changed in those statements too.
class BenchModel : public NetSqlDatabase
{
public:
    BenchModel()
    {
        auto* product = new NetSqlTable("product", this);
        new Field(product, "reference", FieldTypeDef::TypeVarchar, 32);
        new Field(product, "price", FieldTypeDef::TypeDouble);
        new Field(product, "stock_physical", FieldTypeDef::TypeInt);
        new Field(product, "stock_enabled", FieldTypeDef::TypeBool);
        new Field(product, "description", FieldTypeDef::TypeText);
        // Has the same name as the main table; its rows are in product_loc, one for each product
        // and language, tied to the product by sqlid_fk_product_id.
        auto* localized = new NetSqlTableLocalized("product", this);
        new Field(localized, "loc_name", FieldTypeDef::TypeVarchar, 128);
        new Field(localized, "summary", FieldTypeDef::TypeText);
        documentInfos() << DocumentDef(DOC_PRODUCT, product);
    }
};

// One database in a temporary directory of its own. The order of the members matters: they are
// destroyed from last to first, so the database goes before the model it points to, and the
// directory is removed after both.
struct Bench
{
    QTemporaryDir dir;
    BenchModel model;
    std::unique_ptr<LocalSqlDatabase> db;
    // Row ids of the two languages, -1 until open() has saved them. Index 0 is French and 1 is
    // English, the same index that name() takes.
    long long langs[2] = {-1, -1};

    // Must succeed before either run: it creates the file and its tables, then the two languages
    // that the localized rows refer to.
    bool open(const QString& name)
    {
        db.reset(new LocalSqlDatabase(dir.filePath(name), &model));
        Errorable error;
        // The schema is updated only when the file could be opened; both steps report into the
        // same error, so one message serves for either.
        if (!db->open(true, &error) || !db->updateSchema(&error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error.errorMessage()));
            return false;
        }
        const char* codes[2] = {"fr-fr", "en-gb"};
        for (int i = 0; i < 2; ++i) {
            NetSqlRecord lang(model.getNsTable(TableLang::TABLE_NAME), db.get());
            lang.setValue(TableLang::F_LANG_CODE, QString::fromLatin1(codes[i]));
            if (!lang.saveAndMarkAsUpdated())
                return false;
            // The id is known only once the row is saved.
            langs[i] = lang.sqlId();
        }
        // Count only the documents' changes.
        QSqlQuery clear(db->database());
        // main() expects exactly three log rows for each document, so entries left by the saves of
        // the languages would make its check fail.
        return clear.exec("DELETE FROM system_change_log");
    }
};

// The texts depend only on the document's number and the language, so separate databases get equal
// content and their indexes can be compared. Document 7 gives "REF-7", "Produit 7" for language 0
// and "Product 7" for language 1.
QString reference(int i) { return QStringLiteral("REF-%1").arg(i); }
QString description(int i) { return QStringLiteral("Description of product %1, a little longer text.").arg(i); }
QString name(int i, int lang) { return (lang ? QStringLiteral("Product %1") : QStringLiteral("Produit %1")).arg(i); }

// Returns the seconds taken, or 0 on a failure, which main() tells apart by testing for <= 0. The
// timer starts before the token, so opening the transaction and committing it both count, as they
// do in runPlain.
double runFramework(Bench& bench, int count)
{
    QElapsedTimer timer;
    timer.start();
    // One user action of many saves, as an editor's save opens it.
    TransactionSqlToken token(bench.db.get(), QStringLiteral("bench"), TransactionSqlToken::WholeOrNothing);
    for (int i = 0; i < count; ++i) {
        Document doc(bench.db.get(), DOC_PRODUCT, bench.langs[0]);
        doc.setValue("reference", reference(i));
        // runPlain computes its values with the same expressions: document 123 costs 33.0, has a
        // stock of 23 and is not enabled.
        doc.setValue("price", 10.0 + i % 100);
        doc.setValue("stock_physical", i % 50);
        doc.setValue("stock_enabled", (i % 2) == 0);
        doc.setValue("description", description(i));
        for (int l = 0; l < 2; ++l) {
            // The language is switched before the localized values are set, so each pair goes to
            // its own row. The values above are set once, and the single save below writes the
            // main row and both localized rows.
            doc.setIdLang(bench.langs[l]);
            doc.setValue("loc_name", name(i, l));
            doc.setValue("summary", description(i));
        }
        if (!doc.saveAndMarkAsUpdated()) {
            std::fprintf(stderr, "framework save failed at %d\n", i);
            return 0;
        }
    }
    // The commit belongs to the measured time: it is where the rows of all the saves are made
    // permanent.
    if (!token.commit())
        return 0;
    return timer.nsecsElapsed() / 1e9;
}

bool exec(QSqlQuery& query)
{
    if (query.exec())
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(query.lastQuery()), qPrintable(query.lastError().text()));
    return false;
}

// A value as the index holds it: NFC, case folded, the unit separator as a space.
QString folded(const QString& text)
{
    // A unit separator inside a value would look like the boundary between two values, hence the
    // space. It also means that values must be folded before they are joined: folding the joined
    // text would wipe out its separators.
    QString result = text.normalized(QString::NormalizationForm_C).toCaseFolded();
    result.replace(QChar(0x1f), QLatin1Char(' '));
    return result;
}

// The rows of the documents with plain statements; with `indexed`, each document's index row
// too (its searchable values: reference, description, then each language's name and summary).
double runPlain(Bench& bench, int count, bool indexed)
{
    QSqlDatabase db = bench.db->database();
    // Each statement is prepared once and only bound again for each row, so the baseline pays for
    // parsing four times in all, and before its timer starts.
    QSqlQuery main(db);
    QSqlQuery localized(db);
    QSqlQuery log(db);
    QSqlQuery index(db);
    for (QSqlQuery* query : {&main, &localized, &log, &index})
        query->setForwardOnly(true);
    if (!main.prepare("INSERT INTO product (vc_64_reserved_unid, int_reserved_sync_id, int_reserved_version_server, "
                      "dt_reserved_time_creation, dt_reserved_time_modification, vc_32_reference, dbl_price, "
                      "int_stock_physical, bool_stock_enabled, txt_description) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        || !localized.prepare("INSERT INTO product_loc (vc_64_reserved_unid, int_reserved_sync_id, "
                              "int_reserved_version_server, dt_reserved_time_creation, dt_reserved_time_modification, "
                              "sqlid_fk_product_id, sqlid_fk_system_lang_id, vc_128_loc_name, txt_summary) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
        || !log.prepare("INSERT INTO system_change_log (vc_128_table_name, int_row_id, vc_64_unid, int_operation, "
                        "dt_time, int_sequence) VALUES (?, ?, ?, ?, ?, ?)")
        || !index.prepare("INSERT INTO system_fts_index (rowid, doc_text) VALUES (?, ?)")) {
        std::fprintf(stderr, "prepare failed\n");
        return 0;
    }
    // The index has one row id space for the documents, so a document's row is its type's base
    // plus its own id: product 5 is at the base + 5.
    const qint64 typeBits = FullTextIndexerRequester::firstRowIdOf(DOC_PRODUCT);
    const QChar separator(0x1f);
    // Raised before each use: the first document's three log rows take 1, 2 and 3, and the last of
    // 100000 documents ends at 300000.
    qint64 sequence = 0;
    QElapsedTimer timer;
    timer.start();
    QSqlQuery begin(db);
    // Takes SQLite's write lock at once instead of at the first insert. Without a transaction
    // around the loop, each insert would be committed by itself and the baseline would mostly
    // measure commits.
    if (!begin.exec("BEGIN IMMEDIATE"))
        return 0;
    // Called after each insert into product or product_loc, with that row's own id and unid. It
    // shares the prepared statement and the running sequence with the whole loop.
    auto logRow = [&](const QString& table, const QVariant& id, const QString& unid, qint64 now) {
        log.bindValue(0, table);
        log.bindValue(1, id);
        log.bindValue(2, unid);
        log.bindValue(3, 1);
        log.bindValue(4, now);
        log.bindValue(5, ++sequence);
        return exec(log);
    };
    for (int i = 0; i < count; ++i) {
        // One time serves the document's three rows and their log rows.
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const QString unid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        main.bindValue(0, unid);
        main.bindValue(1, QVariant());
        main.bindValue(2, QVariant());
        main.bindValue(3, now);
        main.bindValue(4, now);
        main.bindValue(5, reference(i));
        main.bindValue(6, 10.0 + i % 100);
        main.bindValue(7, i % 50);
        main.bindValue(8, (i % 2) == 0 ? 1 : 0);
        main.bindValue(9, description(i));
        if (!exec(main))
            return 0;
        // Read before the log row is written: SQLite keeps the last inserted id for the
        // connection, not for the statement, so the next insert would replace it.
        const QVariant id = main.lastInsertId();
        if (!logRow(QStringLiteral("product"), id, unid, now))
            return 0;
        // Each value is folded by itself and then joined, in the order the save uses. The text is
        // also built when no index row is wanted, so the two baselines differ by the insert alone.
        QString text = folded(reference(i)) + separator + folded(description(i));
        for (int l = 0; l < 2; ++l) {
            const QString localizedUnid = QUuid::createUuid().toString(QUuid::WithoutBraces);
            localized.bindValue(0, localizedUnid);
            localized.bindValue(1, QVariant());
            localized.bindValue(2, QVariant());
            localized.bindValue(3, now);
            localized.bindValue(4, now);
            localized.bindValue(5, id);
            localized.bindValue(6, bench.langs[l]);
            localized.bindValue(7, name(i, l));
            localized.bindValue(8, description(i));
            // The arguments are evaluated before logRow inserts anything, so the id is still the
            // localized row's.
            if (!exec(localized) || !logRow(QStringLiteral("product_loc"), localized.lastInsertId(), localizedUnid, now))
                return 0;
            text += separator + folded(name(i, l)) + separator + folded(description(i));
        }
        // Written last, since the text is complete only after both languages.
        if (indexed) {
            index.bindValue(0, typeBits + id.toLongLong());
            index.bindValue(1, text);
            if (!exec(index))
                return 0;
        }
    }
    QSqlQuery commit(db);
    if (!commit.exec("COMMIT"))
        return 0;
    return timer.nsecsElapsed() / 1e9;
}

// The -1 of a failed query can equal no expected count, so main() needs no separate error path.
int countRows(Bench& bench, const QString& table)
{
    QSqlQuery query(bench.db->database());
    return query.exec("SELECT COUNT(*) FROM " + table) && query.next() ? query.value(0).toInt() : -1;
}

// The index rows of the documents, in rowid order, as one text.
QString indexContent(Bench& bench)
{
    QSqlQuery query(bench.db->database());
    query.setForwardOnly(true);
    QString content;
    // Sorted, so that the comparison doesn't depend on the order in which the rows are read.
    if (!query.exec("SELECT rowid, doc_text FROM system_fts_index ORDER BY rowid"))
        return content;
    while (query.next())
        content += query.value(0).toString() + QLatin1Char('=') + query.value(1).toString() + QLatin1Char('\n');
    return content;
}

} // namespace

// The exit code is 1 when a run fails or writes unexpected rows; a missed target is only printed
// and still gives 0.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int rounds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 5;
    // toInt() gives 0 for a text that is no number, so bad arguments end here too.
    if (count <= 0 || rounds <= 0)
        return 1;
    std::printf("documents: %d (1 main row + 2 localized rows + 3 change-log rows + 1 index row each), %d rounds\n",
                count, rounds);
    std::printf("load average before: %s\n", qPrintable(benchLoadAverage()));
    // RUNS is the number of runs and sizes the arrays; the order must match that of the labels.
    enum Run { PLAIN_INDEXED, PLAIN_ROWS, FRAMEWORK, RUNS };
    const char* labels[RUNS] = {"plain, rows + index row", "plain, rows only", "Document save"};
    QVector<double> rates[RUNS];
    QVector<double> ratios;
    {
        // The block ends before the rounds, so these databases and their files are gone by then.
        Bench warmUp[RUNS];
        for (int run = 0; run < RUNS; ++run) {
            if (!warmUp[run].open(QStringLiteral("warm%1.db").arg(run)))
                return 1;
            // A twentieth of the count, 5000 of 100000, and at least one document for counts below
            // 20.
            const int documents = qMax(1, count / 20);
            if ((run == FRAMEWORK ? runFramework(warmUp[run], documents)
                                  : runPlain(warmUp[run], documents, run == PLAIN_INDEXED)) <= 0)
                return 1;
        }
    }
    for (int round = 0; round < rounds; ++round) {
        Bench benches[RUNS];
        for (int run = 0; run < RUNS; ++run) {
            if (!benches[run].open(QStringLiteral("bench%1.db").arg(run)))
                return 1;
        }
        // Each round starts with another of the three.
        for (int step = 0; step < RUNS; ++step) {
            // Round 0 runs 0, 1, 2; round 1 runs 1, 2, 0; round 2 runs 2, 0, 1. No run keeps the
            // place that comes first or last.
            const int run = (round + step) % RUNS;
            const double seconds = run == FRAMEWORK ? runFramework(benches[run], count)
                                                    : runPlain(benches[run], count, run == PLAIN_INDEXED);
            if (seconds <= 0)
                return 1;
            rates[run] << count / seconds;
        }
        for (int run = 0; run < RUNS; ++run) {
            // A speed counts only if the work was done: with 100000 documents, 100000 main rows,
            // 200000 localized rows and 300000 log rows.
            const int indexRows = run == PLAIN_ROWS ? 0 : count;
            if (countRows(benches[run], "product") != count || countRows(benches[run], "product_loc") != 2 * count
                || countRows(benches[run], "system_change_log") != 3 * count
                || countRows(benches[run], "system_fts_index") != indexRows) {
                std::fprintf(stderr, "unexpected row counts (%s)\n", labels[run]);
                return 1;
            }
        }
        // The baseline writes the index rows the save writes.
        if (round == 0 && indexContent(benches[PLAIN_INDEXED]) != indexContent(benches[FRAMEWORK])) {
            std::fprintf(stderr, "the baseline's index differs from the save's\n");
            return 1;
        }
        // Above 1 the save is the faster one: 8500 against 10000 documents a second gives 0.85,
        // just on the target. Both rates are from this round, as each run has just added its own.
        ratios << rates[FRAMEWORK].last() / rates[PLAIN_INDEXED].last();
        std::printf("round %d: %s %.0f/s, %s %.0f/s, %s %.0f/s, ratio %.2f (load %s)\n", round + 1, labels[PLAIN_INDEXED],
                    rates[PLAIN_INDEXED].last(), labels[PLAIN_ROWS], rates[PLAIN_ROWS].last(), labels[FRAMEWORK],
                    rates[FRAMEWORK].last(), ratios.last(), qPrintable(benchLoadAverage()));
    }
    double medians[RUNS];
    for (int run = 0; run < RUNS; ++run) {
        medians[run] = benchMedian(rates[run]);
        std::printf("%-24s: %10.0f documents/s (median)\n", labels[run], medians[run]);
    }
    const double ratio = benchMedian(ratios);
    std::printf("ratio (median of rounds): %10.2f of the baseline with its index row (target >= 0.85: %s); "
                "ratio of the medians %.2f\n",
                ratio, ratio >= 0.85 ? "met" : "MISSED", medians[FRAMEWORK] / medians[PLAIN_INDEXED]);
    std::printf("                          %10.2f of the rows-only baseline\n", medians[FRAMEWORK] / medians[PLAIN_ROWS]);
    std::printf("load average after: %s\n", qPrintable(benchLoadAverage()));
    return 0;
}
