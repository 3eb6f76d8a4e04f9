#include "ListReader.h"

#include "DocumentDef.h"
#include "Errorable.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "MarkedIds.h"
#include "NetSqlTableLocalized.h"
#include "SortKeyGaps.h"
#include "SortKeys.h"
#include "SqlSession.h"
#include "SqliteQueryMultiThread.h"
#include "TableFTS_Match.h"
#include "TableResourceFile.h"

#include <QCollator>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <atomic>
#include <memory>

const QLatin1String ListReader::TEMP_B_TREE("TEMP B-TREE");
const QLatin1String ListReader::COVERING_INDEX("COVERING INDEX");

namespace {

std::atomic<bool> gWarming {true};
std::atomic<int> gReadWaitMs {ListReader::READ_WAIT_MS};
// Ids of changed rows looked up in one statement.
const int CHANGED_IDS_CHUNK = 512;

// A sub-request with its placeholders made parameters: "%id%" and "%result%" become '?',
// `order` lists which one each '?' stands for (true: %result%).
struct SubRequest
{
    QString sql;
    QList<bool> order;
};

SubRequest parseSubRequest(const QString& text)
{
    static const QString ID = QStringLiteral("%id%");
    static const QString RESULT = QStringLiteral("%result%");
    SubRequest request;
    int position = 0;
    while (position < text.size()) {
        const int idAt = text.indexOf(ID, position);
        const int resultAt = text.indexOf(RESULT, position);
        if (idAt < 0 && resultAt < 0)
            break;
        const bool isResult = idAt < 0 || (resultAt >= 0 && resultAt < idAt);
        const int at = isResult ? resultAt : idAt;
        request.sql += text.midRef(position, at - position) + QLatin1Char('?');
        request.order << isResult;
        position = at + (isResult ? RESULT.size() : ID.size());
    }
    request.sql += text.midRef(position);
    return request;
}

// A field value bound for "%result%": integers only, anything else NULL.
QVariant resultParameter(const QVariant& raw)
{
    if (raw.userType() == QMetaType::Bool)
        return raw.toBool() ? 1 : 0;
    bool ok = false;
    const qlonglong number = raw.toLongLong(&ok);
    if (!ok || raw.isNull())
        return QVariant(QVariant::LongLong);
    return number;
}

} // namespace

void ListReader::setWarming(bool on)
{
    gWarming = on;
}

bool ListReader::isWarmingOn()
{
    return gWarming;
}

void ListReader::setReadWait(int msec)
{
    gReadWaitMs = msec;
}

int ListReader::readWait()
{
    return gReadWaitMs.load();
}

int ListReader::idSlots(int count)
{
    int slotCount = 1;
    while (slotCount < count)
        slotCount *= 2;
    return slotCount;
}

QString ListReader::placeholders(int count)
{
    thread_local QHash<int, QString> made;
    auto found = made.constFind(count);
    if (found != made.constEnd())
        return *found;
    QString text;
    text.reserve(3 * count);
    for (int i = 0; i < count; ++i)
        text += i ? QStringLiteral(", ?") : QStringLiteral("?");
    return *made.insert(count, text);
}

ListReader::ListReader() = default;

ListReader::~ListReader()
{
    ListIdReader::cancel(mReading);
    ListIdReader::cancel(mPreview);
    ListIdReader::cancel(mCounting);
}

void ListReader::setReceiver(QObject* receiver, std::function<void()> arrived)
{
    mReceiver = receiver;
    mArrived = std::move(arrived);
}

ListIdReader::Request ListReader::withMatches(ListIdReader::Request request) const
{
    if (mRequester && request.sql.contains(TableFTS_Match::TABLE_NAME)) {
        for (const QPair<QString, QVariantList>& statement : mRequester->matchStatements(mBase.definition))
            request.setup.append({statement.first, statement.second});
    }
    return request;
}

long long ListReader::effectiveLangId() const
{
    return mLangId >= 0 ? mLangId : GlobalNexaDBEventDispatcher::currentIdLang();
}

bool ListReader::fail(const QString& message)
{
    mLastError = message;
    // A list of a closing project has lost its database: nothing to list, and nothing wrong.
    LOG_STREAM(mDatabase ? 2 : 3) << "list of type " << mType << ": " << message;
    return false;
}

QSqlQuery* ListReader::statement(const QString& sql)
{
    Errorable error;
    SqlSession* session = SqlSession::get(mDatabase, &error);
    QSqlQuery* query = session ? session->preparedRecent(sql, &error) : nullptr;
    if (!query)
        mLastError = error.errorMessage();
    return query;
}

QVariantList ListReader::filterValues(bool withLocalized) const
{
    QVariantList values;
    values.reserve(mBase.whereValues.size() + 3);
    if (withLocalized)
        values << effectiveLangId();
    values << mBase.whereValues;
    return values;
}

bool ListReader::buildBase()
{
    mBaseValid = false;
    if (!mDatabase || !mRequester || mType < 0)
        return fail(QStringLiteral("no database, requester or type"));
    if (mRequester->database() != mDatabase)
        mRequester->initRequest(mDatabase, mRequester->synchroContext(), mViewDef, mRequester->restrictIds());
    Errorable error;
    mWarmStatements.clear();
    if (!mRequester->buildListSql(mType, mProperties, mBase, &error))
        return fail(error.errorMessage());
    mBaseValid = true;
    return true;
}

void ListReader::forgetIds()
{
    const int total = mIds.total;
    mIds = Ids();
    mIds.total = total;
}

void ListReader::forgetList()
{
    stopCounting();
    mWarmStatements.clear();
    mIds = Ids();
    mBaseValid = false;
}

void ListReader::swapIds(Ids& held)
{
    std::swap(mIds, held);
}

void ListReader::appendIds(const QVector<long long>& ids, const QVariant& lastKey)
{
    mIds.ids += ids;
    mIds.lastKey = lastKey;
}

void ListReader::setSortedIds(QVector<long long>&& ids)
{
    mIds.sortedIds = std::move(ids);
    mIds.sortedIdsRead = true;
}

void ListReader::cancelReading()
{
    ListIdReader::cancel(mReading);
    mReading.reset();
    ListIdReader::cancel(mPreview);
    mPreview.reset();
}

QString ListReader::countStatement(bool& localizedInFilter) const
{
    localizedInFilter = !mBase.localizedTable.isEmpty()
        && (mBase.where.contains(mBase.localizedTable + QLatin1Char('.'))
            || mBase.keywordJoin.contains(mBase.localizedTable + QLatin1Char('.')));
    return QStringLiteral("SELECT COUNT(")
        + (mBase.hasAdditionalTables ? QStringLiteral("DISTINCT ") + mBase.mainIdColumn : QStringLiteral("*"))
        + QStringLiteral(") FROM ") + mBase.tablesAndMain + (localizedInFilter ? mBase.localizedJoin : QString())
        + mBase.keywordJoin + mBase.where;
}

void ListReader::countRows()
{
    if (mIds.total >= 0)
        return;
    stopCounting();
    // The rows read so far when the count can't be made: no further page is asked for.
    mIds.total = mIds.ids.size();
    // Every id read: counted.
    if (!mBaseValid || mIds.sortedIdsRead) {
        mIds.total = qMax(mIds.total, mIds.sortedIds.size());
        return;
    }
    bool localizedInFilter = false;
    const QString sql = countStatement(localizedInFilter);
    QSqlQuery* query = statement(sql);
    if (!query) {
        fail(mLastError);
        return;
    }
    Errorable error;
    int counted = -1;
    const auto count = [&counted](const QVector<QVariant>& row) { counted = row.at(0).toInt(); };
    if (!SqlSession::readRows(query, filterValues(localizedInFilter), count, &error) || counted < 0) {
        fail(error.errorMessage() + QStringLiteral(" in ") + sql);
        return;
    }
    // Rows read beyond the count (inserted meanwhile) stay listed.
    mIds.total = qMax(counted, mIds.ids.size());
}

QString ListReader::orderBy(const QString& sortKey, const QString& fieldName, const QString& sqlRequest) const
{
    const QString id = mBase.mainIdColumn;
    if (!mBase.definition)
        return QString();
    if (!sortKey.isEmpty())
        return sortKey;
    const Field* field = nullptr;
    if (!fieldName.isEmpty()) {
        for (const NetSqlTable* table : mBase.definition->usedTables()) {
            if ((field = table->getField(fieldName)))
                break;
        }
    }
    if (!sqlRequest.isEmpty()) {
        QString sql = sqlRequest;
        sql.replace(QStringLiteral("%id%"), id);
        sql.replace(QStringLiteral("%result%"), field ? field->sqlNameWithTable() : QStringLiteral("NULL"));
        // Rows whose field keeps the request from running (stock not managed) sort together, as NULL.
        // A request giving texts sorts them in the user's locale (numbers compare as numbers
        // under any collation).
        const QString collated =
            QStringLiteral(" COLLATE ") + QLatin1String(SqliteQueryMultiThread::LOCALE_COLLATION);
        if (field)
            return QStringLiteral("(CASE WHEN ") + field->sqlNameWithTable() + QStringLiteral(" THEN (") + sql
                + QStringLiteral(") END)") + collated;
        return QStringLiteral("(") + sql + QStringLiteral(")") + collated;
    }
    if (!field)
        return QString();
    const bool text = field->type() == FieldTypeDef::TypeText || field->type() == FieldTypeDef::TypeVarchar;
    // Its collation keys, kept beside it: bytes in the order of the text in the user's locale.
    if (text && field->hasSortKey())
        return SortKeys::keyColumnWithTable(field);
    return field->sqlNameWithTable()
        + (text ? QStringLiteral(" COLLATE ") + QLatin1String(SqliteQueryMultiThread::LOCALE_COLLATION) : QString());
}

bool ListReader::readNextIds(int limit, QVector<long long>& ids, QVariant& lastKey, ListIdReader::Request* wholeRead,
                              QVector<ListIdReader::Statement>* readSteps)
{
    if (!mBaseValid)
        return false;
    if (mIds.sortedIdsRead && !wholeRead) {
        const int from = qMin(mIds.ids.size() + ids.size(), mIds.sortedIds.size());
        ids += mIds.sortedIds.mid(from, limit < 0 ? -1 : limit - ids.size());
        return true;
    }
    // By key: the rows after the last one read in the list's order (its sort key, then its id),
    // in steps that each seek the sort's index: those of the same key after its id, then those
    // of the next keys (SQLite sorts NULL first: descending, the NULL keys come last).
    const QString& order = mSort.order;
    // A key of few values: its groups' rows read by the index of their column.
    if (!wholeRead && !mAllIdsWanted) {
        if (mIds.ids.isEmpty())
            mIds.groupPaged = findKeyGroups(order);
        if (mIds.groupPaged) {
            if (readSteps) {
                readSteps->clear();
                return true;
            }
            return readGroupedIds(limit, ids);
        }
    }
    const bool descending = mSort.descending;
    const QString direction = descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    const QString beyond = descending ? QStringLiteral(" < ?") : QStringLiteral(" > ?");
    const QString localizedDot = mBase.localizedTable + QLatin1Char('.');
    const bool withLocalized = !mBase.localizedTable.isEmpty()
        && (order.contains(localizedDot) || mBase.where.contains(localizedDot) || mBase.keywordJoin.contains(localizedDot));
    // Every row keyed: read in the key's index order, the localized rows joined to their main row.
    if (mIds.ids.isEmpty())
        mIds.keyPaged = isKeyPaged(order);
    const NetSqlTableLocalized* localized = mBase.definition ? mBase.definition->localizedTable() : nullptr;
    const QString id = mIds.keyPaged ? localized->fieldMainId()->sqlNameWithTable() : mBase.mainIdColumn;
    const QString from = mIds.keyPaged
        ? QLatin1Char(' ') + mBase.localizedTable + QStringLiteral(" INNER JOIN") + mBase.tablesAndMain + QStringLiteral("ON (")
            + mBase.mainIdColumn + QStringLiteral(" = ") + id + QStringLiteral(" AND ")
            + localized->fieldLang()->sqlNameWithTable() + QStringLiteral(" = ?) ")
        : mBase.tablesAndMain + (withLocalized ? mBase.localizedJoin : QString()) + mBase.keywordJoin;
    // The bound on the main id (its rowid) is compared under a collation that no index of
    // another table has; numbers compare the same under any. SQLite then seeks the main table
    // with it but does not carry it through a join's equality on the id (the keyword search's
    // match table, a filter's relation table) into that table, where it would search a range of
    // rows for every row of the main table instead of looking up the row's own.
    const QString idBeyond = id + beyond + QStringLiteral(" COLLATE NOCASE");
    const QString orderBeyond = order == id ? idBeyond : order + beyond;
    struct Step
    {
        QString condition;
        QVariantList values;
        bool byKey;
    };
    QVector<Step> steps;
    if (mIds.ids.isEmpty() || wholeRead) {
        steps.append({QString(), {}, !order.isEmpty()});
    } else if (order.isEmpty()) {
        steps.append({idBeyond, {mIds.ids.last()}, false});
    } else if (lastKey.isNull()) {
        steps.append({order + QStringLiteral(" IS NULL AND ") + idBeyond, {mIds.ids.last()}, false});
        if (!descending)
            steps.append({order + QStringLiteral(" IS NOT NULL"), {}, true});
    } else {
        steps.append({order + QStringLiteral(" = ? AND ") + idBeyond, {lastKey, mIds.ids.last()}, false});
        steps.append({orderBeyond, {lastKey}, true});
        if (descending)
            steps.append({order + QStringLiteral(" IS NULL"), {}, false});
    }
    static const QString WHERE = QStringLiteral(" WHERE ");
    for (const Step& step : qAsConst(steps)) {
        const int wanted = limit < 0 ? -1 : limit - ids.size();
        if (wanted == 0)
            break;
        QString where = mBase.where;
        if (!step.condition.isEmpty()) {
            where = where.startsWith(WHERE) ? WHERE + QLatin1Char('(') + where.mid(WHERE.size())
                                                  + QStringLiteral(") AND ") + step.condition
                                            : WHERE + step.condition;
        }
        const auto select = [&](const QString& where) {
            return QStringLiteral("SELECT ") + id + (order.isEmpty() ? QString() : QStringLiteral(", ") + order)
                + QStringLiteral(" FROM ") + from + where
                + (mBase.hasAdditionalTables ? QStringLiteral(" GROUP BY ") + id : QString());
        };
        QString sql = select(where) + QStringLiteral(" ORDER BY ");
        if (step.byKey)
            sql += order + direction + QStringLiteral(", ");
        sql += id + direction + QStringLiteral(" LIMIT ?");
        if (readSteps) {
            // Read on another connection: the keyword search's matches are on this one alone.
            if (sql.contains(TableFTS_Match::TABLE_NAME)) {
                readSteps->clear();
                return true;
            }
            QVariantList values = filterValues(withLocalized);
            values << step.values << limit;
            readSteps->append({sql, values});
            continue;
        }
        QSqlQuery* query = statement(sql);
        if (!query)
            return fail(mLastError);
        QVariantList values = filterValues(withLocalized);
        values << step.values << wanted;
        // A keyword search's matches are made where its ids are read: every one of them at once.
        const bool searched = sql.contains(TableFTS_Match::TABLE_NAME);
        if (wholeRead || (mIds.ids.isEmpty() && (mAllIdsWanted || searched || (step.byKey && !order.isEmpty())))) {
            // A sort in a temporary B-tree: no index serves it.
            bool inTree = false;
            if (step.byKey && !order.isEmpty() && !planSays(sql, values, TEMP_B_TREE, inTree))
                return false;
            if (wholeRead || mAllIdsWanted || searched || inTree) {
                ListIdReader::Request request;
                request.database = mDatabase;
                request.values = values;
                request.descending = descending;
                request.locale = localeOfCollation();
                ListIdReader::Statement withKey;
                ListIdReader::Statement every;
                if (inTree && splitByKeyIndex(where, order, descending, withKey, every)) {
                    // The list's rows with a key in the key's index order; the others by id,
                    // first ascending, last descending (as SQLite sorts NULL).
                    request.sql = withKey.sql;
                    request.values = withKey.values;
                    request.restSql = every.sql;
                    request.restValues = every.values;
                    if (wholeRead) {
                        *wholeRead = request;
                        return true;
                    }
                    return readAllIds(request, limit, ids);
                }
                // No index serves the sort, or a text in the user's locale: the rows are read
                // unsorted and sorted by their keys (a text's collation key made once a row).
                // SQLite would call the collator at each of some twenty comparisons a row (10 s
                // at a million rows), and its sorter took seconds for a million numbers.
                const QString collated =
                    QLatin1String(" COLLATE ") + QLatin1String(SqliteQueryMultiThread::LOCALE_COLLATION);
                if (inTree || order.endsWith(collated)) {
                    request.byKey = true;
                    request.sql = sql.left(sql.lastIndexOf(QLatin1String(" ORDER BY ")));
                    request.values.removeLast(); // the limit: the statement has none
                    // A large table is read by parts of its main ids (a keyword search in one
                    // part: its matches are made again on each connection that reads). A filtered
                    // list in one part too: its filter's index finds its rows, where each part would
                    // scan its share of the table, on a new connection with a cold cache.
                    const NetSqlTable* main = mBase.definition->mainTable();
                    const bool byParts = main && main->syncId() && !request.sql.contains(TableFTS_Match::TABLE_NAME)
                        && mBase.where.trimmed().isEmpty();
                    // An index holding the key's columns is read whole in one statement, smaller
                    // than the table that the parts would read.
                    bool covered = false;
                    if (byParts && !planSays(request.sql, request.values, COVERING_INDEX, covered))
                        return false;
                    if (searched)
                        walkByKeyIndex(order, descending, request);
                    if (byParts && !covered) {
                        const QString range = id + QStringLiteral(" >= ? COLLATE NOCASE AND ") + id
                            + QStringLiteral(" < ? COLLATE NOCASE");
                        request.partSql = select(where.startsWith(WHERE) ? WHERE + QLatin1Char('(')
                                                         + where.mid(WHERE.size()) + QStringLiteral(") AND ") + range
                                                                         : WHERE + range);
                        // Each bound found by the key (MIN and MAX in one SELECT read every row).
                        request.boundsSql = QStringLiteral("SELECT (SELECT MIN(%1) FROM %2), (SELECT MAX(%1) FROM %2)")
                                                .arg(main->syncId()->sqlName(), main->sqlName());
                    }
                } else {
                    // In the order of the index, the ids alone, without a limit (-1).
                    const QString keyed = QStringLiteral("SELECT ") + id + QStringLiteral(", ") + order;
                    request.sql = order.isEmpty() ? sql : QStringLiteral("SELECT ") + id + sql.mid(keyed.size());
                    request.values.last() = -1;
                }
                if (wholeRead) {
                    *wholeRead = request;
                    return true;
                }
                if (gWarming.load() && !mAllIdsWanted && limit > 0) {
                    request.warmStatements = mWarmStatements.values().toVector();
                    request.warmRows = limit;
                }
                return readAllIds(request, limit, ids);
            }
        }
        Errorable error;
        const bool keyed = !order.isEmpty();
        if (!SqlSession::readRows(
                query, values,
                [&ids, &lastKey, keyed](const QVector<QVariant>& row) {
                    ids << row.at(0).toLongLong();
                    if (keyed)
                        lastKey = row.at(1);
                },
                &error))
            return fail(error.errorMessage() + QStringLiteral(" in ") + sql);
    }
    return true;
}

bool ListReader::findKeyGroups(const QString& order)
{
    mIds.keyGroups.clear();
    mIds.groupAt = 0;
    const QString& source = mSort.source;
    if (order.isEmpty() || source.isEmpty() || !mBase.where.trimmed().isEmpty() || !mBase.keywordJoin.isEmpty()
        || mBase.hasAdditionalTables)
        return false;
    const QString& table = mBase.tablesAndMain;
    const QString& id = mBase.mainIdColumn;
    // The column's index must find each value (an older file gets it at its opening).
    bool indexed = false;
    if (!planSays(QStringLiteral("SELECT MIN(") + source + QStringLiteral(") FROM") + table + QStringLiteral("WHERE ") + source
                      + QStringLiteral(" > ?"),
                  {QString()}, COVERING_INDEX, indexed)
        || !indexed)
        return false;
    // The distinct values, each found by the index after the one before; too many: not few.
    const int most = 1000;
    QVariantList values;
    bool withNull = false;
    Errorable error;
    QSqlQuery* distinct = statement(QStringLiteral("WITH RECURSIVE v(x) AS (SELECT MIN(%1) FROM%2UNION ALL SELECT (SELECT "
                                                   "MIN(%1) FROM%2WHERE %1 > v.x) FROM v WHERE v.x IS NOT NULL LIMIT %3) "
                                                   "SELECT x FROM v WHERE x IS NOT NULL")
                                        .arg(source, table)
                                        .arg(most + 2));
    QSqlQuery* nulls = statement(QStringLiteral("SELECT 1 FROM") + table + QStringLiteral("WHERE ") + source
                                 + QStringLiteral(" IS NULL LIMIT 1"));
    if (!distinct || !nulls
        || !SqlSession::readRows(distinct, {}, [&values](const QVector<QVariant>& row) { values << row.at(0); }, &error)
        || !SqlSession::readRows(nulls, {}, [&withNull](const QVector<QVariant>&) { withNull = true; }, &error)
        || values.size() > most)
        return false;
    // One row of each value, sorted by the list's key: values whose keys are equal make one group.
    QSqlQuery* one = statement(QStringLiteral("SELECT ") + id + QStringLiteral(" FROM") + table + QStringLiteral("WHERE ")
                               + source + QStringLiteral(" = ? LIMIT 1"));
    QSqlQuery* oneNull = statement(QStringLiteral("SELECT ") + id + QStringLiteral(" FROM") + table + QStringLiteral("WHERE ")
                                   + source + QStringLiteral(" IS NULL LIMIT 1"));
    if (!one || !oneNull)
        return false;
    QStringList rows;
    for (int i = 0; i <= values.size(); ++i) {
        if (i == values.size() && !withNull)
            break;
        const auto take = [&rows](const QVector<QVariant>& row) { rows << QString::number(row.at(0).toLongLong()); };
        if (!SqlSession::readRows(i < values.size() ? one : oneNull, i < values.size() ? QVariantList {values.at(i)} : QVariantList(),
                                  take, &error))
            return false;
    }
    if (rows.isEmpty())
        return true;
    QSqlQuery* sorted = statement(QStringLiteral("SELECT ") + source + QStringLiteral(", ") + order + QStringLiteral(" FROM")
                                  + table + QStringLiteral("WHERE ") + id + QStringLiteral(" IN (") + rows.join(QLatin1Char(','))
                                  + QStringLiteral(") ORDER BY ") + order + QStringLiteral(", ") + id);
    QVector<QPair<QVariant, QVariant>> keyed;
    if (!sorted || !SqlSession::readRows(sorted, {}, [&keyed](const QVector<QVariant>& row) { keyed.append({row.at(0), row.at(1)}); }, &error))
        return false;
    QCollator collator(localeOfCollation());
    collator.setNumericMode(true);
    const auto sameKey = [&collator](const QVariant& a, const QVariant& b) {
        if (a.isNull() || b.isNull())
            return a.isNull() && b.isNull();
        if (a.userType() == QMetaType::QString && b.userType() == QMetaType::QString)
            return collator.compare(a.toString(), b.toString()) == 0;
        return a == b;
    };
    for (int i = 0; i < keyed.size(); ++i) {
        const QVariant& value = keyed.at(i).first;
        if (i == 0 || !sameKey(keyed.at(i).second, keyed.at(i - 1).second))
            mIds.keyGroups.append(KeyGroup());
        KeyGroup& group = mIds.keyGroups.last();
        if (value.isNull()) {
            group.condition += (group.condition.isEmpty() ? QString() : QStringLiteral(" OR ")) + source + QStringLiteral(" IS NULL");
        } else {
            group.condition += (group.condition.isEmpty() ? QString() : QStringLiteral(" OR ")) + source + QStringLiteral(" = ?");
            group.values << value;
        }
    }
    // Descending: the whole order reversed.
    if (mSort.descending)
        std::reverse(mIds.keyGroups.begin(), mIds.keyGroups.end());
    return true;
}

bool ListReader::readGroupedIds(int limit, QVector<long long>& ids)
{
    const bool descending = mSort.descending;
    const QString& id = mBase.mainIdColumn;
    // The rows of the group of the last one read after it, then the next groups'.
    bool after = !mIds.ids.isEmpty();
    while (mIds.groupAt < mIds.keyGroups.size() && (limit < 0 || ids.size() < limit)) {
        const KeyGroup& group = mIds.keyGroups.at(mIds.groupAt);
        const int wanted = limit < 0 ? -1 : limit - ids.size();
        QString sql = QStringLiteral("SELECT ") + id + QStringLiteral(" FROM") + mBase.tablesAndMain + QStringLiteral("WHERE (")
            + group.condition + QLatin1Char(')');
        QVariantList values = group.values;
        if (after) {
            sql += QStringLiteral(" AND ") + id + (descending ? QStringLiteral(" < ?") : QStringLiteral(" > ?"));
            values << (ids.isEmpty() ? mIds.ids.last() : ids.last());
        }
        sql += QStringLiteral(" ORDER BY ") + id + (descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"))
            + QStringLiteral(" LIMIT ?");
        values << wanted;
        QSqlQuery* query = statement(sql);
        if (!query)
            return false;
        int read = 0;
        Errorable error;
        if (!SqlSession::readRows(query, values, [&ids, &read](const QVector<QVariant>& row) {
                ids << row.at(0).toLongLong();
                ++read;
            }, &error))
            return fail(error.errorMessage() + QStringLiteral(" in ") + sql);
        if (wanted >= 0 && read >= wanted)
            break;
        ++mIds.groupAt;
        after = false;
    }
    return true;
}

const NetSqlTableLocalized* ListReader::keyedLocalized(const QString& order) const
{
    const NetSqlTableLocalized* localized = mBase.definition ? mBase.definition->localizedTable() : nullptr;
    const QString localizedDot = mBase.localizedTable + QLatin1Char('.');
    if (!localized || mBase.localizedTable.isEmpty() || !order.startsWith(localizedDot)
        || !order.endsWith(QLatin1String("_sortkey")) || order.contains(QLatin1Char(' '))
        || order.contains(QLatin1Char('(')) || mBase.hasAdditionalTables)
        return nullptr;
    return localized;
}

const NetSqlTableLocalized* ListReader::keyedForEveryRow(const QString& order) const
{
    // No row of the list without a key in its language (the rows not keyed yet count as such).
    const NetSqlTableLocalized* localized = keyedLocalized(order);
    return localized && SortKeyGaps::count(SqliteQueryMultiThread::connection(mDatabase), order, effectiveLangId()) == 0
        ? localized
        : nullptr;
}

bool ListReader::isKeyPaged(const QString& order)
{
    if (!mBase.keywordJoin.isEmpty() || !mBase.where.trimmed().isEmpty())
        return false;
    const NetSqlTableLocalized* localized = keyedForEveryRow(order);
    if (!localized)
        return false;
    // The key's index must give the order.
    const QString row = localized->fieldMainId()->sqlNameWithTable();
    const QString sql = QStringLiteral("SELECT ") + row + QStringLiteral(" FROM ") + mBase.localizedTable
        + QStringLiteral(" INNER JOIN") + mBase.tablesAndMain + QStringLiteral("ON (") + mBase.mainIdColumn
        + QStringLiteral(" = ") + row + QStringLiteral(" AND ") + localized->fieldLang()->sqlNameWithTable()
        + QStringLiteral(" = ?) ORDER BY ") + order + QStringLiteral(", ") + row + QStringLiteral(" LIMIT 1");
    bool inTree = true;
    return planSays(sql, {effectiveLangId()}, TEMP_B_TREE, inTree) && !inTree;
}

bool ListReader::splitByKeyIndex(const QString& where, const QString& order, bool descending,
                                  ListIdReader::Statement& withKey, ListIdReader::Statement& every)
{
    // A kept key column of the localized table, joined by LEFT JOIN: no index orders the whole
    // list, but the key's index (language, key, main row) orders the rows having a key.
    const NetSqlTableLocalized* localized = keyedLocalized(order);
    const QString localizedDot = mBase.localizedTable + QLatin1Char('.');
    if (!localized || !mBase.keywordJoin.isEmpty())
        return false;
    const QString direction = descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    const QString mainRow = localized->fieldMainId()->sqlNameWithTable();
    withKey.sql = QStringLiteral("SELECT ") + mainRow + QStringLiteral(" FROM ") + mBase.localizedTable
        + QStringLiteral(" WHERE ") + localized->fieldLang()->sqlNameWithTable() + QStringLiteral(" = ? AND ") + order
        + QStringLiteral(" IS NOT NULL ORDER BY ") + order + direction + QStringLiteral(", ") + mainRow + direction
        + QStringLiteral(" LIMIT ?");
    withKey.values = {effectiveLangId(), PAGE_SIZE};
    // Every row of the list, its ids alone: joined to the localized table only when the filter
    // reads it.
    const bool localizedInFilter = where.contains(localizedDot);
    every.sql = QStringLiteral("SELECT ") + mBase.mainIdColumn + QStringLiteral(" FROM ") + mBase.tablesAndMain
        + (localizedInFilter ? mBase.localizedJoin : QString()) + where;
    every.values = filterValues(localizedInFilter);
    bool whole = true;
    if (!planSays(withKey.sql, withKey.values, TEMP_B_TREE, whole) || whole)
        return false;
    withKey.values.last() = -1;
    return true;
}

bool ListReader::walkByKeyIndex(const QString& order, bool descending, ListIdReader::Request& request)
{
    // Every row of the list keyed in its language: the key's index holds each of them once.
    const QString localizedDot = mBase.localizedTable + QLatin1Char('.');
    if (!mRequester || mBase.where.contains(localizedDot) || mBase.keywordJoin.contains(localizedDot))
        return false;
    const NetSqlTableLocalized* localized = keyedForEveryRow(order);
    if (!localized)
        return false;
    const long long highest = highestId();
    const QVariant search = mRequester->matchRemoval().second.value(0);
    if (highest <= 0 || search.isNull())
        return false;
    const QString direction = descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    const QString mainRow = localized->fieldMainId()->sqlNameWithTable();
    static const QString WHERE = QStringLiteral(" WHERE ");
    const QString filter = mBase.where.startsWith(WHERE)
        ? QStringLiteral(" AND (") + mBase.where.mid(WHERE.size()) + QLatin1Char(')')
        : QString();
    // Each row of the key's index tested against the search (and the filter) by its main row.
    request.walkSql = QStringLiteral("SELECT ") + mainRow + QStringLiteral(" FROM ") + mBase.localizedTable
        + QStringLiteral(" WHERE ") + localized->fieldLang()->sqlNameWithTable() + QStringLiteral(" = ? AND EXISTS (SELECT 1 FROM")
        + mBase.tablesAndMain + mBase.keywordJoin + WHERE + mBase.mainIdColumn + QStringLiteral(" = ") + mainRow + filter
        + QStringLiteral(") ORDER BY ") + order + direction + QStringLiteral(", ") + mainRow + direction;
    request.walkValues = QVariantList {effectiveLangId()} + mBase.whereValues;
    // (A plan that can't be read leaves the keys read and sorted, as without a walk.)
    const QString earlierError = mLastError;
    bool inTree = true;
    if (!planSays(request.walkSql, request.walkValues, TEMP_B_TREE, inTree) || inTree) {
        mLastError = earlierError;
        request.walkSql.clear();
        return false;
    }
    // A quarter of the rows or more found: walked (about a microsecond a row of the index), else
    // read with their keys and sorted (a few a found row).
    const TableFTS_Match* match = mRequester->tableFTS_Match();
    request.shareSql = QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM ") + match->sqlName() + WHERE
        + match->fieldIdSearch()->sqlName() + QStringLiteral(" = ? LIMIT ?)");
    request.walkFrom = qMax(1LL, highest / 4);
    request.shareValues = {search, request.walkFrom};
    return true;
}

bool ListReader::previewRequest(int limit, ListIdReader::Request& request)
{
    if (!mBaseValid || !mRequester || !mBase.definition || !isSearching() || !mBase.where.trimmed().isEmpty()
        || mBase.hasAdditionalTables)
        return false;
    const QString& order = mSort.order;
    const QString direction = mSort.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    const NetSqlTableLocalized* localized = keyedForEveryRow(order);
    QString id;
    QString walk;
    QVariantList values;
    if (localized) {
        // The key's index holds each row once, in the list's order.
        id = localized->fieldMainId()->sqlNameWithTable();
        walk = QStringLiteral("SELECT ") + id + QStringLiteral(" AS w_id, ") + order + QStringLiteral(" AS w_key FROM ")
            + mBase.localizedTable + QStringLiteral(" WHERE ") + localized->fieldLang()->sqlNameWithTable()
            + QStringLiteral(" = ?");
        values << effectiveLangId();
    } else {
        const bool withLocalized = !mBase.localizedTable.isEmpty() && order.contains(mBase.localizedTable + QLatin1Char('.'));
        id = mBase.mainIdColumn;
        walk = QStringLiteral("SELECT ") + id + QStringLiteral(" AS w_id")
            + (order.isEmpty() ? QString() : QStringLiteral(", ") + order + QStringLiteral(" AS w_key"))
            + QStringLiteral(" FROM") + mBase.tablesAndMain + (withLocalized ? mBase.localizedJoin : QString());
        if (withLocalized)
            values << effectiveLangId();
    }
    walk += QStringLiteral(" ORDER BY ") + (order.isEmpty() ? QString() : order + direction + QStringLiteral(", ")) + id
        + direction + QStringLiteral(" LIMIT ?");
    values << PREVIEW_WALK;
    // Only a walk of an index: a sort of every row would cost what the whole read costs.
    const QString earlierError = mLastError;
    bool inTree = true;
    if (!planSays(walk, values, TEMP_B_TREE, inTree) || inTree) {
        mLastError = earlierError;
        return false;
    }
    const QPair<QString, QVariantList> test = mRequester->matchTest(mBase.definition, QStringLiteral("w_id"));
    if (test.first.isEmpty())
        return false;
    request = ListIdReader::Request();
    request.database = mDatabase;
    request.sql = QStringLiteral("SELECT w_id FROM (") + walk + QStringLiteral(") WHERE ") + test.first
        + QStringLiteral(" ORDER BY ") + (order.isEmpty() ? QString() : QStringLiteral("w_key") + direction + QStringLiteral(", "))
        + QStringLiteral("w_id") + direction + QStringLiteral(" LIMIT ?");
    request.values = values + test.second;
    request.values << limit;
    return true;
}

bool ListReader::planSays(const QString& sql, const QVariantList& values, QLatin1String step, bool& says)
{
    const QString asked = step + QLatin1Char('\n') + sql;
    auto known = mPlans.constFind(asked);
    if (known != mPlans.constEnd()) {
        says = *known;
        return true;
    }
    const QString explain = QStringLiteral("EXPLAIN QUERY PLAN ") + sql;
    QSqlQuery* query = statement(explain);
    if (!query)
        return fail(mLastError);
    says = false;
    Errorable error;
    // The detail is the plan row's last column.
    if (!SqlSession::readRows(
            query, values,
            [&says, step](const QVector<QVariant>& row) {
                if (!row.isEmpty() && row.last().toString().contains(step))
                    says = true;
            },
            &error))
        return fail(error.errorMessage() + QStringLiteral(" in ") + explain);
    mPlans.insert(asked, says);
    return true;
}

QLocale ListReader::localeOfCollation() const
{
    const std::unique_ptr<QCollator> collator(
        SqliteQueryMultiThread::newLocaleCollator(SqliteQueryMultiThread::connection(mDatabase)));
    return collator->locale();
}

long long ListReader::highestId()
{
    // Found by the main table's key at once.
    const NetSqlTable* main = mBase.definition ? mBase.definition->mainTable() : nullptr;
    if (!main || !main->syncId())
        return -1;
    QSqlQuery* query = statement(QStringLiteral("SELECT MAX(") + main->syncId()->sqlName() + QStringLiteral(") FROM ")
                                 + main->sqlName());
    long long highest = -1;
    Errorable error;
    if (!query || !SqlSession::readRows(query, {}, [&highest](const QVector<QVariant>& row) { highest = row.at(0).toLongLong(); }, &error))
        return -1;
    return highest;
}

bool ListReader::fewRows()
{
    // The highest id of the main table bounds the rows.
    const long long highest = highestId();
    return highest >= 0 && highest <= FEW_ROWS;
}

bool ListReader::readAllIds(const ListIdReader::Request& request, int limit, QVector<long long>& ids)
{
    ListIdReader::Handle job;
    const auto same = [&request](const ListIdReader::Handle& read) {
        return read && read->request.sql == request.sql && read->request.values == request.values
            && read->request.byKey == request.byKey && read->request.descending == request.descending;
    };
    if (same(mRead)) {
        job = std::move(mRead);
    } else {
        mRead.reset();
        // A search's first page walked meanwhile, shown if every id takes longer (started first:
        // the whole read is the read started last).
        ListIdReader::cancel(mPreview);
        mPreview.reset();
        ListIdReader::Request preview;
        if (mPreviewWanted && mPreviewArrived && limit > 0 && mIds.ids.isEmpty() && previewRequest(limit, preview)) {
            mPreview = ListIdReader::start(preview, mReceiver, [this, limit](const ListIdReader::Handle& walked) {
                if (walked != mPreview)
                    return;
                mPreview.reset();
                if (mReading && walked->ok && walked->ids.size() == limit)
                    mPreviewArrived(walked->ids);
            });
        }
        const ListIdReader::Request matched = withMatches(request);
        job = ListIdReader::start(matched, mReceiver, [this](const ListIdReader::Handle& read) {
            if (read != mReading)
                return;
            mReading.reset();
            mRead = read;
            if (mArrived)
                mArrived();
        });
        // (A wait of 0 set: never waited for, to see what the list does meanwhile.)
        const int wait = readWait() > 0 && fewRows() ? SMALL_READ_WAIT_MS : readWait();
        if (!ListIdReader::wait(job, wait)) {
            mReading = job;
            mWaiting = true;
            return false;
        }
        job->taken = true;
        ListIdReader::cancel(mPreview);
        mPreview.reset();
    }
    if (!job->ok)
        return fail(job->error);
    mIds.sortedIds = std::move(job->ids);
    mIds.sortedIdsRead = true;
    ids += mIds.sortedIds.mid(0, limit < 0 ? -1 : limit - ids.size());
    return true;
}

ListIdReader::Handle ListReader::readRestAway(const ListIdReader::Request& request, QObject* receiver,
                                              const std::function<void(ListIdReader::Job&)>& arrived)
{
    const ListIdReader::Handle job = ListIdReader::start(withMatches(request), receiver,
                                                         [this, arrived](const ListIdReader::Handle& read) {
        if (read != mReading)
            return;
        mReading.reset();
        arrived(*read);
    });
    if (ListIdReader::wait(job, readWait())) {
        job->taken = true;
        return job;
    }
    // The ids read stay; a newer read supersedes this one.
    mReading = job;
    return nullptr;
}

bool ListReader::takeAll(ListIdReader::Job& job, bool& stale)
{
    stale = false;
    if (!job.ok)
        return fail(job.error);
    stale = !mIds.takeAll(std::move(job.ids));
    return !stale;
}

bool ListReader::warmRequest(int from, int rows, const std::function<bool(int)>& isKept,
                             ListIdReader::Request& request)
{
    if (from < 0 || !mBaseValid || !mDatabase || mReading || mWarmStatements.isEmpty())
        return false;
    request.database = mDatabase;
    request.warmStatements = warmStatements();
    request.warmRows = rows;
    request.warmIds = mIds.idsFrom(from, rows, isKept);
    if (!request.warmIds.isEmpty())
        return true;
    // The next rows by key, read there.
    if (from != mIds.ids.size() || mIds.sortedIdsRead || (mIds.total >= 0 && from >= mIds.total))
        return false;
    QVector<long long> none;
    QVariant key = mIds.lastKey;
    return readNextIds(rows, none, key, nullptr, &request.warmSteps) && !request.warmSteps.isEmpty();
}

void ListReader::rememberWarm(const QString& role, const QString& head, const QVariantList& values)
{
    auto known = mWarmStatements.find(role);
    if (known == mWarmStatements.end())
        mWarmStatements.insert(role, {head, values});
    else if (known->sql != head || known->values != values)
        *known = {head, values};
}

bool ListReader::isConcernedBy(const QString& tableName, const QVector<long long>& ids)
{
    // Rows not known, a list of every row of the table, or a list reading (its rows may be read
    // from before the change): read again.
    if (ids.isEmpty() || !mBaseValid || !mDatabase || mReading || !isFiltered())
        return true;
    QVector<long long> documents = ids;
    const NetSqlTableLocalized* localized = mBase.definition->localizedTable();
    if (localized && localized->name() == tableName && !ownersOfTexts(ids, documents))
        return true;
    if (holdsAnyOf(documents))
        return true;
    bool matches = true;
    return !matchesAnyOf(documents, matches) || matches;
}

bool ListReader::isFiltered() const
{
    return mBase.hasAdditionalTables || !mBase.where.trimmed().isEmpty() || !mBase.keywordJoin.trimmed().isEmpty();
}

bool ListReader::holdsAnyOf(const QVector<long long>& ids) const
{
    if (ids.isEmpty())
        return false;
    // Every id read is looked up (a million of them).
    MarkedIds marked(*std::max_element(ids.cbegin(), ids.cend()));
    for (long long id : ids)
        marked.mark(id);
    const auto held = [&marked](long long id) { return marked.has(id); };
    return std::any_of(mIds.ids.cbegin(), mIds.ids.cend(), held)
        || (mIds.sortedIdsRead && std::any_of(mIds.sortedIds.cbegin(), mIds.sortedIds.cend(), held));
}

bool ListReader::matchesAnyOf(const QVector<long long>& ids, bool& matches)
{
    matches = false;
    const QString& id = mBase.mainIdColumn;
    const QString localizedDot = mBase.localizedTable + QLatin1Char('.');
    const bool withLocalized = !mBase.localizedTable.isEmpty()
        && (mBase.where.contains(localizedDot) || mBase.keywordJoin.contains(localizedDot));
    static const QString WHERE = QStringLiteral(" WHERE ");
    const QString where = mBase.where.startsWith(WHERE)
        ? WHERE + QLatin1Char('(') + mBase.where.mid(WHERE.size()) + QStringLiteral(") AND ")
        : WHERE;
    for (int from = 0; from < ids.size() && !matches; from += CHANGED_IDS_CHUNK) {
        const int count = qMin(CHANGED_IDS_CHUNK, ids.size() - from);
        QVariantList chunk;
        chunk.reserve(count);
        for (int i = from; i < from + count; ++i)
            chunk << ids.at(i);
        // The keyword search's matches of these documents as their texts are now.
        if (!mBase.keywordJoin.isEmpty() && mRequester) {
            QVariantList padded = chunk;
            while (padded.size() < idSlots(count))
                padded << QVariant(QVariant::LongLong);
            Errorable error;
            if (!mRequester->refreshMatches(mBase.definition, padded, &error))
                return fail(error.errorMessage());
        }
        const QString sql = QStringLiteral("SELECT ") + id + QStringLiteral(" FROM ") + mBase.tablesAndMain
            + (withLocalized ? mBase.localizedJoin : QString()) + mBase.keywordJoin + where + id + QStringLiteral(" IN (")
            + placeholders(idSlots(count)) + QStringLiteral(") LIMIT 1");
        QSqlQuery* query = statement(sql);
        if (!query)
            return fail(mLastError);
        Errorable error;
        if (!SqlSession::readRows(query, filterValues(withLocalized) + chunk,
                                  [&matches](const QVector<QVariant>&) { matches = true; }, &error))
            return fail(error.errorMessage() + QStringLiteral(" in ") + sql);
    }
    return true;
}

bool ListReader::ownersOfTexts(const QVector<long long>& ids, QVector<long long>& owners)
{
    const NetSqlTableLocalized* localized = mBase.definition->localizedTable();
    owners.clear();
    QVector<long long> texts = ids;
    std::sort(texts.begin(), texts.end());
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
    for (int from = 0; from < texts.size(); from += CHANGED_IDS_CHUNK) {
        const int count = qMin(CHANGED_IDS_CHUNK, texts.size() - from);
        QVariantList chunk;
        chunk.reserve(count);
        for (int i = from; i < from + count; ++i)
            chunk << texts.at(i);
        const QString sql = QStringLiteral("SELECT ") + localized->fieldMainId()->sqlName() + QStringLiteral(" FROM ")
            + localized->sqlName() + QStringLiteral(" WHERE ") + localized->fieldId()->sqlName() + QStringLiteral(" IN (")
            + placeholders(idSlots(count)) + QStringLiteral(")");
        QSqlQuery* query = statement(sql);
        if (!query)
            return fail(mLastError);
        int found = 0;
        Errorable error;
        if (!SqlSession::readRows(
                query, chunk,
                [&owners, &found](const QVector<QVariant>& row) {
                    ++found;
                    owners << row.at(0).toLongLong();
                },
                &error))
            return fail(error.errorMessage() + QStringLiteral(" in ") + sql);
        if (found < count)
            return false;
    }
    return true;
}

void ListReader::countRowsAway()
{
    // Ids being read: their count comes with them (a search's matches are not made twice).
    if (mIds.total >= 0 || mCounting || mReading)
        return;
    if (!mBaseValid || mIds.sortedIdsRead || !mDatabase) {
        countRows();
        return;
    }
    bool localizedInFilter = false;
    ListIdReader::Request request;
    request.database = mDatabase;
    request.sql = countStatement(localizedInFilter);
    request.values = filterValues(localizedInFilter);
    request = withMatches(request);
    // (The job held by value: taking it lets go of mCounting.)
    const auto take = [this](ListIdReader::Handle job) {
        if (!job || job != mCounting)
            return;
        mCounting.reset();
        if (mIds.total >= 0)
            return;
        if (!job->ok || job->ids.size() != 1)
            countRows();
        else
            mIds.total = qMax(int(job->ids.first()), int(mIds.ids.size()));
    };
    mCounting = ListIdReader::start(request, mReceiver, take);
    // A quick count is taken at once, as the list's own would be.
    if (ListIdReader::wait(mCounting, COUNT_WAIT_MS))
        take(mCounting);
}

void ListReader::stopCounting()
{
    ListIdReader::cancel(mCounting);
    mCounting.reset();
}

bool ListReader::readValues(const QVector<long long>& ids, const QSet<QString>& shown, QVector<RowValues>& out)
{
    if (ids.isEmpty())
        return true;
    const DocumentDef* def = mBase.definition;
    const NetSqlTable* main = def->mainTable();
    const NetSqlTableLocalized* localized = def->localizedTable();
    QVariantList idValues;
    idValues.reserve(ids.size());
    for (long long id : ids)
        idValues << id;
    const int slotCount = idSlots(ids.size());

    // Columns: the id, the main and localized fields named in `shown`, then the requester's
    // computed columns.
    QStringList select;
    QList<const Field*> fields;
    for (const Field* field : main->fields()) {
        if (!fields.isEmpty() && !shown.contains(field->name()))
            continue;
        select << field->sqlNameWithTable();
        fields << field;
    }
    const int mainCount = fields.size();
    if (localized) {
        for (const Field* field : localized->fields()) {
            if (!shown.contains(field->name()))
                continue;
            select << field->sqlNameWithTable();
            fields << field;
        }
    }
    const QStringList custom = mRequester ? mRequester->customSelectFields(mType) : QStringList();
    auto buildHead = [&](bool withCustom) {
        QString sql = QStringLiteral("SELECT ") + select.join(QStringLiteral(", "));
        if (withCustom && !custom.isEmpty())
            sql += QStringLiteral(", ") + custom.join(QStringLiteral(", "));
        sql += QStringLiteral(" FROM ") + main->sqlName();
        if (localized)
            sql += mBase.localizedJoin;
        sql += QStringLiteral(" WHERE ") + mBase.mainIdColumn + QStringLiteral(" IN (");
        return sql;
    };
    bool withCustom = !custom.isEmpty();
    // The names of the values, once for every row; a localized column never hides the main
    // table's own (nor an earlier one of the same name); a custom column hides a field of its name.
    const int customStart = fields.size();
    QStringList columnNames;
    QStringList names;
    const auto nameValues = [&]() {
        names.clear();
        for (const Field* field : qAsConst(fields))
            names << field->name();
        for (int i = customStart; withCustom && i < columnNames.size(); ++i)
            names << columnNames.at(i);
        if (!mValueNames || names != mValueNameList) {
            QSharedPointer<ValueNames> table(new ValueNames);
            for (int i = 0; i < names.size(); ++i) {
                if (i < mainCount || i >= customStart || !table->contains(names.at(i)))
                    table->insert(names.at(i), i);
            }
            mValueNameList = names;
            mValueNames = table;
        }
    };
    QHash<long long, RowValues> read;
    read.reserve(ids.size());
    const auto readRow = [&](const QVector<QVariant>& values) {
        if (names.isEmpty())
            nameValues();
        RowValues row;
        row.id = DocumentID(mType, values.at(0).toLongLong());
        row.names = mValueNames;
        row.values.resize(names.size());
        for (int i = 0; i < customStart; ++i)
            row.values[i] = FieldTypeDef::fromSqlValue(fields.at(i)->type(), values.at(i));
        for (int i = customStart; i < names.size() && i < values.size(); ++i)
            row.values[i] = values.at(i);
        read.insert(row.id.sqlId(), row);
    };
    auto run = [&]() {
        names.clear();
        read.clear();
        const QString head = buildHead(withCustom);
        QSqlQuery* query = statement(head + placeholders(slotCount) + QLatin1Char(')'));
        if (!query)
            return false;
        QVariantList values;
        values.reserve(idValues.size() + 1);
        if (localized)
            values << effectiveLangId();
        const QVariantList before = values;
        values << idValues;
        Errorable error;
        if (SqlSession::readRows(query, values, readRow, &error, &columnNames)) {
            rememberWarm(QString(), head, before);
            return true;
        }
        mLastError = error.errorMessage();
        return false;
    };
    if (!run()) {
        if (!withCustom)
            return fail(mLastError);
        LOG_STREAM(4) << "list of type " << mType << ": computed columns left out: " << mLastError;
        withCustom = false;
        if (!run())
            return fail(mLastError);
    }

    out.reserve(out.size() + read.size());
    for (long long id : ids) {
        auto found = read.find(id);
        if (found != read.end())
            out << *found;
    }
    return true;
}

bool ListReader::readPageRequest(const QString& sqlRequest, const QString& fieldName, const QVariantList& ids,
                                 QHash<long long, QVariant>& byId)
{
    // The request for each row at once, its "%id%" read from the main table under another
    // name (a request may name the main table itself).
    const NetSqlTable* main = mBase.definition ? mBase.definition->mainTable() : nullptr;
    if (!main || !main->syncId())
        return false;
    static const QString ROW = QStringLiteral("list_row");
    static const QString RESULT = QStringLiteral("%result%");
    const QString id = ROW + QLatin1Char('.') + main->syncId()->sqlName();
    QString request = sqlRequest;
    if (request.contains(RESULT)) {
        // "%result%" given a whole-number field of the main table: its column stands for the
        // value bound row by row (an integer, as resultParameter() makes it).
        const Field* field = fieldName.isEmpty() ? nullptr : main->getField(fieldName);
        const bool whole = field
            && (field->type() == FieldTypeDef::TypeId || field->type() == FieldTypeDef::TypeInt
                || field->type() == FieldTypeDef::TypeBool || field->type() == FieldTypeDef::TypeTimestamp);
        if (!whole)
            return false;
        request.replace(RESULT, ROW + QLatin1Char('.') + field->sqlName());
    }
    request.replace(QStringLiteral("%id%"), id);
    const int slotCount = idSlots(ids.size());
    const QString head = QStringLiteral("SELECT ") + id + QStringLiteral(", (") + request + QStringLiteral(") FROM ")
        + main->sqlName() + QStringLiteral(" AS ") + ROW + QStringLiteral(" WHERE ") + id + QStringLiteral(" IN (");
    const QString sql = head + placeholders(slotCount) + QLatin1Char(')');
    const QString earlierError = mLastError;
    QSqlQuery* query = statement(sql);
    if (!query) {
        LOG_STREAM(4) << "list column request run row by row: " << mLastError;
        mLastError = earlierError;
        return false;
    }
    Errorable error;
    if (!SqlSession::readRows(
            query, ids, [&byId](const QVector<QVariant>& row) { byId.insert(row.at(0).toLongLong(), row.at(1)); }, &error)) {
        LOG_STREAM(4) << "list column request run row by row: " << error.errorMessage();
        return false;
    }
    rememberWarm(sqlRequest, head, {});
    return true;
}

void ListReader::runRequests(const QVector<ColumnRequest>& requests, QVector<RowValues>& rows, int& runs)
{
    if (requests.isEmpty() || rows.isEmpty())
        return;
    const auto rawValue = [](const ColumnRequest& request, const RowValues& row) {
        return request.fieldName.isEmpty() ? QVariant() : row.value(request.fieldName);
    };
    const auto runsRequest = [](const ColumnRequest& request, const QVariant& value) {
        return !request.sqlRequest.isEmpty()
            && (request.fieldName.isEmpty() || (value.isValid() && !value.isNull() && value.toBool()));
    };
    for (RowValues& row : rows)
        row.requested.resize(requests.size());

    std::unique_ptr<RowRequest> query;
    // A request runs once for the page's rows that run it; one given the value of a field
    // that is not a whole number of the main table ("%result%"), or that can't run so, runs
    // row by row.
    for (int at = 0; at < requests.size(); ++at) {
        const ColumnRequest& request = requests.at(at);
        QVector<int> rowsAt;
        QVariantList ids;
        for (int r = 0; r < rows.size(); ++r) {
            const QVariant raw = rawValue(request, rows.at(r));
            if (!runsRequest(request, request.convert ? request.convert(raw) : raw))
                continue;
            rowsAt << r;
            ids << rows.at(r).id.sqlId();
        }
        if (rowsAt.isEmpty())
            continue;
        QHash<long long, QVariant> byId;
        if (readPageRequest(request.sqlRequest, request.fieldName, ids, byId)) {
            for (int i = 0; i < rowsAt.size(); ++i)
                rows[rowsAt.at(i)].requested[at] = byId.value(ids.at(i).toLongLong());
            runs += rowsAt.size();
            continue;
        }
        query.reset();
        for (int r : qAsConst(rowsAt)) {
            RowValues& row = rows[r];
            if (!query)
                query.reset(new RowRequest(mDatabase, request.sqlRequest));
            ++runs;
            row.requested[at] = query->run(row.id.sqlId(), rawValue(request, row));
        }
    }
}

QHash<long long, QString> ListReader::picturePaths(const QVector<long long>& rows)
{
    QHash<long long, QString> paths;
    const NetSqlTable* main = mBase.definition ? mBase.definition->mainTable() : nullptr;
    const TableResourceFile* files = main ? TableResourceFile::tableAttachFile(main) : nullptr;
    if (files && files->fieldOwner() && !rows.isEmpty()) {
        QVariantList ids;
        for (long long row : rows)
            ids << row;
        const int slotCount = idSlots(ids.size());
        const Field* owner = files->fieldOwner();
        const Field* path = files->getField(TableResourceFile::F_PATH);
        const QString sql = QStringLiteral("SELECT ") + owner->sqlNameWithTable() + QStringLiteral(", ")
            + path->sqlNameWithTable() + QStringLiteral(" FROM ") + files->sqlName() + QStringLiteral(" WHERE ")
            + owner->sqlNameWithTable() + QStringLiteral(" IN (") + placeholders(slotCount)
            + QStringLiteral(") ORDER BY ") + files->syncId()->sqlNameWithTable();
        const QString earlierError = mLastError;
        QSqlQuery* query = statement(sql);
        mLastError = earlierError;
        Errorable error;
        if (query) {
            SqlSession::readRows(
                query, ids,
                [&paths](const QVector<QVariant>& row) {
                    const long long id = row.at(0).toLongLong();
                    const QString file = row.at(1).toString();
                    const QString suffix = QFileInfo(file).suffix().toLower();
                    const bool image = suffix == QLatin1String("png") || suffix == QLatin1String("jpg")
                        || suffix == QLatin1String("jpeg") || suffix == QLatin1String("gif")
                        || suffix == QLatin1String("webp");
                    if (image && !paths.contains(id))
                        paths.insert(id, file);
                },
                &error);
        }
    }
    return paths;
}

ListReader::RowRequest::RowRequest(const LocalSqlDatabase* database, const QString& sqlRequest)
{
    const SubRequest parsed = parseSubRequest(sqlRequest);
    SqliteQueryMultiThread::initQuery(mQuery, database);
    mQuery.setForwardOnly(true);
    if (!mQuery.prepare(parsed.sql))
        LOG_STREAM(2) << "list column request: " << mQuery.lastError().text() << " in " << parsed.sql;
    mOrder = parsed.order;
}

QVariant ListReader::RowRequest::run(long long id, const QVariant& raw)
{
    for (int i = 0; i < mOrder.size(); ++i)
        mQuery.bindValue(i, mOrder.at(i) ? resultParameter(raw) : QVariant(id));
    QVariant result;
    if (mQuery.exec() && mQuery.next())
        result = mQuery.value(0);
    mQuery.finish();
    return result;
}
