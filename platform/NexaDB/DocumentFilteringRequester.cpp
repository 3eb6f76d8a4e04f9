/*
 * Assembles the pieces of a list query and looks after the keyword matches which that query joins.
 * buildListSql drives the work: it takes extra tables from a hook, adds the localized join,
 * prepares the match table, asks buildSubRequestSql2 for the join on it and lets
 * computeAdvancedSearchWhere write the condition. Values for '?' gather in mWhereValues while the
 * condition is written, so text and values must be produced in the same order. matchStatements and
 * refreshMatches supply the match rows under mSearchNumber, and have nothing to do until
 * buildListSql has succeeded in preparing a keyword search.
 */
#include "DocumentFilteringRequester.h"

#include "AdvancedSearchProperties.h"
#include "FieldTypeDef.h"
#include "DocumentDef.h"
#include "Errorable.h"
#include "FullTextIndexerRequester.h"
#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "NetSqlTableLocalized.h"
#include "SqlHelper.h"
#include "SqlSession.h"
#include "SqliteQueryMultiThread.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtMath>

#include <atomic>

namespace {

// Search numbers are unique in the process: views sharing a connection share its TEMP table.
// A requester takes one at its first search and writes each of its searches under it.
std::atomic<int> gSearchNumber{0};

} // namespace

DocumentFilteringRequester::DocumentFilteringRequester(const LocalSqlDatabase* database,
                                                       SynchroConstant::SqlFormat format,
                                                       const SqlSynchroContext* context, QObject* parent)
    : DocumentRequester(database, format, context, parent)
{
}

DocumentFilteringRequester::~DocumentFilteringRequester() = default;

// The base adds no table. An override must end its text with a separator, because buildListSql
// writes the main table's name straight after it.
void DocumentFilteringRequester::computeAdvancedSearchAdditionnalTableFiltering(AdvancedSearchProperties*,
                                                                               DocumentID::TypeDocument, QString&)
{
}

// Leaves `where` untouched when there is no definition or no clause remains. An override that adds
// its own '?' must append the value to mWhereValues at the matching position.
void DocumentFilteringRequester::computeAdvancedSearchWhere(AdvancedSearchProperties* properties,
                                                            const DocumentDef* definition, QList<long long> ids,
                                                            QString& where)
{
    if (!definition)
        return;
    QStringList clauses;
    clauses << buildWhereClauseRestrictIds(definition->mainTable(), ids);
    computeAdvancedSearchCriterias(properties, definition, clauses);
    // An absent id restriction comes back as an empty string; left in the list, it would put a
    // dangling AND in the joined text.
    clauses.removeAll(QString());
    if (!clauses.isEmpty())
        where = QStringLiteral(" (") + clauses.join(QStringLiteral(" AND ")) + QStringLiteral(")");
}

// An empty result, for another mode or a definition without a main table, makes buildListSql write
// a plain join of its own.
QString DocumentFilteringRequester::buildSubRequestSql2(const DocumentDef* definition, const QString& clause, int mode)
{
    if (mode != MODE_KEYWORD_SEARCH || !definition || !definition->mainTable())
        return QString();
    const TableFTS_Match& match = mMatchTable;
    const NetSqlTable* main = definition->mainTable();
    // The id alone is not enough: the match table can hold several document types under one search
    // number, so a hit on document 7 of one type must not bring in document 7 of another.
    const QStringList innerParts = {
        QStringLiteral(" ( ") + match.fieldIdDoc()->sqlNameWithTable(mFormat, mContext) + QStringLiteral(" = ")
            + main->syncId()->sqlNameWithTable(mFormat, mContext) + QStringLiteral(" ) "),
        QStringLiteral(" ( ") + match.fieldTypeDoc()->sqlNameWithTable(mFormat, mContext) + QStringLiteral(" = ")
            + SqlHelper::formatValue(definition->typeObject()) + QStringLiteral(" ) ")};
    const QString inner = QStringLiteral(" (") + innerParts.join(QStringLiteral(" AND ")) + QStringLiteral(") ");
    const QString outer = QStringLiteral(" (") + QStringList(inner).join(QStringLiteral(" OR ")) + QStringLiteral(") ");
    return QStringLiteral("\n") + QStringLiteral(" INNER JOIN ") + match.sqlName(mFormat, mContext)
        + QStringLiteral("  ON (") + QStringLiteral(" (") + QStringList({clause, outer}).join(QStringLiteral(" AND "))
        + QStringLiteral(") ") + QStringLiteral(") ") + QStringLiteral("\n");
}

// The ids are integers, so they are pasted as digits and take no '?', which leaves the order of
// mWhereValues undisturbed.
QString DocumentFilteringRequester::buildWhereClauseRestrictIds(const NetSqlTable* table,
                                                                const QList<long long>& ids) const
{
    if (!table)
        return QString();
    if (ids.isEmpty())
        return isRestricted() ? QStringLiteral(" (0 = 1) ") : QString();
    QStringList numbers;
    numbers.reserve(ids.size());
    for (long long id : ids)
        numbers << QString::number(id);
    return QStringLiteral(" (") + table->syncId()->sqlNameWithTable(mFormat, mContext) + QStringLiteral(" IN (")
        + numbers.join(QLatin1Char(',')) + QStringLiteral(")) ");
}

// Each clause is appended together with its value, if it has one, so the '?' marks and
// mWhereValues stay in step. For example, a minimum of 5 and a maximum of 10 give " (col >= 5 AND
// col <= 10) " and no value, while a choice gives " (col = ?) " and one value.
void DocumentFilteringRequester::computeAdvancedSearchCriterias(AdvancedSearchProperties* properties,
                                                                const DocumentDef* definition, QStringList& clauses)
{
    if (!properties || !definition)
        return;
    for (const AdvancedSearchCriteria& criteria : properties->criterias()) {
        // Only fields of the listed type's tables; bounds are numbers written by the code.
        const Field* field = nullptr;
        // The first table that knows the name wins, so the order of usedTables() decides when two
        // tables share a field name.
        for (const NetSqlTable* table : definition->usedTables()) {
            if ((field = table->getField(criteria.fieldName())))
                break;
        }
        if (!field) {
            LOG_STREAM(4) << "search criteria on unknown field " << criteria.fieldName() << " ignored";
            continue;
        }
        const QString column = field->sqlNameWithTable(mFormat, mContext);
        if (criteria.kind() == AdvancedSearchCriteria::KIND_CHOICE) {
            clauses << QStringLiteral(" (") + column + QStringLiteral(" = ?) ");
            mWhereValues << FieldTypeDef::toSqlValue(field->type(), criteria.choice());
            continue;
        }
        const bool dateTime = criteria.kind() == AdvancedSearchCriteria::KIND_DATE_TIME;
        // Date-times are cut to whole numbers, 12.9 becoming 12. Other values get 17 significant
        // digits, enough for a double to read back exactly, and QString::number writes a point as
        // decimal separator whatever the locale.
        const auto literal = [dateTime](double value) {
            return dateTime ? QString::number(qint64(value)) : QString::number(value, 'g', 17);
        };
        QStringList bounds;
        // Infinities and NaN have no numeric literal in SQL, so such a bound is dropped and the
        // other one still applies.
        if (criteria.hasMinimum() && qIsFinite(criteria.minimum()))
            bounds << column + QStringLiteral(" >= ") + literal(criteria.minimum());
        if (criteria.hasMaximum() && qIsFinite(criteria.maximum()))
            bounds << column + QStringLiteral(" <= ") + literal(criteria.maximum());
        // With neither bound usable, the criterion adds no clause and filters nothing.
        if (!bounds.isEmpty())
            clauses << QStringLiteral(" (") + bounds.join(QStringLiteral(" AND ")) + QStringLiteral(") ");
    }
}

// The definition must not be null; the callers here check it first. An override that returns other
// types also makes matchTest give up, as that test reads only the listed type's index row.
QList<DocumentID::TypeDocument> DocumentFilteringRequester::keywordSearchTypes(const DocumentDef* definition) const
{
    return {definition->typeObject()};
}

// Text made only of spaces becomes empty and so turns the keyword search off. Match rows are not
// touched here: call buildListSql after a change, since matchStatements and refreshMatches read
// the current text.
void DocumentFilteringRequester::setSearchText(const QString& text)
{
    mSearchText = text.trimmed();
}

QList<const Field*> DocumentFilteringRequester::searchableFields(const DocumentDef* definition) const
{
    return FullTextIndexerRequester::searchableFields(definition);
}

// Gets the match table and the index ready, takes the search number on first use and clears the
// rows of the previous search. On failure buildListSql stops and returns false.
bool DocumentFilteringRequester::fillMatchTable(const DocumentDef* definition, Errorable* error)
{
    if (!mMatchTable.ensureCreated(mDatabase, error)
        || (!FullTextIndexerRequester::isIndexReady(mDatabase) && !FullTextIndexerRequester::ensureIndex(mDatabase, error)))
        return false;
    SqlSession* session = SqlSession::get(mDatabase, error);
    if (!session)
        return false;
    // The statements of a search are kept on the connection: every search of this requester
    // writes under its own number, so their texts stay the same.
    if (mSearchNumber == 0)
        mSearchNumber = ++gSearchNumber;
    // Rows of this requester's previous search are no longer joined by anyone.
    if (mMatchRowsWritten) {
        // Only the SQL text is taken from the pair; its single '?' is bound by hand below.
        QSqlQuery* remove = session->prepared(matchRemoval().first, error);
        if (!remove)
            return false;
        remove->bindValue(0, mSearchNumber);
        if (!SqlSession::exec(remove, error, QStringLiteral("keyword search")))
            return false;
        // Cleared only once the delete has succeeded, so that after a failure the next search
        // tries the removal again.
        mMatchRowsWritten = false;
    }
    // The matches themselves are made where the list's ids are read (matchStatements), on a
    // reading thread; here only those of documents changed since (refreshMatches).
    Q_UNUSED(definition);
    // Set although no row has been inserted yet: the flag opens matchStatements and
    // refreshMatches, and makes the next search remove what was written under this number.
    mMatchRowsWritten = true;
    return true;
}

namespace {

// The trigram index finds fragments of 3 characters and more; a NUL would end the phrase.
bool searchedByIndex(const QString& needle)
{
    // The length is counted in code points, not UTF-16 units: two emoji take four QChars but count
    // as 2, so they are looked for with instr instead of the index.
    return needle.toUcs4().size() >= 3 && !needle.contains(QChar(0));
}

} // namespace

// The test is chosen from the folded text exactly as in matchInsertValues, and the two must agree:
// MATCH expects a quoted phrase, instr the bare text. An index rowid is the type's first rowid
// plus the document id, hence the subtraction that recovers the id and the rowid range that keeps
// to one type.
QString DocumentFilteringRequester::matchInsertSql() const
{
    const QString& fts = FullTextIndexerRequester::TABLE_NAME;
    const QString test = searchedByIndex(FullTextIndexerRequester::foldText(mSearchText))
        ? fts + QStringLiteral(" MATCH ?")
        : QStringLiteral("instr(") + FullTextIndexerRequester::COLUMN_TEXT + QStringLiteral(", ?) > 0");
    return QStringLiteral("INSERT INTO ") + mMatchTable.sqlName() + QStringLiteral(" (")
        + mMatchTable.fieldIdSearch()->sqlName() + QStringLiteral(", ") + mMatchTable.fieldIdDoc()->sqlName()
        + QStringLiteral(", ") + mMatchTable.fieldTypeDoc()->sqlName() + QStringLiteral(") SELECT ?, rowid - ?, ? FROM ")
        + fts + QStringLiteral(" WHERE ") + test + QStringLiteral(" AND rowid >= ? AND rowid < ?");
}

// Values follow the six '?' of matchInsertSql: search number, first rowid to subtract, type, text,
// then the start and the excluded end of the range. A folded text a"bc is bound as "a""bc", while
// ab, being too short for the index, is bound as it is.
QVariantList DocumentFilteringRequester::matchInsertValues(DocumentID::TypeDocument type) const
{
    const QString needle = FullTextIndexerRequester::foldText(mSearchText);
    // One FTS5 phrase: inside its double quotes only a doubled quote means anything.
    const QString phrase = searchedByIndex(needle)
        ? QLatin1Char('"') + QString(needle).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"')
        : needle;
    return {mSearchNumber, FullTextIndexerRequester::firstRowIdOf(type), type, phrase,
            FullTextIndexerRequester::firstRowIdOf(type), FullTextIndexerRequester::endRowIdOf(type)};
}

// The order matters: the table must exist before the delete, and the delete must precede the
// inserts, or a connection used again would hold each match twice.
QList<QPair<QString, QVariantList>> DocumentFilteringRequester::matchStatements(const DocumentDef* definition) const
{
    QList<QPair<QString, QVariantList>> statements;
    if (mSearchText.isEmpty() || !mMatchRowsWritten || !definition)
        return statements;
    for (const QString& sql : mMatchTable.createStatements())
        statements << qMakePair(sql, QVariantList());
    statements << matchRemoval();
    for (DocumentID::TypeDocument type : keywordSearchTypes(definition))
        statements << qMakePair(matchInsertSql(), matchInsertValues(type));
    return statements;
}

// The type list must be exactly the listed type. With more types, a document could be found
// through another one's row, which this test would miss.
QPair<QString, QVariantList> DocumentFilteringRequester::matchTest(const DocumentDef* definition,
                                                                  const QString& idColumn) const
{
    if (mSearchText.isEmpty() || !definition
        || keywordSearchTypes(definition) != QList<DocumentID::TypeDocument> {definition->typeObject()})
        return {};
    return indexRowTest(definition->typeObject(), idColumn);
}

// The first value turns the document id into a rowid, the second is the folded text, and they must
// be bound in that order. If a type's rows began at 1000, document 7 would be read at rowid 1007.
// `idExpression` is pasted into the SQL, so it must be a column or expression written by the code.
QPair<QString, QVariantList> DocumentFilteringRequester::indexRowTest(DocumentID::TypeDocument type,
                                                                     const QString& idExpression) const
{
    // The text looked for in the document's index row, read by its rowid: what the index's
    // phrase match finds (see refreshMatches).
    return qMakePair(QStringLiteral("EXISTS (SELECT 1 FROM ") + FullTextIndexerRequester::TABLE_NAME
                         + QStringLiteral(" WHERE rowid = ") + idExpression + QStringLiteral(" + ? AND instr(")
                         + FullTextIndexerRequester::COLUMN_TEXT + QStringLiteral(", ?) > 0)"),
                     QVariantList {FullTextIndexerRequester::firstRowIdOf(type),
                                   FullTextIndexerRequester::foldText(mSearchText)});
}

// Restricting the delete to this number spares the rows of other requesters that share the
// connection's TEMP table.
QPair<QString, QVariantList> DocumentFilteringRequester::matchRemoval() const
{
    return qMakePair(QStringLiteral("DELETE FROM ") + mMatchTable.sqlName() + QStringLiteral(" WHERE ")
                         + mMatchTable.fieldIdSearch()->sqlName() + QStringLiteral(" = ?"),
                     QVariantList {mSearchNumber});
}

// Replaces the match rows of the given documents by testing their index rows again, so the index
// must already hold their new texts. Having nothing to refresh counts as success.
bool DocumentFilteringRequester::refreshMatches(const DocumentDef* definition, const QVariantList& ids, Errorable* error)
{
    if (mSearchText.isEmpty() || !mMatchRowsWritten || !definition || ids.isEmpty()
        || !keywordSearchTypes(definition).contains(definition->typeObject()))
        return true;
    SqlSession* session = SqlSession::get(mDatabase, error);
    if (!session)
        return false;
    const DocumentID::TypeDocument type = definition->typeObject();
    const qint64 first = FullTextIndexerRequester::firstRowIdOf(type);
    // One '?' per id, so three ids give "?, ?, ?". The statement text depends on the number of ids
    // and not on their values, so lists of equal length can use the same prepared query.
    const QString marks = QStringList(QVector<QString>(ids.size(), QStringLiteral("?")).toList()).join(QStringLiteral(", "));
    // A few documents: their index rows read by rowid, the text looked for in each (what the
    // index's phrase match finds, see FullTextIndexerRequester).
    const QString remove = QStringLiteral("DELETE FROM ") + mMatchTable.sqlName() + QStringLiteral(" WHERE ")
        + mMatchTable.fieldIdSearch()->sqlName() + QStringLiteral(" = ? AND ") + mMatchTable.fieldTypeDoc()->sqlName()
        + QStringLiteral(" = ? AND ") + mMatchTable.fieldIdDoc()->sqlName() + QStringLiteral(" IN (") + marks
        + QStringLiteral(")");
    const QString insert = QStringLiteral("INSERT INTO ") + mMatchTable.sqlName() + QStringLiteral(" (")
        + mMatchTable.fieldIdSearch()->sqlName() + QStringLiteral(", ") + mMatchTable.fieldIdDoc()->sqlName()
        + QStringLiteral(", ") + mMatchTable.fieldTypeDoc()->sqlName() + QStringLiteral(") SELECT ?, rowid - ?, ? FROM ")
        + FullTextIndexerRequester::TABLE_NAME + QStringLiteral(" WHERE rowid IN (") + marks + QStringLiteral(") AND instr(")
        + FullTextIndexerRequester::COLUMN_TEXT + QStringLiteral(", ?) > 0");
    QVariantList removeValues{mSearchNumber, type};
    QVariantList insertValues{mSearchNumber, first, type};
    // A null id stays in both lists to keep values and marks equal in number; NULL inside IN
    // matches no row. With a first rowid of 1000, ids 4 and null are bound as 4 and NULL for the
    // delete, 1004 and NULL for the insert.
    for (const QVariant& id : ids) {
        removeValues << id;
        insertValues << (id.isNull() ? QVariant(QVariant::LongLong) : QVariant(first + id.toLongLong()));
    }
    insertValues << FullTextIndexerRequester::foldText(mSearchText);
    // The delete runs first, otherwise it would take away the rows just inserted. A document that
    // no longer contains the text simply ends up without a row.
    for (const auto& statement : {qMakePair(remove, removeValues), qMakePair(insert, insertValues)}) {
        QSqlQuery* query = session->prepared(statement.first, error);
        if (!query)
            return false;
        for (int i = 0; i < statement.second.size(); ++i)
            query->bindValue(i, statement.second.at(i));
        if (!SqlSession::exec(query, error, QStringLiteral("keyword search")))
            return false;
    }
    return true;
}

// Use `out` only when the result is true: a failing keyword search returns after some of its
// members have been filled.
bool DocumentFilteringRequester::buildListSql(DocumentID::TypeDocument type, AdvancedSearchProperties* properties,
                                              ListSql& out, Errorable* error)
{
    out = ListSql();
    const DocumentDef* def = documentDef(type);
    if (!def || !def->mainTable()) {
        if (error)
            error->setError(QStringLiteral("no document definition for type %1").arg(type));
        return false;
    }
    out.definition = def;
    // Values left from an earlier build would shift every '?' of the new condition.
    mWhereValues.clear();
    const NetSqlTable* main = def->mainTable();
    out.mainIdColumn = main->syncId()->sqlNameWithTable(mFormat, mContext);

    QString tables;
    computeAdvancedSearchAdditionnalTableFiltering(properties, type, tables);
    out.hasAdditionalTables = !tables.trimmed().isEmpty();
    // The hook's text brings its own commas: "t1 , t2 , " followed by product gives " t1 , t2 ,
    // product ".
    out.tablesAndMain = QLatin1Char(' ') + tables + main->sqlName(mFormat, mContext) + QLatin1Char(' ');

    // A LEFT JOIN keeps documents that have no row in the language. The language '?' is not part
    // of whereValues; the caller binds it before them, because the join stands ahead of WHERE in
    // the query.
    if (const NetSqlTableLocalized* localized = def->localizedTable()) {
        out.localizedTable = localized->sqlName(mFormat, mContext);
        out.localizedJoin = QStringLiteral(" LEFT JOIN ") + out.localizedTable + QStringLiteral(" ON (")
            + localized->fieldMainId()->sqlNameWithTable(mFormat, mContext) + QStringLiteral(" = ") + out.mainIdColumn
            + QStringLiteral(" AND ") + localized->fieldLang()->sqlNameWithTable(mFormat, mContext)
            + QStringLiteral(" = ?) ");
    }

    if (!mSearchText.isEmpty()) {
        if (!fillMatchTable(def, error))
            return false;
        const QString clause = QStringLiteral(" (") + mMatchTable.fieldIdSearch()->sqlNameWithTable(mFormat, mContext)
            + QStringLiteral(" = ") + QString::number(mSearchNumber) + QStringLiteral(") ");
        out.keywordJoin = buildSubRequestSql2(def, clause, MODE_KEYWORD_SEARCH);
        if (out.keywordJoin.trimmed().isEmpty()) {
            // A requester that writes no join: restrict by the match table directly.
            out.keywordJoin = QStringLiteral(" INNER JOIN ") + mMatchTable.sqlName() + QStringLiteral(" ON (")
                + mMatchTable.fieldIdDoc()->sqlNameWithTable() + QStringLiteral(" = ") + out.mainIdColumn
                + QStringLiteral(" AND ") + mMatchTable.fieldTypeDoc()->sqlNameWithTable() + QStringLiteral(" = ")
                + QString::number(type) + QStringLiteral(" AND ") + clause + QStringLiteral(") ");
        }
    }

    QString where;
    computeAdvancedSearchWhere(properties, def, mIds, where);
    if (!where.trimmed().isEmpty())
        out.where = QStringLiteral(" WHERE ") + where;
    // Copied after the WHERE hook has run, since that call is what fills mWhereValues.
    out.whereValues = mWhereValues;
    return true;
}
