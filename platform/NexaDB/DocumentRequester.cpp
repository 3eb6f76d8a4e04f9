#include "DocumentRequester.h"

#include "DocumentDef.h"
#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "NetSqlDatabase.h"
#include "NetSqlTableLocalized.h"
#include "RecordRequester.h"

const QString DocumentRequester::PATTERN_LANG = QStringLiteral(" = {{id_lang}}");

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
    mIds = ids;
}

const DocumentDef* DocumentRequester::documentDef(DocumentID::TypeDocument type) const
{
    const NetSqlDatabase* model = mDatabase ? mDatabase->base_modele() : nullptr;
    return model ? model->documentDef(type) : nullptr;
}

QString DocumentRequester::buildRequestSelect(const QList<const NetSqlTable*>& tables) const
{
    QStringList parts;
    for (const NetSqlTable* table : tables) {
        const QString select = RecordRequester::buildRequestSelect(table, mFormat, mContext);
        if (!select.isEmpty())
            parts << select;
    }
    return parts.join(QStringLiteral(", "));
}

QString DocumentRequester::buildRequestSelectTypeDoc(DocumentID::TypeDocument type, const NetSqlTable* table) const
{
    return QString::number(type) + QStringLiteral(" AS ") + (table ? table->name() : QString())
        + QStringLiteral("__type_doc");
}

QString DocumentRequester::sqlLangIsNull(SynchroConstant::SqlFormat)
{
    return QStringLiteral(" IS NULL");
}

QString DocumentRequester::buildRequestSearch_select(DocumentID::TypeDocument type, bool withCustomFields,
                                                     bool distinct, int limit)
{
    const DocumentDef* def = documentDef(type);
    if (!def) {
        LOG_STREAM(4) << "buildRequestSearch_select (doc_ref==0) " << type;
        return QString();
    }
    const NetSqlTable* main = def->mainTable();
    QString sql = QStringLiteral("SELECT ") + (distinct ? QStringLiteral("DISTINCT ") : QString())
        + buildRequestSelect(def->usedTables());
    if (withCustomFields) {
        const QStringList custom = customSelectFields(type);
        if (!custom.isEmpty())
            sql += QStringLiteral(", ") + custom.join(QStringLiteral(", "));
    }
    sql += QStringLiteral(" FROM ") + main->sqlName(mFormat, mContext);
    if (const NetSqlTableLocalized* localized = def->localizedTable()) {
        sql += QStringLiteral(" LEFT JOIN ") + localized->sqlName(mFormat, mContext) + QStringLiteral(" ON (")
            + localized->fieldMainId()->sqlNameWithTable(mFormat, mContext) + QStringLiteral(" = ")
            + main->syncId()->sqlNameWithTable(mFormat, mContext) + QStringLiteral(" AND ")
            + localized->fieldLang()->sqlNameWithTable(mFormat, mContext) + PATTERN_LANG + QStringLiteral(")");
    }
    if (limit >= 1)
        sql += QStringLiteral(" LIMIT ") + QString::number(limit);
    mCurrentSqlRequest = sql;
    return sql;
}

QStringList DocumentRequester::customSelectFields(DocumentID::TypeDocument)
{
    return QStringList();
}
