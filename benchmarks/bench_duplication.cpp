// Duplicating many products of a large catalogue, as the products list does it (its long work
// shown as the program shows it, off the GUI thread): products copied per second and the longest
// gap of a timer on the GUI thread, each against its target; then the same duplication stopped
// on the way: the time from the stop to the end of the work (everything rolled back). With
// the load average. The shop has two languages. The products have a name in each language and no
// image; a second line duplicates as many products that have 3 combinations each (with their
// stock), a third as many products as merchants have them (texts, combinations, images,
// characteristics, categories, a few products to a name); after the stop, as many of those again
// with the change log holding an entry for every row (a catalogue never synchronised).
//
//   bench_duplication [PRODUCTS [DUPLICATED]]     (default 1000000 10000)
#include "BenchProgramStart.h"
#include "BenchProject.h"
#include "BenchRounds.h"
#include "GuiStall.h"
#include "ManyProducts.h"

#include "DBViewProducts.h"
#include "LangRecord.h"
#include "LocalSqlDatabase.h"
#include "LongWork.h"
#include "LongWorkProgress.h"
#include "MarketDatabaseModel.h"
#include "NetSqlDatabase.h"
#include "SystemTables.h"
#include "TableDeclinaison.h"
#include "TableDeclinaisonStock.h"
#include "TableProduct.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

namespace {

// Each of the four completed duplications is held to this rate by itself; one below it makes the
// exit code 1.
const double TARGET_PER_SECOND = 1000;
// Applies to the first duplication, the only one during which the GUI thread is watched.
const qint64 TARGET_STALL_MS = 200;
// Counted from the request to stop until runDuplication returns, so the rollback is part of it.
const qint64 TARGET_STOP_MS = 500;

// Gives main() its exit code for bad arguments, 2, apart from the 1 of a failure or a missed
// target.
int usage()
{
    std::fprintf(stderr, "usage: bench_duplication [PRODUCTS [DUPLICATED]]   (DUPLICATED <= PRODUCTS)\n");
    return 2;
}

// Counts the rows in the database itself, so the checks on a duplication don't rest only on what
// it reports. -1 when the query fails.
long long productCount(const LocalSqlDatabase* database)
{
    QSqlQuery query(database->database());
    return query.exec(QStringLiteral("SELECT COUNT(*) FROM ")
                      + database->base_modele()->getNsTable(TableProduct::TABLE_NAME)->sqlName())
            && query.next()
        ? query.value(0).toLongLong()
        : -1;
}

// Only addCombinations follows this number; makeRealistic writes its own three combinations out in
// its SQL.
const int COMBINATIONS = 3;

// Gives each product of `ids` COMBINATIONS combinations, each with its stock row.
bool addCombinations(const LocalSqlDatabase* database, const QList<DocumentID>& ids, QString* why)
{
    const NetSqlDatabase* model = database->base_modele();
    const NetSqlTable* combination = model->getNsTable(TableDeclinaison::TABLE_NAME);
    const NetSqlTable* stock = model->getNsTable(TableDeclinaisonStock::TABLE_NAME);
    QStringList list;
    // The ids are numbers, so they can be put into the SQL as text; one joined list serves both
    // inserts.
    for (const DocumentID& id : ids)
        list << QString::number(id.sqlId());
    const QString unid = NetSqlTable::FIELD_UNID_CREATION;
    // Table and column names are asked of the model here, so these statements follow a renamed
    // column, unlike those of makeRealistic.
    const QString combinationProduct = combination->foreignKeyOnTable(TableProduct::TABLE_NAME)->sqlName();
    // The combinations come first because the stock rows are selected from them. The recursive c
    // counts from 0 to COMBINATIONS - 1 and is crossed with the products: product 51 gets price
    // impacts 0, 0.5 and 1.0 and the unids comb-51-0 to comb-51-2. 10000 products thus give 30000
    // combinations and as many stock rows of 3 pieces. One transaction holds both inserts.
    const QStringList statements{
        QStringLiteral("BEGIN IMMEDIATE"),
        QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM c WHERE n < %1) "
                       "INSERT INTO %2 (%3, %4, %5) SELECT p.value, 0.5 * c.n, 'comb-' || p.value || '-' || c.n "
                       "FROM json_each('[%6]') p, c")
            .arg(COMBINATIONS - 1)
            .arg(combination->sqlName(), combinationProduct, combination->getField(TableDeclinaison::F_PRICE_IMPACT)->sqlName(),
                 combination->getField(unid)->sqlName(), list.join(QLatin1Char(','))),
        QStringLiteral("INSERT INTO %1 (%2, %3, %4) SELECT %5, 3, 'stock-' || %5 FROM %6 WHERE %7 IN (%8)")
            .arg(stock->sqlName(), stock->foreignKeyOnTable(TableDeclinaison::TABLE_NAME)->sqlName(),
                 stock->getField(TableCommonStock::F_VAL_STOCK_PHYSICAL)->sqlName(), stock->getField(unid)->sqlName(),
                 combination->fieldId()->sqlName(), combination->sqlName(), combinationProduct, list.join(QLatin1Char(','))),
        QStringLiteral("COMMIT")};
    // No product text has changed, so the index isn't brought up to date here as it is in
    // makeRealistic.
    return runStatements(database, statements, why);
}

// Makes the products `ids` as merchants have them: in each language a name shared with a few
// other products, a summary, a description and meta texts; a stock and a change not sent yet;
// three combinations, each with its stock, an attribute and an image; two images; two
// characteristics named in each language; two categories and an attribute group. Their keyword
// index follows.
bool makeRealistic(const LocalSqlDatabase* database, const QList<long long>& langs, const QList<DocumentID>& ids, QString* why)
{
    const NetSqlDatabase* model = database->base_modele();
    // Only table names come from the model; the columns below are written out, so a column renamed
    // in the model must be renamed here by hand.
    const auto table = [model](const QString& name) { return model->getNsTable(name)->sqlName(); };
    QStringList list;
    for (const DocumentID& id : ids)
        list << QString::number(id.sqlId());
    QStringList langList;
    for (long long lang : langs)
        langList << QString::number(lang);
    // SQLite reads this list as a table with one row for each product, which the inserts can cross
    // with a short list to get several rows a product: with [1,2], two images each.
    const QString products = QStringLiteral("json_each('[%1]')").arg(list.join(QLatin1Char(',')));
    // The same for the languages; crossed with a product's characteristics, it gives each of them
    // one named row in each language.
    const QString languages = QStringLiteral("json_each('[%1]')").arg(langList.join(QLatin1Char(',')));
    // About four products to a name.
    const int names = qMax(1, ids.size() / 4);
    const QString text = QStringLiteral(
        "'Chemise en lin lavé ' || p.value % %1 || ', coupe droite, col boutonné, manches longues. Tissée en Normandie, "
        "teinte végétale, coutures renforcées, boutons en corozo. Lavable en machine à 30 degrés, séchage à plat. "
        "Taille normalement, le mannequin porte un M. Livrée pliée dans une pochette en coton recyclé. ' || p.value").arg(names);
    // An SQL expression, not a value: SQLite evaluates it again for each inserted row, so that
    // each gets its own 24 random hex digits.
    const QString unid = QStringLiteral("'bench-' || lower(hex(randomblob(12)))");
    // The order matters. The shared documents go in first, and later statements find them as the
    // highest ids of their tables: no other insert may come between, and a second call uses the
    // set it has just made. Categories are picked by modulo: product 26 gets the highest id minus
    // 2 and the highest id itself, always two different ones. A combination takes its attribute
    // from the last digit of its reference: R26-2 gets the highest minus 2. Stock, attribute and
    // image links select the combinations, so they follow them.
    const QStringList statements{
        QStringLiteral("BEGIN IMMEDIATE"),
        // Shared documents: categories, a characteristic with values, an attribute group with attributes.
        QStringLiteral("INSERT INTO %1 (vc_64_reserved_unid, sqlid_fk_category_id) SELECT %2, (SELECT MIN(sqlid_reserved_id) FROM %1) "
                       "FROM json_each('[1,2,3,4]')").arg(table(QStringLiteral("category")), unid),
        QStringLiteral("INSERT INTO %1 (vc_64_reserved_unid) VALUES (%2)").arg(table(QStringLiteral("feature")), unid),
        QStringLiteral("INSERT INTO %1 (vc_64_reserved_unid, vc_128_string_value, sqlid_fk_feature_id) SELECT %2, 'v' || j.value, "
                       "(SELECT MAX(sqlid_reserved_id) FROM %3) FROM json_each('[1,2,3]') j")
            .arg(table(QStringLiteral("feature_value")), unid, table(QStringLiteral("feature"))),
        QStringLiteral("INSERT INTO %1 (vc_64_reserved_unid) VALUES (%2)").arg(table(QStringLiteral("attribute_group")), unid),
        QStringLiteral("INSERT INTO %1 (vc_64_reserved_unid, vc_128_string_value, sqlid_fk_attribute_group_id) SELECT %2, 'a' || j.value, "
                       "(SELECT MAX(sqlid_reserved_id) FROM %3) FROM json_each('[1,2,3]') j")
            .arg(table(QStringLiteral("attribute")), unid, table(QStringLiteral("attribute_group"))),
        // Texts in each language.
        QStringLiteral("UPDATE %1 SET vc_128_loc_name = 'Chemise en lin ' || (sqlid_fk_product_id % %2), txt_summary = substr(%3, 1, 120), "
                       "txt_description = %3 || ' ' || %3, txt_meta_title = 'Chemise en lin ' || sqlid_fk_product_id, "
                       "txt_meta_description = substr(%3, 1, 160), txt_url_rewriting = 'chemise-en-lin-' || sqlid_fk_product_id "
                       "WHERE sqlid_fk_product_id IN (SELECT value FROM %4)")
            .arg(table(QStringLiteral("product_loc")))
            .arg(names)
            .arg(QString(text).replace(QStringLiteral("p.value"), QStringLiteral("sqlid_fk_product_id")), products),
        QStringLiteral("UPDATE %1 SET bool_stock_enabled = 1 WHERE sqlid_reserved_id IN (SELECT value FROM %2)")
            .arg(table(QStringLiteral("product")), products),
        QStringLiteral("INSERT INTO %1 (vc_64_reserved_unid, int_stock_physical, sqlid_fk_product_id) SELECT %2, 12, p.value FROM %3 p")
            .arg(table(QStringLiteral("stock_prod")), unid, products),
        QStringLiteral("INSERT INTO %1 (vc_64_reserved_unid, int_stock_physical, sqlid_fk_product_id) SELECT %2, -1, p.value FROM %3 p")
            .arg(table(QStringLiteral("modif_stock_product")), unid, products),
        QStringLiteral("INSERT INTO %1 (vc_64_reserved_unid, sqlid_fk_product_id, vc_1024_path, vc_255_file_name, vc_64_md5, int_file_size, "
                       "vc_64_key_res_file, int_reserved_position) SELECT %2, p.value, 'images/p' || p.value || '-' || j.value || '.jpg', "
                       "'p' || p.value || '-' || j.value || '.jpg', hex(randomblob(16)), 48000, '', j.value FROM %3 p, json_each('[1,2]') j")
            .arg(table(QStringLiteral("product_res_file")), unid, products),
        QStringLiteral("INSERT INTO %1 (vc_64_reserved_unid, sqlid_fk_product_id, sqlid_fk_feature_id, sqlid_fk_feature_value_id, int_reserved_position) "
                       "SELECT %2, p.value, (SELECT MAX(sqlid_reserved_id) FROM %4), (SELECT MAX(sqlid_reserved_id) FROM %5) - j.value, j.value "
                       "FROM %3 p, json_each('[0,1]') j")
            .arg(table(QStringLiteral("product_feature")), unid, products, table(QStringLiteral("feature")), table(QStringLiteral("feature_value"))),
        QStringLiteral("INSERT INTO %1 (vc_64_reserved_unid, sqlid_fk_product_feature_id, sqlid_fk_system_lang_id, vc_128_loc_name) "
                       "SELECT %2, f.sqlid_reserved_id, l.value, 'Lin lavé' FROM %3 f, %4 l WHERE f.sqlid_fk_product_id IN (SELECT value FROM %5)")
            .arg(table(QStringLiteral("product_feature_loc")), unid, table(QStringLiteral("product_feature")), languages, products),
        QStringLiteral("INSERT INTO %1 (vc_64_reserved_unid, sqlid_fk_product_id, sqlid_fk_category_id) "
                       "SELECT %2, p.value, (SELECT MAX(sqlid_reserved_id) FROM %4) - ((p.value + j.value) % 4) FROM %3 p, json_each('[0,2]') j")
            .arg(table(QStringLiteral("rel_product_category")), unid, products, table(QStringLiteral("category"))),
        QStringLiteral("INSERT INTO %1 (vc_64_reserved_unid, sqlid_fk_product_id, sqlid_fk_attribute_group_id) "
                       "SELECT %2, p.value, (SELECT MAX(sqlid_reserved_id) FROM %4) FROM %3 p")
            .arg(table(QStringLiteral("rel_product_attribute_group")), unid, products, table(QStringLiteral("attribute_group"))),
        QStringLiteral("INSERT INTO %1 (vc_64_reserved_unid, sqlid_fk_product_id, vc_10_price_impact, vc_32_reference, bool_is_default) "
                       "SELECT %2, p.value, j.value * 2, 'R' || p.value || '-' || j.value, j.value = 0 FROM %3 p, json_each('[0,1,2]') j")
            .arg(table(QStringLiteral("combination")), unid, products),
        QStringLiteral("INSERT INTO %1 (vc_64_reserved_unid, int_stock_physical, sqlid_fk_combination_id) SELECT %2, 4, c.sqlid_reserved_id "
                       "FROM %3 c WHERE c.sqlid_fk_product_id IN (SELECT value FROM %4)")
            .arg(table(QStringLiteral("stock_decl")), unid, table(QStringLiteral("combination")), products),
        QStringLiteral("INSERT INTO %1 (vc_64_reserved_unid, sqlid_fk_combination_id, sqlid_fk_attribute_id) SELECT %2, c.sqlid_reserved_id, "
                       "(SELECT MAX(sqlid_reserved_id) FROM %5) - CAST(substr(c.vc_32_reference, -1) AS INTEGER) "
                       "FROM %3 c WHERE c.sqlid_fk_product_id IN (SELECT value FROM %4)")
            .arg(table(QStringLiteral("rel_combination_attribute")), unid, table(QStringLiteral("combination")), products,
                 table(QStringLiteral("attribute"))),
        QStringLiteral("INSERT INTO %1 (vc_64_reserved_unid, sqlid_fk_combination_id, sqlid_fk_product_res_file_id) SELECT %2, c.sqlid_reserved_id, "
                       "(SELECT MIN(f.sqlid_reserved_id) FROM %5 f WHERE f.sqlid_fk_product_id = c.sqlid_fk_product_id) "
                       "FROM %3 c WHERE c.sqlid_fk_product_id IN (SELECT value FROM %4)")
            .arg(table(QStringLiteral("rel_combination_product_res_file")), unid, table(QStringLiteral("combination")), products,
                 table(QStringLiteral("product_res_file"))),
        QStringLiteral("COMMIT")};
    // These statements write the tables directly, and the names and texts of the products have
    // changed, so their keyword index is brought up to date after them.
    return runStatementsThenIndex(database, statements, why);
}

// Gives every row of the synchronised tables an entry in the change log, as a catalogue never
// synchronised (or filled by another program) has; the number of entries, -1 on a failure.
long long fillChangeLog(const LocalSqlDatabase* database, QString* why)
{
    const NetSqlDatabase* model = database->base_modele();
    const Table* log = model->getTable(TableChangeLog::TABLE_NAME);
    // The caller prints the reason, so it is set before the -1.
    if (!log) {
        *why = QStringLiteral("the model has no change log");
        return -1;
    }
    const auto column = [log](const QString& name) { return log->getField(name)->sqlName(); };
    QStringList statements{QStringLiteral("BEGIN IMMEDIATE")};
    for (const NetSqlTable* table : model->nsTables()) {
        // An entry needs a row id and a unid, so a table without either field can't have one; a
        // table that isn't synchronised needs none.
        if (!table->isDatasSynchronizableOnWebServer() || !table->fieldId() || !table->fieldUnid())
            continue;
        // Existing entries are kept: a row already in the log for its table is skipped. The
        // sequence is the highest one in the log plus the row id, so with 500 as the highest, row
        // 7 gets 507; the next table starts above what this one reached, and numbers don't repeat
        // between tables. The list of texts fills %1 to %10, then the number takes %11 and the
        // last name %12: arg() always fills the lowest places left.
        statements << QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6, %7) SELECT '%8', %9, %10, %11, 0, "
                                     "(SELECT COALESCE(MAX(%7), 0) FROM %1) + %9 FROM %12 WHERE %10 IS NOT NULL "
                                     "ON CONFLICT (%2, %3) DO NOTHING")
                          .arg(log->sqlName(), column(TableChangeLog::F_TABLE), column(TableChangeLog::F_ROW_ID),
                               column(TableChangeLog::F_UNID), column(TableChangeLog::F_OPERATION), column(TableChangeLog::F_TIME),
                               column(TableChangeLog::F_SEQUENCE), table->name(), table->fieldId()->sqlName(),
                               table->fieldUnid()->sqlName())
                          .arg(int(TableChangeLog::OPERATION_UPDATE))
                          .arg(table->sqlName());
    }
    statements << QStringLiteral("COMMIT");
    // All the tables are filled in one transaction, the BEGIN and COMMIT being the first and last
    // statements of the list.
    if (!runStatements(database, statements, why))
        return -1;
    QSqlQuery query(database->database());
    // The whole log is counted, so entries that were there before are included.
    return query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + log->sqlName()) && query.next() ? query.value(0).toLongLong() : -1;
}

// Duplicates `ids` as the products list does; their rate a second, printed on a line that
// `what` begins; -1 (said on stderr) when the duplication fails.
double timedDuplication(const LocalSqlDatabase* database, const QList<DocumentID>& ids, const QString& what)
{
    // Taken just before the work, since earlier duplications have already enlarged the catalogue;
    // it is also the size printed on the line.
    const long long before = productCount(database);
    QElapsedTimer elapsed;
    elapsed.start();
    const DBViewProducts::DuplicationResult copied = DBViewProducts::runDuplication(database, ids);
    const double seconds = elapsed.elapsed() / 1000.0;
    // The reported copies and the rows really in the table must both fit: 10000 products copied in
    // a catalogue of 1000000 must leave 1010000.
    if (copied.copies.size() != ids.size() || productCount(database) != before + ids.size()) {
        std::fprintf(stderr, "%s: the duplication failed: %s\n", qPrintable(what), qPrintable(copied.error));
        return -1;
    }
    // A very small run can take less than a millisecond and read as 0 seconds; the lower bound
    // avoids a division by zero.
    const double perSecond = ids.size() / qMax(seconds, 0.001);
    // The line is left open, with no line break: the caller ends it with the stall or the load
    // average.
    std::printf("%s at %lld: %.2f s, %.0f a second (target %.0f) %s", qPrintable(what), before, seconds, perSecond,
                TARGET_PER_SECOND, perSecond >= TARGET_PER_SECOND ? "met" : "MISSED");
    return perSecond;
}

} // namespace

// The later steps depend on the earlier ones: the first duplication's rate sets the moment of the
// stop, and the change log is filled last because it would weigh on the other measurements. A
// failure ends the run with 1 at once, while a missed target is remembered and lets the rest go
// on.
int main(int argc, char** argv)
{
    prepareBenchRun();
    startProgramBeforeApplication();
    QApplication app(argc, argv);
    // These stay true when the argument is absent and turn false when it is no whole number.
    bool numbers = true;
    const long long products = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong(&numbers) : 1000000;
    bool second = true;
    const long long duplicated = argc > 2 ? QString::fromLocal8Bit(argv[2]).toLongLong(&second) : 10000;
    // With no more products to duplicate than the catalogue holds, the step between them below is
    // at least 1.
    if (argc > 3 || !numbers || !second || products < 1 || duplicated < 1 || duplicated > products)
        return usage();
    // Declared before the project and the program's own files, which live in it, so the directory
    // is removed when main() returns, after closeProject().
    QTemporaryDir dir;
    startProgramAfterApplication(dir.filePath(QStringLiteral("program")));
    // Installed before the first duplication, so that all of them, the watched one included, show
    // their progress as the program does.
    LongWorkProgress::install();
    ProjectShop* project = createBenchProject(dir);
    if (!project)
        return 1;
    const LocalSqlDatabase* database = project->activeLocalDB();
    // A second language, as most shops have.
    LangRecord english(database);
    english.setLangCode(QStringLiteral("en-gb"));
    if (!english.saveAndMarkAsUpdated()) {
        std::fprintf(stderr, "the second language can't be made\n");
        return 1;
    }
    // Reads the languages again, so that langIds() holds the new one too; the products made below
    // get their names from that list.
    project->loadLangObjects();
    QElapsedTimer seeding;
    seeding.start();
    QString why;
    // Made before anything is timed; the time it takes is only printed and has no target.
    if (!insertManyProducts(database, project->langIds(), int(products), &why)) {
        std::fprintf(stderr, "the catalogue can't be made: %s\n", qPrintable(why));
        return 1;
    }
    std::printf("%lld products in %d language(s), made in %.1f s\n", products, int(project->langIds().size()),
                seeding.elapsed() / 1000.0);
    // The products spread over the catalogue, as a search's result is.
    QList<DocumentID> ids;
    // 1000000 products and 10000 to copy give a step of 100: products 1, 101, 201 and so on up to
    // 999901. The ids are taken to run from 1 without gaps, as in a catalogue just filled.
    const long long step = products / duplicated;
    for (long long i = 0; i < duplicated; ++i)
        ids << DocumentID(MarketDatabaseModel::DOCUMENT_PRODUCT, 1 + i * step);

    // Watches just this duplication: started right before and stopped right after, so that the
    // making of the catalogue, which runs on this same thread, isn't taken for a stall.
    GuiStall stall;
    stall.start();
    const double perSecond = timedDuplication(database, ids, QStringLiteral("duplicate %1 products").arg(duplicated));
    stall.stop();
    const qint64 longestStall = qint64(stall.longestMs());
    if (perSecond < 0)
        return 1;
    // Ends the line that timedDuplication began.
    std::printf("; longest GUI stall %lld ms (target %lld ms) %s; load average %s\n", longestStall, TARGET_STALL_MS,
                longestStall <= TARGET_STALL_MS ? "met" : "MISSED", qPrintable(benchLoadAverage()));

    // As many other products, with combinations.
    QList<DocumentID> withCombinations;
    // Half a step further on: with a step of 100, products 51, 151, 251, none of which has been
    // copied yet.
    for (long long i = 0; i < duplicated; ++i)
        withCombinations << DocumentID(MarketDatabaseModel::DOCUMENT_PRODUCT, 1 + i * step + qMax(1LL, step / 2));
    // Done before timedDuplication starts its clock, so the making of the combinations isn't in
    // the rate.
    if (!addCombinations(database, withCombinations, &why)) {
        std::fprintf(stderr, "the combinations can't be made: %s\n", qPrintable(why));
        return 1;
    }
    const double combinedPerSecond = timedDuplication(
        database, withCombinations, QStringLiteral("duplicate %1 products with %2 combinations each").arg(duplicated).arg(COMBINATIONS));
    if (combinedPerSecond < 0)
        return 1;
    std::printf("; load average %s\n", qPrintable(benchLoadAverage()));

    // As many other products as merchants have them.
    QList<DocumentID> realistic;
    // A quarter of a step on: with a step of 100, products 26, 126, 226, apart from both earlier
    // sets.
    for (long long i = 0; i < duplicated; ++i)
        realistic << DocumentID(MarketDatabaseModel::DOCUMENT_PRODUCT, 1 + i * step + qMax(1LL, step / 4));
    if (!makeRealistic(database, project->langIds(), realistic, &why)) {
        std::fprintf(stderr, "the products as merchants have them can't be made: %s\n", qPrintable(why));
        return 1;
    }
    const double realPerSecond = timedDuplication(
        database, realistic,
        QStringLiteral("duplicate %1 products as merchants have them (texts in %2 languages, 3 combinations with stock, images, "
                       "characteristics, categories, 4 to a name)")
            .arg(duplicated)
            .arg(project->langIds().size()));
    // The failure has been reported already, so the run only has to end.
    if (realPerSecond < 0)
        return 1;
    std::printf("; load average %s\n", qPrintable(benchLoadAverage()));

    // Again, stopped on the way: a quarter of the first copy's time in (the same products copied
    // again go faster, up to twice as fast on a loaded machine).
    const int stopAfterMs = qMax(1, int(duplicated * 250 / perSecond));
    QElapsedTimer stopped;
    // Set before the duplication because the call below returns only at its end; the timer fires
    // while that call lets the GUI thread handle its events. The clock starts just before the
    // request, so the whole reaction to it is measured.
    QTimer::singleShot(stopAfterMs, [&stopped] {
        stopped.start();
        LongWork::requestStop();
    });
    // Counted again, as the copies made so far are in the catalogue too.
    const long long beforeStop = productCount(database);
    const DBViewProducts::DuplicationResult halted = DBViewProducts::runDuplication(database, ids);
    // The clock is still invalid if the timer never fired; the -1 then counts as missed, both in
    // the line printed and in the exit code.
    const qint64 stopMs = stopped.isValid() ? stopped.elapsed() : -1;
    // Both are required: a duplication that ended before the stop reached it isn't a measurement,
    // and one that left a single copy behind wasn't undone.
    if (!halted.stopped || productCount(database) != beforeStop) {
        std::fprintf(stderr, "the stopped duplication was not rolled back (%s)\n", qPrintable(halted.error));
        return 1;
    }
    std::printf("stop a duplication of %lld products at %lld, %d ms into it: ended %lld ms after the stop (target %lld ms) %s, "
                "nothing copied; load average %s\n",
                duplicated, beforeStop, stopAfterMs, stopMs, TARGET_STOP_MS,
                stopMs >= 0 && stopMs <= TARGET_STOP_MS ? "met" : "MISSED", qPrintable(benchLoadAverage()));
    // As many more, the change log holding an entry for every row, as a catalogue never
    // synchronised has.
    QElapsedTimer filling;
    filling.start();
    // Comes after the other measurements, since the entries stay in the log from here on.
    const long long entries = fillChangeLog(database, &why);
    if (entries < 0) {
        std::fprintf(stderr, "the change log can't be filled: %s\n", qPrintable(why));
        return 1;
    }
    QList<DocumentID> neverSent;
    // Three quarters of a step on: with a step of 100, products 76, 176, 276, the last quarter not
    // used yet.
    for (long long i = 0; i < duplicated; ++i)
        neverSent << DocumentID(MarketDatabaseModel::DOCUMENT_PRODUCT, 1 + i * step + qMax(1LL, 3 * step / 4));
    // The same making as for the third duplication, so that the two rates can be compared; it adds
    // a new set of categories, characteristic and attributes for these products.
    if (!makeRealistic(database, project->langIds(), neverSent, &why)) {
        std::fprintf(stderr, "the products as merchants have them can't be made: %s\n", qPrintable(why));
        return 1;
    }
    // Goes through the same function as the others, so it is checked and held to the same rate.
    const double neverSentPerSecond = timedDuplication(
        database, neverSent,
        QStringLiteral("the same, the change log holding %1 entries (an entry for every row: never synchronised; filled in %2 s)")
            .arg(entries)
            .arg(filling.elapsed() / 1000.0, 0, 'f', 1));
    if (neverSentPerSecond < 0)
        return 1;
    std::printf("; load average %s\n", qPrintable(benchLoadAverage()));

    // Closed once the database is no longer needed, and before the temporary directory that holds
    // its files is removed.
    project->closeProject();
    // 0 only when all four rates, the longest stall and the time to stop meet their targets, so a
    // script can rely on the exit code without reading the lines.
    return perSecond >= TARGET_PER_SECOND && combinedPerSecond >= TARGET_PER_SECOND && realPerSecond >= TARGET_PER_SECOND
                && neverSentPerSecond >= TARGET_PER_SECOND && longestStall <= TARGET_STALL_MS && stopMs >= 0 && stopMs <= TARGET_STOP_MS ? 0 : 1;
}
