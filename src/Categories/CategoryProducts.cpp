/*
 * Finds the products that a set of categories holds and, before categories are removed, gives
 * those products a category that stays. The constructor looks up the product, category and link
 * tables once, and the public methods fail when they are missing. The move works on sets:
 * temporary tables receive the removed categories and the tree order, one row is worked out per
 * affected product, then the new defaults and links are written from those rows. It must run in
 * the caller's transaction and before the categories go, because it reads their links.
 */
#include "CategoryProducts.h"

#include "ChangeLogWriter.h"
#include "Errorable.h"
#include "GenericDocumentManager.h"
#include "LocalSqlDatabase.h"
#include "NetSqlDatabase.h"
#include "SqlSession.h"
#include "SqliteQueryMultiThread.h"
#include "TableCategory.h"
#include "TableProduct.h"
#include "TableRelation.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

// Without a model the table pointers stay null. `mLinks` is searched only once both tables are
// found, so a non-null `mLinks` also proves `mCategories`.
CategoryProducts::CategoryProducts(const LocalSqlDatabase* database)
    : mDatabase(database)
{
    const NetSqlDatabase* model = database ? database->base_modele() : nullptr;
    if (!model)
        return;
    mProducts = dynamic_cast<const TableProduct*>(model->getNsTable(TableProduct::TABLE_NAME));
    mCategories = model->getNsTable(TableCategory::TABLE_NAME);
    if (mProducts && mCategories)
        mLinks = GenericDocumentManager::searchTableRelation(model, mProducts, mCategories);
}

bool CategoryProducts::fail(Errorable* error, const QString& message) const
{
    return failOn(error, message);
}

// Adds to `products` without emptying it. The UNION drops a product found both by its default
// category and by a link, and the set drops one met again under another category: a product linked
// to 3 and 5 counts once.
bool CategoryProducts::productsOf(const QSet<long long>& categories, QSet<long long>& products, Errorable* error) const
{
    if (!mProducts || !mLinks || !mProducts->fieldDefaultCategory())
        return fail(error, QStringLiteral("the model has no products in categories"));
    SqlSession* session = SqlSession::get(mDatabase, error);
    if (!session)
        return false;
    const QString sql = QStringLiteral("SELECT ") + mProducts->fieldId()->sqlName() + QStringLiteral(" FROM ")
        + mProducts->sqlName() + QStringLiteral(" WHERE ") + mProducts->fieldDefaultCategory()->sqlName()
        + QStringLiteral(" = ? UNION SELECT ") + mLinks->fieldLinkTable(mProducts)->sqlName() + QStringLiteral(" FROM ")
        + mLinks->sqlName() + QStringLiteral(" WHERE ") + mLinks->fieldLinkTable(mCategories)->sqlName()
        + QStringLiteral(" = ?");
    QSqlQuery* query = session->prepared(sql, error);
    if (!query)
        return false;
    for (long long category : categories) {
        // Made anew in each turn, so the shared prepared query is released before its next use and
        // on the early return.
        QueryFinisher finisher(query);
        // The statement has two placeholders for the same category, one on each side of the UNION.
        query->bindValue(0, category);
        query->bindValue(1, category);
        if (!SqlSession::exec(query, error, QStringLiteral("products of a category")))
            return false;
        while (query->next())
            products.insert(query->value(0).toLongLong());
    }
    return true;
}

namespace {

// The temporary tables of a move, on the connection of its transaction.
const QString MOVE_REMOVED_TABLE = QStringLiteral("temp.tm_removed_categories");
// The rank is the index of a category in `order`, so the lowest rank is the first in the tree.
const QString MOVE_RANKS_TABLE = QStringLiteral("temp.tm_category_ranks");
// One row per product, with its default before and after; `new_link` is 1 when a link to the new
// default has to be inserted.
const QString MOVE_PRODUCTS_TABLE = QStringLiteral("temp.tm_product_moves");

// A unique id as QUuid writes it (version 4, without braces), made by SQLite for each row.
const QString SQL_NEW_UUID = QStringLiteral(
    "lower(hex(randomblob(4)) || '-' || hex(randomblob(2)) || '-4' || substr(hex(randomblob(2)), 2) || '-' "
    "|| substr('89ab', 1 + (abs(random()) % 4), 1) || substr(hex(randomblob(2)), 2) || '-' || hex(randomblob(6)))");

} // namespace

// Binds `values` by position, so their order must be that of the placeholders in `sql`. A caller
// that wants rows passes its own query as `result`; otherwise the local one ends with the call.
bool CategoryProducts::run(const QString& sql, const QVariantList& values, Errorable* error, QSqlQuery* result) const
{
    QSqlQuery own;
    QSqlQuery& query = result ? *result : own;
    if (!SqliteQueryMultiThread::initQuery(query, mDatabase) || !query.prepare(sql))
        return fail(error, QStringLiteral("the products of the removed categories can't be moved: ") + query.lastError().text());
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec())
        return fail(error, QStringLiteral("the products of the removed categories can't be moved: ") + query.lastError().text());
    return true;
}

bool CategoryProducts::keepProductsCategorised(const QSet<long long>& removed, const QMap<long long, long long>& parents,
                                               const QList<long long>& order, int* changed, Errorable* error,
                                               const std::function<void(long long, long long)>& progress,
                                               QVector<long long>* changedIds, int idsMax) const
{
    // The outputs are reset before any return, so they hold no earlier result after a failure or
    // an empty removal.
    if (changed)
        *changed = 0;
    if (changedIds)
        changedIds->clear();
    if (removed.isEmpty())
        return true;
    if (!mProducts || !mLinks || !mProducts->fieldDefaultCategory())
        return fail(error, QStringLiteral("the model has no products in categories"));
    SqlSession* session = SqlSession::get(mDatabase, error);
    if (!session)
        return false;
    const auto step = [&progress](int done) {
        if (progress)
            progress(done, MOVE_STEPS);
    };
    // A removed category's products that have no other category go to its nearest ancestor
    // that stays, else to the root.
    const auto staying = [&](long long category) {
        // With 8 under 5, 5 under 2, and both 8 and 5 removed, the climb from 8 passes 5 and gives
        // 2. When it runs past the top it yields -1, and the first entry of `order` is taken.
        long long parent = parents.value(category, -1);
        while (removed.contains(parent))
            parent = parents.value(parent, -1);
        return parent >= 0 ? parent : order.value(0, -1);
    };
    // Temporary tables live as long as the connection, so one left by an earlier run would make
    // the CREATE below fail.
    for (const QString& table : {MOVE_REMOVED_TABLE, MOVE_RANKS_TABLE, MOVE_PRODUCTS_TABLE}) {
        if (!run(QStringLiteral("DROP TABLE IF EXISTS ") + table, {}, error))
            return false;
    }
    if (!run(QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, fallback INTEGER)").arg(MOVE_REMOVED_TABLE), {}, error)
        || !run(QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, rank INTEGER)").arg(MOVE_RANKS_TABLE), {}, error)
        || !run(QStringLiteral("CREATE TABLE %1 (product INTEGER PRIMARY KEY, old_default INTEGER, new_default INTEGER, "
                               "new_link INTEGER)").arg(MOVE_PRODUCTS_TABLE), {}, error))
        return false;
    for (long long category : removed) {
        const long long fallback = staying(category);
        // No fallback is stored as NULL rather than -1, so that COALESCE passes over it.
        if (!run(QStringLiteral("INSERT INTO %1 VALUES (?, ?)").arg(MOVE_REMOVED_TABLE),
                 {category, fallback >= 0 ? QVariant(fallback) : QVariant(QVariant::LongLong)}, error))
            return false;
    }
    // OR IGNORE keeps the first rank of an id that occurs twice. Skipped categories leave gaps in
    // the ranks, which do no harm since only their order counts.
    for (int rank = 0; rank < order.size(); ++rank) {
        if (!removed.contains(order.at(rank))
            && !run(QStringLiteral("INSERT OR IGNORE INTO %1 VALUES (?, ?)").arg(MOVE_RANKS_TABLE), {order.at(rank), rank}, error))
            return false;
    }
    step(1);

    const QString products = mProducts->sqlName();
    const QString id = mProducts->fieldId()->sqlName();
    const QString defaultCategory = mProducts->fieldDefaultCategory()->sqlName();
    const QString links = mLinks->sqlName();
    const QString linkId = mLinks->fieldId()->sqlName();
    const QString linkProduct = mLinks->fieldLinkTable(mProducts)->sqlName();
    const QString linkCategory = mLinks->fieldLinkTable(mCategories)->sqlName();
    // Each product of the removed categories: its first other category in tree order, else the
    // fallback of its default category when that goes, else that of its first removed link.
    // The default changes when it goes (or is none); a product with no other category is
    // linked to its default.
    const QString moves = QStringLiteral(
        "INSERT INTO %1 (product, old_default, new_default, new_link) "
        "SELECT product, old_default, "
        "CASE WHEN old_default IS NULL OR old_default < 0 OR default_fallback IS NOT NULL "
        "THEN COALESCE(first_kept, default_fallback, link_fallback) ELSE old_default END, first_kept IS NULL "
        "FROM (SELECT p.%4 AS product, p.%5 AS old_default, "
        "(SELECT l.%8 FROM %6 l LEFT JOIN %3 o ON o.id = l.%8 WHERE l.%7 = p.%4 AND l.%8 NOT IN (SELECT id FROM %2) "
        "ORDER BY o.rank IS NULL, o.rank, l.%9 LIMIT 1) AS first_kept, "
        "(SELECT fallback FROM %2 WHERE id = p.%5) AS default_fallback, "
        "(SELECT r.fallback FROM %6 l JOIN %2 r ON r.id = l.%8 WHERE l.%7 = p.%4 ORDER BY l.%9 LIMIT 1) AS link_fallback "
        "FROM %10 p WHERE p.%4 IN (SELECT %7 FROM %6 WHERE %8 IN (SELECT id FROM %2) "
        "UNION SELECT %4 FROM %10 WHERE %5 IN (SELECT id FROM %2)))")
        .arg(MOVE_PRODUCTS_TABLE, MOVE_REMOVED_TABLE, MOVE_RANKS_TABLE, id, defaultCategory, links, linkProduct, linkCategory, linkId)
        .arg(products);
    // Products that need neither a new default nor a link are dropped, so later steps and the
    // count see real changes only. IS also matches two NULLs, which = would not.
    if (!run(moves, {}, error)
        || !run(QStringLiteral("DELETE FROM %1 WHERE new_default IS old_default AND new_link = 0").arg(MOVE_PRODUCTS_TABLE), {}, error))
        return false;
    {
        // The query lives in its own block, so its read has ended before the later statements
        // change or drop the table.
        QSqlQuery lost;
        if (!run(QStringLiteral("SELECT product FROM %1 WHERE new_default IS NULL OR new_default < 0 LIMIT 1").arg(MOVE_PRODUCTS_TABLE), {},
                 error, &lost))
            return false;
        // One product without a valid category fails the whole move; the caller then has to roll
        // back.
        if (lost.next())
            return fail(error, QStringLiteral("no category is left for product %1").arg(lost.value(0).toLongLong()));
    }
    step(2);

    // The new defaults, saved as a product's save writes them, and their change-log entries.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Reads the temporary table and not the products, so it names the same rows before and after
    // the UPDATE. IS NOT also counts a default that was NULL.
    const QString movedDefaults = QStringLiteral("SELECT product FROM %1 WHERE new_default IS NOT old_default").arg(MOVE_PRODUCTS_TABLE);
    const Field* productTime = mProducts->getField(NetSqlTable::RESERVED_TIME_MODIFICATION);
    // The time column is written only if the model has it; its value is bound under the same
    // condition, which keeps placeholders and values in step.
    if (!run(QStringLiteral("UPDATE %1 SET %2 = (SELECT new_default FROM %3 WHERE product = %1.%4)%5 WHERE %4 IN (%6)")
                 .arg(products, defaultCategory, MOVE_PRODUCTS_TABLE, id,
                      productTime ? QStringLiteral(", %1 = ?").arg(productTime->sqlName()) : QString(), movedDefaults),
             productTime ? QVariantList{now} : QVariantList(), error)
        || !ChangeLogWriter::recordChanges(session, mProducts, movedDefaults, {}, TableChangeLog::OPERATION_UPDATE, error))
        return false;
    step(3);

    // The new links, each row as a relation's save inserts it, and their change-log entries.
    long long lastLink = 0;
    {
        QSqlQuery last;
        // Must be read before the INSERT: with a highest id of 120 the new rows get 121 and up,
        // and `> 120` then picks out just these for the change log. An empty table gives 0.
        if (!run(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(linkId, links), {}, error, &last) || !last.next())
            return false;
        lastLink = last.value(0).toLongLong();
    }
    QMap<QString, QVariant> newRow;
    mLinks->fillValuesOfNewRow(newRow);
    QStringList columns;
    QStringList selected;
    QVariantList values;
    // `columns` and `selected` grow together, one entry per field, and `values` gets one entry per
    // "?" in that order. A field handled in one list but not in the others would shift the values
    // into wrong columns.
    for (const Field* field : mLinks->fields()) {
        // The id is left out so that SQLite assigns it.
        if (field == mLinks->fieldId())
            continue;
        columns << field->sqlName();
        if (field == mLinks->fieldLinkTable(mProducts)) {
            selected << QStringLiteral("product");
        } else if (field == mLinks->fieldLinkTable(mCategories)) {
            selected << QStringLiteral("new_default");
        } else if (field->name() == NetSqlTable::FIELD_UNID_CREATION) {
            // An SQL expression and not a bound value, which would give the inserted rows one
            // common id.
            selected << SQL_NEW_UUID;
        } else {
            selected << QStringLiteral("?");
            const bool time = field->name() == NetSqlTable::RESERVED_TIME_CREATION
                || field->name() == NetSqlTable::RESERVED_TIME_MODIFICATION;
            // Both time columns get the `now` of the default updates; other fields take the new
            // row's value, else the field's default.
            values << (time ? QVariant(now) : field->fitted(newRow.value(field->name(), field->defaultValue())));
        }
    }
    if (!run(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 WHERE new_link ORDER BY product")
                 .arg(links, columns.join(QStringLiteral(", ")), selected.join(QStringLiteral(", ")), MOVE_PRODUCTS_TABLE),
             values, error)
        || !ChangeLogWriter::recordChanges(session, mLinks, QStringLiteral("SELECT %1 FROM %2 WHERE %1 > ?").arg(linkId, links),
                                           {lastLink}, TableChangeLog::OPERATION_UPDATE, error))
        return false;
    step(4);

    QSqlQuery count;
    if (!run(QStringLiteral("SELECT COUNT(*) FROM %1").arg(MOVE_PRODUCTS_TABLE), {}, error, &count) || !count.next())
        return false;
    // Counts products, not writes: one with both a new default and a new link counts once.
    const int moved = count.value(0).toInt();
    if (changed)
        *changed = moved;
    // A SELECT still open on the table would make SQLite refuse the DROP below.
    count.finish();
    // Above `idsMax` the list stays empty rather than partial, so callers must go by `changed` to
    // learn whether something moved.
    if (changedIds && moved <= idsMax) {
        QSqlQuery ids;
        if (!run(QStringLiteral("SELECT product FROM %1").arg(MOVE_PRODUCTS_TABLE), {}, error, &ids))
            return false;
        while (ids.next())
            *changedIds << ids.value(0).toLongLong();
    }
    for (const QString& table : {MOVE_REMOVED_TABLE, MOVE_RANKS_TABLE, MOVE_PRODUCTS_TABLE}) {
        if (!run(QStringLiteral("DROP TABLE ") + table, {}, error))
            return false;
    }
    step(5);
    return true;
}
