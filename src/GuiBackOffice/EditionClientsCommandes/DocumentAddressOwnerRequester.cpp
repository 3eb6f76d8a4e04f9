#include "DocumentAddressOwnerRequester.h"

#include "DocumentDef.h"
#include "NetSqlTable.h"
#include "SqlHelper.h"

DocumentAddressOwnerRequester::DocumentAddressOwnerRequester(DocumentID::TypeDocument addressType,
                                                             SynchroConstant::SqlFormat format, QObject* parent)
    : DocumentFilteringRequester(nullptr, format, nullptr), mAddressType(addressType)
{
    setParent(parent);
}

DocumentAddressOwnerRequester::~DocumentAddressOwnerRequester() = default;

QList<DocumentID::TypeDocument> DocumentAddressOwnerRequester::keywordSearchTypes(const DocumentDef* definition) const
{
    return {definition->typeObject(), mAddressType};
}

QString DocumentAddressOwnerRequester::buildSubRequestSql2(const DocumentDef* definition, const QString& clause, int mode)
{
    if (mode != MODE_KEYWORD_SEARCH || !definition || !definition->mainTable())
        return QString();
    const DocumentDef* addressDef = documentDef(mAddressType);
    const NetSqlTable* address = addressDef ? addressDef->mainTable() : nullptr;
    const NetSqlTable* main = definition->mainTable();
    const Field* owner = address ? address->foreignKeyOnTable(main->name()) : nullptr;
    if (!owner)
        return QString();
    const TableFTS_Match* match = tableFTS_Match();
    const QString matchName = match->sqlName(mFormat, mContext);
    const QString idDoc = match->fieldIdDoc()->sqlNameWithTable(mFormat, mContext);
    const QString typeDoc = match->fieldTypeDoc()->sqlNameWithTable(mFormat, mContext);
    const QString ownHits = QStringLiteral("SELECT ") + idDoc + QStringLiteral(" AS hit FROM ") + matchName
        + QStringLiteral(" WHERE ") + clause + QStringLiteral(" AND ") + typeDoc + QStringLiteral(" = ")
        + SqlHelper::formatValue(definition->typeObject());
    const QString addressHits = QStringLiteral("SELECT ") + owner->sqlNameWithTable(mFormat, mContext)
        + QStringLiteral(" FROM ") + matchName + QStringLiteral(" INNER JOIN ") + address->sqlName(mFormat, mContext)
        + QStringLiteral(" ON ") + address->syncId()->sqlNameWithTable(mFormat, mContext) + QStringLiteral(" = ")
        + idDoc + QStringLiteral(" WHERE ") + clause + QStringLiteral(" AND ") + typeDoc + QStringLiteral(" = ")
        + SqlHelper::formatValue(mAddressType);
    return QStringLiteral("\n INNER JOIN (") + ownHits + QStringLiteral(" UNION ") + addressHits
        + QStringLiteral(") AS keyword_hits ON (keyword_hits.hit = ") + main->syncId()->sqlNameWithTable(mFormat, mContext)
        + QStringLiteral(") \n");
}
