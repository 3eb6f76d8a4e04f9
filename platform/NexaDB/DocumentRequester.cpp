/*
 * Assembles the SELECT texts for documents and their attached files by joining strings. Column
 * lists come from RecordRequester, table and column names from the model's objects, written for
 * the requester's format and a context. The search and file builders leave their text in
 * mCurrentSqlRequest as well as returning it, while an early return of an empty string keeps the
 * previous text there. Placeholders stay in the text and must be replaced before it is run.
 */
#include "DocumentRequester.h"

#include "DocumentDef.h"
#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "NetSqlDatabase.h"
#include "NetSqlTableLocalized.h"
#include "RecordRequester.h"
#include "SqlHelper.h"
#include "SqlSynchroContext.h"
#include "TableFTS_Match.h"
#include "TableResourceFile.h"

const QString DocumentRequester::PATTERN_LANG = QStringLiteral(" = {{id_lang}}");
// The same text as SqlSynchroContext::PLACEHOLDER_DATABASE_ID (statics of two files: no copy at start-up).
const QString DocumentRequester::PATTERN_NEXADBID = QStringLiteral("{{nexadb_db_id}}");
const QString DocumentRequester::PATTERN_ID_SEARCH = QStringLiteral("{{id_search}}");

DocumentRequester::DocumentRequester(const LocalSqlDatabase* database, SynchroConstant::SqlFormat format,
                                     const SqlSynchroContext* context, QObject* parent)
    : QObject(parent), mDatabase(database), mFormat(format), mContext(context)
{
}

DocumentRequester::~DocumentRequester() = default;

void DocumentRequester::initRequest(const LocalSqlDatabase* database, const SqlSynchroContext* context,
                                    const ModelViewIndexDef* viewIndexDef, const QList<long long>& ids)
{
    mDatabase = database;
    mContext = context;
    mViewIndexDef = viewIndexDef;
    // The restricted flag is not touched: after setRestriction(), an empty list given here still
    // means that nothing is found.
    mIds = ids;
}

void DocumentRequester::setRestriction(const QList<long long>& ids)
{
    mIds = ids;
    // The flag tells an empty list that matches nothing from an empty list that sets no limit.
    mRestricted = true;
}

void DocumentRequester::clearRestriction()
{
    mIds.clear();
    mRestricted = false;
}

const DocumentDef* DocumentRequester::documentDef(DocumentID::TypeDocument type) const
{
    // The model is taken from the current database at each call, so the answer follows
    // initRequest().
    const NetSqlDatabase* model = mDatabase ? mDatabase->base_modele() : nullptr;
    return model ? model->documentDef(type) : nullptr;
}

QString DocumentRequester::buildRequestSelect(const QList<const NetSqlTable*>& tables) const
{
    QStringList parts;
    for (const NetSqlTable* table : tables) {
        const QString select = RecordRequester::buildRequestSelect(table, mFormat, mContext);
        // A table that yields no columns is skipped, since an empty part would leave a stray comma
        // in the list.
        if (!select.isEmpty())
            parts << select;
    }
    return parts.join(QStringLiteral(", "));
}

QString DocumentRequester::buildRequestSelectTypeDoc(DocumentID::TypeDocument type, const NetSqlTable* table) const
{
    // For type 101 and a table whose logical name is "product" this gives "101 AS
    // product__type_doc".
    return QString::number(type) + QStringLiteral(" AS ") + (table ? table->name() : QString())
        + QStringLiteral("__type_doc");
}

QString DocumentRequester::sqlLangIsNull(SynchroConstant::SqlFormat)
{
    return QStringLiteral(" IS NULL");
}

QString DocumentRequester::buildRequestSearch_select(DocumentID::TypeDocument type, bool forSearch,
                                                     bool withCustomFields, int mode)
{
    const DocumentDef* def = documentDef(type);
    if (!def) {
        LOG_STREAM(4) << "buildRequestSearch_select (doc_ref==0) " << type;
        return QString();
    }
    const NetSqlTable* main = def->mainTable();
    QString sql = QStringLiteral("SELECT DISTINCT ") + buildRequestSelect(def->usedTables());
    if (withCustomFields) {
        const QStringList custom = customSelectFields(type);
        // Custom columns follow the document's own and take part in the DISTINCT comparison, so
        // two rows that differ only there both stay.
        if (!custom.isEmpty())
            sql += QStringLiteral(", ") + custom.join(QStringLiteral(", "));
    }
    sql += QStringLiteral(" FROM ") + main->sqlName(mFormat, mContext);
    if (const NetSqlTableLocalized* localized = def->localizedTable()) {
        // LEFT JOIN keeps documents that have no translation, with null localized columns. The
        // language test belongs in the ON part: in a WHERE it would drop those documents.
        // PATTERN_LANG brings its own equals sign.
        sql += QStringLiteral(" LEFT JOIN ") + localized->sqlName(mFormat, mContext) + QStringLiteral(" ON (")
            + localized->fieldMainId()->sqlNameWithTable(mFormat, mContext) + QStringLiteral(" = ")
            + main->syncId()->sqlNameWithTable(mFormat, mContext) + QStringLiteral(" AND ")
            + localized->fieldLang()->sqlNameWithTable(mFormat, mContext) + PATTERN_LANG + QStringLiteral(")");
    }
    if (forSearch) {
        // Built once, at the first search, and reused; it serves only to name the id column of the
        // match table.
        static const TableFTS_Match match;
        const QString clause = QStringLiteral(" (") + match.fieldIdSearch()->sqlNameWithTable(mFormat, mContext)
            + QStringLiteral(" = ") + PATTERN_ID_SEARCH + QStringLiteral(") ");
        // The text has no WHERE yet at this point, so a subclass can still append a join here.
        sql += buildSubRequestSql2(def, clause, mode);
    }
    mCurrentSqlRequest = sql;
    return sql;
}

QString DocumentRequester::buildSubRequestSql2(const DocumentDef*, const QString&, int)
{
    // The empty text leaves the request of buildRequestSearch_select() a valid list without
    // keyword filter.
    return QString();
}

namespace {

// " ORDER BY position ASC,id ASC" of a file table (the id alone when it has no position).
QString filesOrdering(const TableResourceFile* table, NetSqlManager::SqlFormat format)
{
    QString ordering = QStringLiteral(" ORDER BY ");
    if (const Field* position = table->fieldPosition())
        ordering += position->sqlName(format) + QStringLiteral(" ASC,");
    // The id settles ties between equal positions, so the order is the same at each run.
    return ordering + table->syncId()->sqlName(format) + QStringLiteral(" ASC");
}

} // namespace

QString DocumentRequester::buildRequestGetAttachFiles(const SqlSynchroContext* context, const TableResourceFile* table,
                                                      const QString& ownerId, const QString& key, bool ordered)
{
    // A table without an owner column cannot be filtered by owner;
    // buildRequestGetAttachFilesGlobal() does not need one.
    if (!table || !table->fieldOwner())
        return QString();
    const Field* keyField = table->getField(TableResourceFile::F_KEY_RES_FILE);
    // COALESCE makes a NULL key count as the empty one, so an empty key finds files stored either
    // way. A null key argument is turned into an empty text first, because a comparison with SQL
    // NULL matches no row.
    QString sql = QStringLiteral("SELECT ") + RecordRequester::buildRequestSelect(table, mFormat, context)
        + QStringLiteral(" FROM ") + table->sqlName(mFormat, context) + QStringLiteral(" WHERE ")
        + table->fieldOwner()->sqlName(mFormat) + QStringLiteral("=") + ownerId + QStringLiteral(" AND COALESCE(")
        + keyField->sqlName(mFormat) + QStringLiteral(",'')=") + SqlHelper::formatValue(QVariant(key.isNull() ? QStringLiteral("") : key));
    if (ordered)
        sql += filesOrdering(table, mFormat);
    mCurrentSqlRequest = sql;
    return sql;
}

QString DocumentRequester::buildRequestGetSecurizedAttachFiles(const SqlSynchroContext* context,
                                                               const TableResourceFile* table, const QString& ownerId,
                                                               const QString& key, bool ordered)
{
    // Without this test an empty key would select the owner's files that carry no key.
    if (key.isEmpty())
        return QString();
    return buildRequestGetAttachFiles(context, table, ownerId, key, ordered);
}

QString DocumentRequester::buildRequestGetAttachFilesGlobal(const SqlSynchroContext* context,
                                                            const TableResourceFile* table,
                                                            const QString& keyExpression, bool ordered, int limit)
{
    if (!table)
        return QString();
    const Field* keyField = table->getField(TableResourceFile::F_KEY_RES_FILE);
    // The key column is compared as it is, without COALESCE, so a file whose key is NULL is not
    // found here.
    QString sql = QStringLiteral("SELECT ") + RecordRequester::buildRequestSelect(table, mFormat, context)
        + QStringLiteral(" FROM ") + table->sqlName(mFormat, context) + QStringLiteral(" WHERE ")
        + keyField->sqlName(mFormat) + QStringLiteral("=") + keyExpression;
    if (ordered)
        sql += filesOrdering(table, mFormat);
    // A limit of 0 or less means all files. With `ordered`, a limit of 1 gives the first file by
    // position; without it, which file comes back is up to the database.
    if (limit >= 1)
        sql += QStringLiteral(" LIMIT ") + QString::number(limit);
    mCurrentSqlRequest = sql;
    return sql;
}

QStringList DocumentRequester::customSelectFields(DocumentID::TypeDocument)
{
    return QStringList();
}
