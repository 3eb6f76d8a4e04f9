/*
 * Writes the SQL text that lets a keyword search reach a listed document through its addresses
 * and, when an owner type is set, through the document its key points at. buildSubRequestSql2()
 * gives a join for a whole list, matchTest() a condition on one id. Both find their foreign keys
 * through the document definitions, so a change to what counts as a hit belongs in both and in
 * keywordSearchTypes(). Without a key from the address table to the listed table both return
 * empty; a missing owner key only drops the owner part.
 */
#include "DocumentAddressOwnerRequester.h"

#include "DocumentDef.h"
#include "NetSqlTable.h"
#include "SqlHelper.h"

DocumentAddressOwnerRequester::DocumentAddressOwnerRequester(DocumentID::TypeDocument addressType,
                                                             SynchroConstant::SqlFormat format, QObject* parent,
                                                             DocumentID::TypeDocument ownerType)
    : DocumentFilteringRequester(nullptr, format, nullptr), mAddressType(addressType), mOwnerType(ownerType)
{
    // The base is built with null pointers, so the Qt parent, which then deletes this object, is
    // attached here.
    setParent(parent);
}

DocumentAddressOwnerRequester::~DocumentAddressOwnerRequester() = default;

QList<DocumentID::TypeDocument> DocumentAddressOwnerRequester::keywordSearchTypes(const DocumentDef* definition) const
{
    QList<DocumentID::TypeDocument> types = {definition->typeObject(), mAddressType};
    // A negative owner type is left out, the same test that drops the owner part from both SQL
    // builders.
    if (mOwnerType >= 0)
        types << mOwnerType;
    return types;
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
    // Ids of different tables can coincide: an address 7 and an order 7 are told apart only by the
    // type test. The alias "hit" in this first SELECT names the column of the whole union.
    const QString ownHits = QStringLiteral("SELECT ") + idDoc + QStringLiteral(" AS hit FROM ") + matchName
        + QStringLiteral(" WHERE ") + clause + QStringLiteral(" AND ") + typeDoc + QStringLiteral(" = ")
        + SqlHelper::formatValue(definition->typeObject());
    const QString addressHits = QStringLiteral("SELECT ") + owner->sqlNameWithTable(mFormat, mContext)
        + QStringLiteral(" FROM ") + matchName + QStringLiteral(" INNER JOIN ") + address->sqlName(mFormat, mContext)
        + QStringLiteral(" ON ") + address->syncId()->sqlNameWithTable(mFormat, mContext) + QStringLiteral(" = ")
        + idDoc + QStringLiteral(" WHERE ") + clause + QStringLiteral(" AND ") + typeDoc + QStringLiteral(" = ")
        + SqlHelper::formatValue(mAddressType);
    // UNION rather than UNION ALL removes duplicates: an order 7 matched by its own text and by
    // two addresses gives one hit, so the outer join does not repeat its row.
    QString hits = ownHits + QStringLiteral(" UNION ") + addressHits;
    const DocumentDef* ownerDef = mOwnerType >= 0 ? documentDef(mOwnerType) : nullptr;
    const Field* toOwner = ownerDef && ownerDef->mainTable() ? main->foreignKeyOnTable(ownerDef->mainTable()->name()) : nullptr;
    if (toOwner) {
        // Another alias of the listed table: the outer query names the table itself.
        const QString listed = QStringLiteral("keyword_owned");
        // Here the key sits in the listed table, so one hit can yield several documents: a match
        // on customer 12 with orders 7 and 9 adds 7 and 9.
        hits += QStringLiteral(" UNION SELECT ") + listed + QLatin1Char('.') + main->syncId()->sqlName()
            + QStringLiteral(" FROM ") + matchName + QStringLiteral(" INNER JOIN ") + main->sqlName(mFormat, mContext)
            + QStringLiteral(" AS ") + listed + QStringLiteral(" ON ") + listed + QLatin1Char('.') + toOwner->sqlName()
            + QStringLiteral(" = ") + idDoc + QStringLiteral(" WHERE ") + clause + QStringLiteral(" AND ") + typeDoc
            + QStringLiteral(" = ") + SqlHelper::formatValue(mOwnerType);
    }
    return QStringLiteral("\n INNER JOIN (") + hits + QStringLiteral(") AS keyword_hits ON (keyword_hits.hit = ")
        + main->syncId()->sqlNameWithTable(mFormat, mContext) + QStringLiteral(") \n");
}

QPair<QString, QVariantList> DocumentAddressOwnerRequester::matchTest(const DocumentDef* definition,
                                                                     const QString& idColumn) const
{
    if (searchText().isEmpty() || !definition || !definition->mainTable())
        return {};
    const DocumentDef* addressDef = documentDef(mAddressType);
    const NetSqlTable* address = addressDef ? addressDef->mainTable() : nullptr;
    const NetSqlTable* main = definition->mainTable();
    const Field* owner = address ? address->foreignKeyOnTable(main->name()) : nullptr;
    if (!owner)
        return {};
    const QPair<QString, QVariantList> own = indexRowTest(definition->typeObject(), idColumn);
    const QPair<QString, QVariantList> ofAddress =
        indexRowTest(mAddressType, QStringLiteral("keyword_address.") + address->syncId()->sqlName());
    // The outer parenthesis, closed at the return, keeps the OR chain a single operand when it is
    // combined with other conditions.
    QString sql = QStringLiteral("(") + own.first + QStringLiteral(" OR EXISTS (SELECT 1 FROM ")
        + address->sqlName(mFormat, mContext) + QStringLiteral(" AS keyword_address WHERE keyword_address.")
        + owner->sqlName() + QStringLiteral(" = ") + idColumn + QStringLiteral(" AND ") + ofAddress.first
        + QLatin1Char(')');
    QVariantList values = own.second + ofAddress.second;
    const DocumentDef* ownerDef = mOwnerType >= 0 ? documentDef(mOwnerType) : nullptr;
    const Field* toOwner = ownerDef && ownerDef->mainTable() ? main->foreignKeyOnTable(ownerDef->mainTable()->name()) : nullptr;
    if (toOwner) {
        const QPair<QString, QVariantList> ofOwner =
            indexRowTest(mOwnerType, QStringLiteral("keyword_owned.") + toOwner->sqlName());
        // The alias keeps idColumn pointing at the outer row when it is written with the listed
        // table's own name; unaliased, the inner row would capture it.
        sql += QStringLiteral(" OR EXISTS (SELECT 1 FROM ") + main->sqlName(mFormat, mContext)
            + QStringLiteral(" AS keyword_owned WHERE keyword_owned.") + main->syncId()->sqlName() + QStringLiteral(" = ")
            + idColumn + QStringLiteral(" AND ") + ofOwner.first + QLatin1Char(')');
        // Values are gathered in the order their tests appear in the text: own, address, owner.
        // Keep the two in step.
        values += ofOwner.second;
    }
    return qMakePair(sql + QLatin1Char(')'), values);
}
