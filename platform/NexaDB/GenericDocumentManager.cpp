/*
 * Reads documents and relation records from the local database with SQL assembled from the model's
 * table and field definitions, and saves sets of changes in one transaction. The document reads
 * all pass through readDocuments(), to which callers give only the joins, condition, order and
 * parameters; relation reads end in readRelations(). searchTableRelation() finds the table that
 * links two others and supports both kinds of read. Each commit handles removals first, then
 * additions and updates, and calls commit only when every step has succeeded.
 */
#include "GenericDocumentManager.h"

#include "Errorable.h"
#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "NetSqlDatabase.h"
#include "NetSqlTableLocalized.h"
#include "SqlSession.h"
#include "TableRelation.h"
#include "TransactionSqlToken.h"
#include "TrashLogManager.h"

#include <QSqlQuery>

namespace {

QString column(const Field* field)
{
    // Qualified with the table, because the queries join tables whose column names may be the
    // same.
    return field->sqlNameWithTable();
}

// "t.position, " when the table orders its rows, else empty.
QString positionOrder(const NetSqlTable* table)
{
    return table && table->fieldPosition() ? column(table->fieldPosition()) + QStringLiteral(", ") : QString();
}

// Link fields of a relation on the side of `from` and of `to` (a table linked to itself
// reads from its first side to its second).
void relationSides(const TableRelation* relation, const Table* from, const Table* to, const Field*& fromLink,
                   const Field*& toLink)
{
    // For a table linked to itself, asking by table would give the same field for both sides, so
    // the two link fields are taken by position. Names are compared as well as pointers, so two
    // objects that describe the same table count as one.
    if (from == to || (from && to && from->name() == to->name())) {
        fromLink = relation->fieldLinkTable1();
        toLink = relation->fieldLinkTable2();
    } else {
        fromLink = relation->fieldLinkTable(from);
        toLink = relation->fieldLinkTable(to);
    }
}

} // namespace

GenericDocumentManager::GenericDocumentManager(const LocalSqlDatabase* database)
    : mDatabase(database)
{
}

GenericDocumentManager::~GenericDocumentManager() = default;

bool GenericDocumentManager::reportFailure(Errorable* error, const QString& message) const
{
    // The result is false in both cases, so callers can report and return in one statement.
    if (error)
        error->setError(message);
    else
        LOG_STREAM(2) << message;
    return false;
}

const NetSqlTable* GenericDocumentManager::mainTableOfType(DocumentID::TypeDocument type) const
{
    const NetSqlDatabase* model = mDatabase ? mDatabase->base_modele() : nullptr;
    const DocumentDef* def = model ? model->documentInfos().documentDef(type) : nullptr;
    // Null stands for a missing database, a missing model, an unknown type or a type without main
    // table. Callers that got a table may therefore use mDatabase and its model without testing
    // them again.
    return def ? def->mainTable() : nullptr;
}

bool GenericDocumentManager::readDocuments(DocumentID::TypeDocument type, const QString& joinsAndWhere,
                                           const QString& orderBy, const QVariantList& params,
                                           QList<Document>& documents, long long langId, bool allLanguages,
                                           Errorable* error) const
{
    const NetSqlDatabase* model = mDatabase ? mDatabase->base_modele() : nullptr;
    const DocumentDef* def = model ? model->documentInfos().documentDef(type) : nullptr;
    if (!def)
        return reportFailure(error, QStringLiteral("unknown document type %1").arg(type));
    SqlSession* session = SqlSession::get(mDatabase, error);
    if (!session)
        return false;
    const NetSqlTable* mainTable = def->mainTable();
    const NetSqlTableLocalized* localized = def->localizedTable();
    // One language is read by a join in the same query. With `allLanguages` the rows are loaded
    // per document afterwards, and a negative `langId` reads no localized fields in the query.
    const bool withLocalized = localized && langId >= 0 && !allLanguages;
    TableSqlInfo* mainInfo = session->tableInfo(mainTable);
    QString sql = QStringLiteral("SELECT ") + mainInfo->selectList;
    int localizedIdColumn = -1;
    if (withLocalized) {
        TableSqlInfo* localizedInfo = session->tableInfo(localized);
        // The localized columns follow the main ones in the SELECT. With 8 main fields and the
        // localized id at index 0, that id is column 8 of the result.
        localizedIdColumn = mainInfo->fields.size() + localizedInfo->idIndex;
        sql += QStringLiteral(", ") + localizedInfo->selectList;
    }
    sql += QStringLiteral(" FROM ") + mainInfo->sqlName;
    if (withLocalized) {
        // The language test belongs to the ON clause. In the WHERE clause it would drop the
        // documents that have no row in that language, which the LEFT JOIN is there to keep.
        sql += QStringLiteral(" LEFT JOIN ") + localized->sqlName() + QStringLiteral(" ON ") + column(localized->fieldMainId())
            + QStringLiteral(" = ") + column(mainTable->fieldId()) + QStringLiteral(" AND ")
            + column(localized->fieldLang()) + QStringLiteral(" = ?");
    }
    // `joinsAndWhere` is appended as it is, so it must be empty or start with a space, and its
    // placeholders must match `params` in number and order.
    sql += joinsAndWhere + QStringLiteral(" ORDER BY ") + orderBy;
    QSqlQuery* query = session->prepared(sql, error);
    if (!query)
        return false;
    // Rows are gathered here and appended to `documents` only at the end, so a failure leaves the
    // caller's list as it was.
    QList<Document> read;
    {
        // The inner block destroys the finisher before the loading of all languages below starts.
        QueryFinisher finisher(query);
        int position = 0;
        // Placeholders are numbered by their place in the text, and the one in the ON clause
        // precedes those of the caller. With language 2 and params {57}, position 0 gets 2 and
        // position 1 gets 57; without the join, 57 goes to position 0.
        if (withLocalized)
            query->bindValue(position++, langId);
        for (const QVariant& param : params)
            query->bindValue(position++, param);
        if (!SqlSession::exec(query, error, QStringLiteral("documents of type %1").arg(type)))
            return false;
        while (query->next()) {
            Document doc(mDatabase, type, langId);
            doc.mMain.fillFromQuery(*query, 0);
            // A null localized id means that the LEFT JOIN found no row. The document is then kept
            // without an entry for the language, rather than with a record of null values.
            if (withLocalized && !query->value(localizedIdColumn).isNull()) {
                NetSqlRecord record(localized, mDatabase);
                record.fillFromQuery(*query, mainInfo->fields.size());
                doc.mLocalized.insert(langId, record);
            }
            read.append(doc);
        }
    }
    if (allLanguages && localized) {
        for (Document& doc : read) {
            if (!doc.loadAllLocalizedDatas(error))
                return false;
        }
    }
    documents.append(read);
    return true;
}

bool GenericDocumentManager::getDocuments(DocumentID::TypeDocument type, QList<Document>& documents, long long langId,
                                          bool allLanguages, Errorable* error) const
{
    const NetSqlTable* table = mainTableOfType(type);
    if (!table)
        return reportFailure(error, QStringLiteral("unknown document type %1").arg(type));
    // The id comes last in the order, so documents with equal positions, or tables without a
    // position field, still come out in a fixed order.
    return readDocuments(type, QString(), positionOrder(table) + column(table->fieldId()), QVariantList(), documents,
                         langId, allLanguages, error);
}

bool GenericDocumentManager::getDocsRelyToDoc(const DocumentID& doc, DocumentID::TypeDocument type,
                                              QList<Document>& documents, long long langId, Errorable* error) const
{
    const NetSqlTable* source = mainTableOfType(doc.typeDocument());
    const NetSqlTable* target = mainTableOfType(type);
    if (!source || !target)
        return reportFailure(error, QStringLiteral("unknown document type %1 or %2").arg(doc.typeDocument()).arg(type));
    // Each of the four queries below has exactly one placeholder, for the id of the source
    // document.
    const QVariantList params{doc.sqlId()};
    const QString targetId = column(target->fieldId());
    const QString order = positionOrder(target) + targetId;

    // The ways to relate two types are tried in a fixed order and the first that the model offers
    // is used, even if it finds no rows: a key in the target table, a relation table, a key in the
    // source table, then a table with keys to both.
    if (const Field* key = target->foreignKeyOnTable(source->name())) {
        return readDocuments(type, QStringLiteral(" WHERE ") + column(key) + QStringLiteral(" = ?"), order, params,
                             documents, langId, false, error);
    }
    if (const TableRelation* relation = searchTableRelation(mDatabase->base_modele(), source, target)) {
        const Field* sourceLink = nullptr;
        const Field* targetLink = nullptr;
        relationSides(relation, source, target, sourceLink, targetLink);
        // The relation row ties both ends: its target link must equal the target's id, and its
        // source link is compared with the given document. A target linked by two rows would be
        // returned twice.
        const QString joins = QStringLiteral(" JOIN ") + relation->sqlName() + QStringLiteral(" ON ") + column(targetLink)
            + QStringLiteral(" = ") + targetId + QStringLiteral(" WHERE ") + column(sourceLink) + QStringLiteral(" = ?");
        // The position stored in the relation goes before that of the documents, so each source
        // document can have its own order of the same targets.
        return readDocuments(type, joins, positionOrder(relation) + order, params, documents, langId, false, error);
    }
    if (const Field* key = source->foreignKeyOnTable(target->name())) {
        // Here the source row holds the key, so the subquery reads it and at most one document
        // matches. A null key or a missing source row matches nothing, which gives an empty result
        // and not a failure.
        const QString where = QStringLiteral(" WHERE ") + targetId + QStringLiteral(" = (SELECT ") + column(key)
            + QStringLiteral(" FROM ") + source->sqlName() + QStringLiteral(" WHERE ") + column(source->fieldId())
            + QStringLiteral(" = ?)");
        return readDocuments(type, where, order, params, documents, langId, false, error);
    }
    for (const Table* between : mDatabase->base_modele()->tables()) {
        // Only a third table can serve as the link. The first one in the model's order with a
        // foreign key to both sides is taken.
        if (between == source || between == target)
            continue;
        const Field* sourceKey = between->foreignKeyOnTable(source->name());
        const Field* targetKey = between->foreignKeyOnTable(target->name());
        if (!sourceKey || !targetKey)
            continue;
        // With IN, a target reached through several rows of the table between is still returned
        // once, unlike with a join.
        const QString where = QStringLiteral(" WHERE ") + targetId + QStringLiteral(" IN (SELECT ") + column(targetKey)
            + QStringLiteral(" FROM ") + between->sqlName() + QStringLiteral(" WHERE ") + column(sourceKey)
            + QStringLiteral(" = ?)");
        return readDocuments(type, where, order, params, documents, langId, false, error);
    }
    return reportFailure(error, QStringLiteral("nothing relates documents of type %1 to type %2")
                                    .arg(doc.typeDocument())
                                    .arg(type));
}

bool GenericDocumentManager::readRelations(const TableRelation* relation, const Table* docTable, long long docId,
                                           QList<RelationRecord>& relations, Errorable* error) const
{
    SqlSession* session = SqlSession::get(mDatabase, error);
    if (!session)
        return false;
    const Field* link = nullptr;
    const Field* other = nullptr;
    // The second argument is the opposite end of the relation. For a relation of A and B read from
    // B, that end is A and `link` is the field pointing to B. For a table linked to itself `link`
    // is the first field, so only rows with the document on the first side are found.
    relationSides(relation, docTable, docTable == relation->firstTable() ? relation->secondTable() : relation->firstTable(),
                  link, other);
    if (!link)
        return reportFailure(error, relation->name() + QStringLiteral(" does not link ") + docTable->name());
    TableSqlInfo* info = session->tableInfo(relation);
    const QString sql = QStringLiteral("SELECT ") + info->selectList + QStringLiteral(" FROM ") + info->sqlName
        + QStringLiteral(" WHERE ") + column(link) + QStringLiteral(" = ? ORDER BY ") + positionOrder(relation)
        + column(relation->fieldId());
    QSqlQuery* query = session->prepared(sql, error);
    if (!query)
        return false;
    QueryFinisher finisher(query);
    query->bindValue(0, docId);
    if (!SqlSession::exec(query, error, QStringLiteral("relations of ") + relation->name()))
        return false;
    // No early return follows the first append, so a false result leaves `relations` unchanged.
    while (query->next()) {
        RelationRecord record(relation, mDatabase);
        record.fillFromQuery(*query, 0);
        relations.append(record);
    }
    return true;
}

bool GenericDocumentManager::getRelationsToDoc(const DocumentID& doc, DocumentID::TypeDocument type,
                                               QList<RelationRecord>& relations, Errorable* error) const
{
    const NetSqlTable* related = mainTableOfType(type);
    if (!related)
        return reportFailure(error, QStringLiteral("unknown document type %1").arg(type));
    return getRelationsToDoc(doc, related, relations, error);
}

bool GenericDocumentManager::getRelationsToDoc(const DocumentID& doc, const Table* relatedTable,
                                               QList<RelationRecord>& relations, Errorable* error) const
{
    const NetSqlTable* source = mainTableOfType(doc.typeDocument());
    if (!source || !relatedTable)
        return reportFailure(error, QStringLiteral("unknown document type %1 or no table").arg(doc.typeDocument()));
    // The search accepts the two tables in either order, and readRelations() then picks the link
    // field that belongs to the source.
    const TableRelation* relation = searchTableRelation(mDatabase->base_modele(), source, relatedTable);
    if (!relation)
        return reportFailure(error, QStringLiteral("no relation table between ") + source->name() + QStringLiteral(" and ")
                                 + relatedTable->name());
    return readRelations(relation, source, doc.sqlId(), relations, error);
}

// The stored row of the link a record carries (id -1 when not stored), with its unique id.
static bool findStoredLink(SqlSession* session, const RelationRecord& record, long long& id, QString& unid,
                           Errorable* error)
{
    const TableRelation* relation = record.tableRelation();
    TableSqlInfo* info = session->tableInfo(relation);
    const QString purpose = QStringLiteral("by_link");
    // The text is built once per relation table and kept in its table info under this purpose.
    // Later calls skip the assembly and go straight to prepared().
    QString sql = info->statements.value(purpose);
    if (sql.isEmpty()) {
        sql = QStringLiteral("SELECT ") + relation->fieldId()->sqlName() + QStringLiteral(", ")
            + relation->fieldUnid()->sqlName() + QStringLiteral(" FROM ") + info->sqlName + QStringLiteral(" WHERE ")
            + relation->fieldLinkTable1()->sqlName() + QStringLiteral(" = ? AND ")
            + relation->fieldLinkTable2()->sqlName() + QStringLiteral(" = ?");
        info->statements.insert(purpose, sql);
    }
    QSqlQuery* query = session->prepared(sql, error);
    if (!query)
        return false;
    QueryFinisher finisher(query);
    // The ids are bound in the relation's own order, first table then second. Swapping them would
    // look for a different link.
    query->bindValue(0, record.link_id1());
    query->bindValue(1, record.link_id2());
    if (!SqlSession::exec(query, error, QStringLiteral("link of ") + relation->name()))
        return false;
    // A link that isn't stored is a normal answer: the result is true with id -1, and `unid` is
    // left untouched. False is kept for a query that could not be prepared or run.
    id = -1;
    if (query->next()) {
        id = query->value(0).toLongLong();
        unid = query->value(1).toString();
    }
    return true;
}

bool GenericDocumentManager::commitChangements(const RelationRecordComputation& computation, Errorable* error)
{
    // With nothing to write, no transaction is opened.
    if (computation.isEmpty())
        return true;
    TransactionSqlToken token(mDatabase);
    SqlSession* session = token.isActive() ? SqlSession::get(mDatabase, error) : nullptr;
    if (!session)
        return reportFailure(error, token.failure());
    // Links are found again by their two ids: lists kept by callers may hold records
    // saved since they were read (sql id still -1) or rows already gone.
    for (RelationRecord record : computation.removed()) {
        // A removal without a relation table is passed over, while the same lack in a record to
        // write is a failure below, since its data would be lost unnoticed.
        if (!record.tableRelation())
            continue;
        long long id = -1;
        QString unid;
        if (!findStoredLink(session, record, id, unid, error))
            return false;
        // The row is already gone, which is the wanted result, so the removal goes on with the
        // next record.
        if (id < 0)
            continue;
        // `record` is a copy, so the stored id and unique id are set for this deletion only and
        // the caller's list keeps its old values.
        record.setSqlId(id);
        record.mValues.insert(NetSqlTable::FIELD_UNID_CREATION, unid);
        if (!record.deleteRow(session, error))
            return false;
    }
    // Written after the removals: if the link 5-9 is both removed and added, its old row goes
    // first, the lookup then gives -1 and the link is stored anew. In the opposite order it would
    // end up deleted.
    QList<RelationRecord> toWrite = computation.added();
    toWrite.append(computation.updated());
    for (RelationRecord record : toWrite) {
        if (!record.tableRelation())
            return reportFailure(error, QStringLiteral("relation record without relation table"));
        long long id = -1;
        QString unid;
        if (!findStoredLink(session, record, id, unid, error))
            return false;
        // The stored state decides, not the list the record came from. An added link that already
        // exists takes the id of its row, and an updated one whose row has gone gets -1.
        record.setSqlId(id);
        if (id >= 0)
            record.mValues.insert(NetSqlTable::FIELD_UNID_CREATION, unid);
        else
            record.mValues.remove(NetSqlTable::FIELD_UNID_CREATION);
        if (!record.writeRow(session, error))
            return false;
    }
    return token.commit(error);
}

bool GenericDocumentManager::commitChangements(const DocumentComputation& computation, Errorable* error)
{
    if (computation.isEmpty())
        return true;
    TransactionSqlToken token(mDatabase);
    if (!token.isActive())
        return reportFailure(error, token.failure());
    // The loops work on copies, so whatever these calls change in a document does not show in the
    // caller's computation. The first failure returns before commit() is reached.
    for (Document doc : computation.removed()) {
        if (!doc.removeAndMarkAsTrashed(error))
            return false;
    }
    QList<Document> toWrite = computation.added();
    toWrite.append(computation.updated());
    for (Document doc : toWrite) {
        if (!doc.saveAndMarkAsUpdated(error))
            return false;
    }
    return token.commit(error);
}

TableRelation* GenericDocumentManager::searchTableRelation(const NetSqlDatabase* model, const Table* table1,
                                                           const Table* table2)
{
    if (!model || !table1 || !table2)
        return nullptr;
    // Holds the first relation declared the other way round, used only when none matches in the
    // given order. Searching A, B in a model that lists B-A and then A-B returns A-B.
    TableRelation* reversed = nullptr;
    for (Table* table : model->tables()) {
        auto* relation = dynamic_cast<TableRelation*>(table);
        if (!relation || !relation->firstTable() || !relation->secondTable())
            continue;
        const QString first = relation->firstTable()->name();
        const QString second = relation->secondTable()->name();
        // Names are compared, not pointers, so tables from another instance of the model can be
        // matched too. For a table linked to itself this test already succeeds.
        if (first == table1->name() && second == table2->name())
            return relation;
        if (!reversed && first == table2->name() && second == table1->name())
            reversed = relation;
    }
    return reversed;
}

TableRelation* GenericDocumentManager::searchTableRelation(const NetSqlDatabase* model, DocumentID::TypeDocument type1,
                                                           DocumentID::TypeDocument type2)
{
    if (!model)
        return nullptr;
    const DocumentDef* def1 = model->documentInfos().documentDef(type1);
    const DocumentDef* def2 = model->documentInfos().documentDef(type2);
    // A definition without main table passes a null pointer on, which the other overload answers
    // with null.
    return def1 && def2 ? searchTableRelation(model, def1->mainTable(), def2->mainTable()) : nullptr;
}

TableRelation* GenericDocumentManager::searchTableRelation(const LocalSqlDatabase* database,
                                                           DocumentID::TypeDocument type1,
                                                           DocumentID::TypeDocument type2)
{
    return database ? searchTableRelation(database->base_modele(), type1, type2) : nullptr;
}

bool GenericDocumentManager::compareDocByPositionField(const Document& a, const Document& b)
{
    // The strict comparison is what std::sort requires. Documents with equal positions count as
    // equivalent, so only a stable sort keeps their previous order.
    return a.position() < b.position();
}
