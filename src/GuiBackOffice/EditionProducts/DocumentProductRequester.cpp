/*
 * Turns the document model into SQL text about products: the extra columns and category filter of
 * the lists, the search order, and the small selects that read what is linked to one product or
 * combination. Tables and fields are looked up in the model, and a missing one gives an empty text
 * or no filter rather than broken SQL. Most builders also leave their text as the requester's
 * current request, which precompiledRequests reads back straight after the call to make a list of
 * named texts. Only withSubCategories runs a query here; customSelectFields shares its texts
 * between requesters under a mutex.
 */
#include "DocumentProductRequester.h"

#include "AdvancedSearchPropertiesProducts.h"
#include "DocumentDef.h"
#include "FormDeclinaison.h"
#include "FullTextIndexerRequester.h"
#include "GenericDocumentManager.h"
#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "MarketDatabaseModel.h"
#include "NetSqlDatabase.h"
#include "NetSqlTable.h"
#include "SqlHelper.h"
#include "SqliteQueryMultiThread.h"
#include "RecordRequester.h"
#include "TableAttribute.h"
#include "TableAttributeGroup.h"
#include "TableCaracteristic.h"
#include "TableCaracteristicValue.h"
#include "TableDeclinaison.h"
#include "TableProduct.h"
#include "TableRelation.h"
#include "TableRelationProductCaracteristic.h"
#include "TableResourceFile.h"
#include "SystemTables.h"

#include <QHash>
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Document type under which categories are registered in the model; the relations and the category
// table are found through it.
const DocumentID::TypeDocument DOCUMENT_CATEGORY = 4;
// Used for two things in the select fields: to quote column aliases that hold a dot, and to write
// the pipe separator as a string.
const QString DQ = QStringLiteral("\"");

} // namespace

// Stands in the category clauses where the comma-separated ids go. computeAdvancedSearchWhere
// replaces it with the checked ids, while precompiledRequests leaves it in the text it hands out.
const QString DocumentProductRequester::PATTERN_WHERE_IN_CATEGORIES = QStringLiteral("{{where_in_categories}}");

DocumentProductRequester::DocumentProductRequester(SynchroConstant::SqlFormat format, QObject* parent)
    : DocumentFilteringRequester(nullptr, format, nullptr)
{
    // The base constructor gets null for its first and last arguments, so the Qt parent is set
    // here. No database is given either, which is why the lookups below test database() first.
    setParent(parent);
}

DocumentProductRequester::~DocumentProductRequester() = default;

// Null when no database is set or it has no model, so callers test the result, or pass it to
// relation(), which accepts null.
const NetSqlTable* DocumentProductRequester::table(const QString& tableName) const
{
    const NetSqlDatabase* model = database() ? database()->base_modele() : nullptr;
    return model ? model->getNsTable(tableName) : nullptr;
}

// Uses the requester's own synchronisation context. The builders that receive a context as an
// argument call sqlName themselves with that one instead, so the two ways must not be mixed within
// one request.
QString DocumentProductRequester::name(const Table* table) const
{
    return table->sqlName(sqlFormat(), synchroContext());
}

QString DocumentProductRequester::nameWithTable(const Field* field) const
{
    return field->sqlNameWithTable(sqlFormat(), synchroContext());
}

// The text ends with a comma because it is meant to be put in a FROM list before another table. It
// goes with buildWhereClauseCategories, whose condition joins this relation table to the document;
// using one without the other gives an unknown table or an unrestricted product of the two tables.
QString DocumentProductRequester::buildSqlAddTablesCategoriesFiltering(DocumentID::TypeDocument type) const
{
    const TableRelation* relation = GenericDocumentManager::searchTableRelation(database(), DOCUMENT_CATEGORY, type);
    if (!relation)
        return QString();
    return QStringLiteral(" ") + name(relation) + QStringLiteral(" , ");
}

// Gives either a complete set of links or an empty one: when a definition or one of the two link
// fields is missing, the relation is dropped too. Callers can therefore test the relation alone
// before using the fields.
DocumentProductRequester::CategoryLinks DocumentProductRequester::categoryLinks(DocumentID::TypeDocument type) const
{
    CategoryLinks links;
    links.relation = GenericDocumentManager::searchTableRelation(database(), DOCUMENT_CATEGORY, type);
    const DocumentDef* documentDefinition = documentDef(type);
    const DocumentDef* categoryDefinition = documentDef(DOCUMENT_CATEGORY);
    if (!links.relation || !documentDefinition || !categoryDefinition)
        return CategoryLinks();
    links.categoryTable = categoryDefinition->mainTable();
    links.document = links.relation->fieldLinkTable(documentDefinition->mainTable());
    links.category = links.relation->fieldLinkTable(links.categoryTable);
    return links.document && links.category ? links : CategoryLinks();
}

// Join form of the category filter: the document's id equals the relation's document field, and
// the relation's category is in the placeholder list. The relation table must be in the FROM list.
// A product linked to two of the listed categories matches two relation rows, so the join by
// itself gives it twice.
QString DocumentProductRequester::buildWhereClauseCategories(DocumentID::TypeDocument type,
                                                             const NetSqlTable* table) const
{
    const CategoryLinks links = categoryLinks(type);
    if (!links.relation || !table)
        return QString();
    return QStringLiteral(" (") + QStringLiteral(" (") + nameWithTable(table->syncId()) + QStringLiteral("=")
        + nameWithTable(links.document) + QStringLiteral(") ") + QStringLiteral(" AND (") + nameWithTable(links.category)
        + QStringLiteral(" IN (") + PATTERN_WHERE_IN_CATEGORIES + QStringLiteral(")") + QStringLiteral(" )")
        + QStringLiteral(" )");
}

// Subquery form of the category filter, which needs no extra table in the FROM list and gives a
// product once however many of its categories are listed.
QString DocumentProductRequester::buildWhereClauseInCategories(DocumentID::TypeDocument type,
                                                               const NetSqlTable* table) const
{
    const CategoryLinks links = categoryLinks(type);
    if (!links.relation || !table)
        return QString();
    const QString inCategories = QStringLiteral(" IN (") + PATTERN_WHERE_IN_CATEGORIES + QStringLiteral(")");
    QString clause = QStringLiteral(" (") + nameWithTable(table->syncId()) + QStringLiteral(" IN (SELECT ")
        + nameWithTable(links.document) + QStringLiteral(" FROM ") + name(links.relation) + QStringLiteral(" WHERE ")
        + nameWithTable(links.category) + inCategories + QStringLiteral(")");
    // A product also matches by its own foreign key to the category table, even with no row in the
    // relation. The outer parentheses keep this OR from escaping when the clause is joined to
    // others with AND.
    if (const Field* defaultCategory = table->foreignKeyOnTable(links.categoryTable->name()))
        clause += QStringLiteral(" OR ") + nameWithTable(defaultCategory) + inCategories;
    return clause + QStringLiteral(") ");
}

// Writes `where` only when there is at least one condition; otherwise the caller's text stays as
// it was. Properties of another kind than the products' ones are ignored.
void DocumentProductRequester::computeAdvancedSearchWhere(AdvancedSearchProperties* properties,
                                                          const DocumentDef* definition, QList<long long> ids,
                                                          QString& where)
{
    auto* products = dynamic_cast<AdvancedSearchPropertiesProducts*>(properties);
    if (!products || !definition)
        return;
    QStringList clauses;
    clauses << buildWhereClauseRestrictIds(definition->mainTable(), ids);
    QString categoryList;
    if (products->hasCategortiesFiltering()) {
        clauses << buildWhereClauseInCategories(definition->typeObject(), definition->mainTable());
        QStringList categoryIds;
        // The checked categories are widened to their descendants, so checking a parent also finds
        // the products filed in its children.
        for (long long id : withSubCategories(products->checkedCategories()))
            categoryIds << QString::number(id);
        categoryList = categoryIds.join(QLatin1Char(','));
    }
    computeAdvancedSearchCriterias(properties, definition, clauses);
    // The clause builders answer an empty text when they have nothing to say. Those must go before
    // the join, or an AND would be left without an operand.
    clauses.removeAll(QString());
    if (clauses.isEmpty())
        return;
    where = QStringLiteral(" (") + clauses.join(QStringLiteral(" AND ")) + QStringLiteral(")");
    where.replace(PATTERN_WHERE_IN_CATEGORIES, categoryList, Qt::CaseSensitive);
}

// Returns the given categories followed by their descendants at any depth. With 3 checked, 5 under
// 3 and 8 under 5, the result holds 3, 5 and 8. The given ids come first, in their order.
QList<long long> DocumentProductRequester::withSubCategories(const QList<long long>& categories) const
{
    QList<long long> ids = categories;
    const DocumentDef* definition = documentDef(DOCUMENT_CATEGORY);
    const NetSqlTable* category = definition ? definition->mainTable() : nullptr;
    const Field* parent = category ? category->foreignKeyOnTable(category->name()) : nullptr;
    // The query runs on the local database, so the expansion is done for the local format alone.
    // Without a parent field, a database or any category, the ids come back unchanged.
    if (!parent || categories.isEmpty() || !database() || sqlFormat() != SynchroConstant::SQL_FORMAT_LOCAL)
        return ids;
    QStringList numbers;
    for (long long id : categories)
        numbers << QString::number(id);
    // The checked ids are numbers of the code: the whole text is built from the model.
    const QString id = category->syncId()->sqlName();
    // The recursion starts from the checked rows and adds at each step the rows whose parent is
    // already in sub. UNION, unlike UNION ALL, drops rows already found, so the recursion ends
    // even if the parent links form a loop.
    const QString sql = QStringLiteral("WITH RECURSIVE sub(id) AS (SELECT ") + id + QStringLiteral(" FROM ")
        + category->sqlName() + QStringLiteral(" WHERE ") + id + QStringLiteral(" IN (") + numbers.join(QLatin1Char(','))
        + QStringLiteral(") UNION SELECT c.") + id + QStringLiteral(" FROM ") + category->sqlName()
        + QStringLiteral(" c JOIN sub ON c.") + parent->sqlName() + QStringLiteral(" = sub.id) SELECT id FROM sub");
    QSqlQuery query;
    SqliteQueryMultiThread::initQuery(query, database());
    query.setForwardOnly(true);
    // A failed query narrows the filter to the checked categories instead of cancelling the
    // search.
    if (!query.exec(sql)) {
        LOG_STREAM(2) << "sub-categories of the search filter: " << query.lastError().text();
        return ids;
    }
    while (query.next()) {
        const long long sub = query.value(0).toLongLong();
        // The query also returns the checked ids it started from, so they are skipped here to keep
        // each id once.
        if (!ids.contains(sub))
            ids << sub;
    }
    return ids;
}

// Front of buildCustomSelectFields that keeps its result per model, then per dialect and type.
// Texts made with a synchronisation context are not kept, since they may differ from one context
// to the next.
QStringList DocumentProductRequester::customSelectFields(DocumentID::TypeDocument type)
{
    // Without a synchronisation context the text depends only on the model, the dialect and
    // the type: built once for each, for every list (a list asks at each page it reads).
    const NetSqlDatabase* owner = database() && !synchroContext() ? database()->base_modele() : nullptr;
    if (!owner)
        return buildCustomSelectFields(type);
    // Shared by all requesters on any thread, hence the mutex. It is not held while the text is
    // being built: two threads may build the same fields at once, and the later insert merely
    // replaces an equal text.
    static QMutex mutex;
    static QHash<const NetSqlDatabase*, QHash<int, QStringList>> built;
    // One number for dialect and type: format 1 with type 4 gives 1004. Keys stay distinct as long
    // as the types are between 0 and 999.
    const int key = int(sqlFormat()) * 1000 + int(type);
    {
        const QMutexLocker locker(&mutex);
        const auto model = built.constFind(owner);
        if (model != built.constEnd() && model->contains(key))
            return model->value(key);
    }
    const QStringList fields = buildCustomSelectFields(type);
    // An empty list means the model lacked something; it is not stored, so the next call tries
    // again.
    if (fields.isEmpty())
        return fields;
    const QMutexLocker locker(&mutex);
    // Connected once per model, when its first entry is about to be made under the same lock.
    // Removing the entry when the model dies matters because the key is its address: a later model
    // allocated at that address would otherwise get the old texts. The direct connection does it
    // during the destruction, in the destroying thread.
    if (!built.contains(owner))
        QObject::connect(owner, &QObject::destroyed, owner, [owner]() {
            const QMutexLocker dropping(&mutex);
            built.remove(owner);
        }, Qt::DirectConnection);
    built[owner].insert(key, fields);
    return fields;
}

// Makes four columns, each a subselect tied to the product row of the outer query, so a product
// stays on one row whatever it is linked to. It is all or nothing: one missing table or field
// gives an empty list.
QStringList DocumentProductRequester::buildCustomSelectFields(DocumentID::TypeDocument type) const
{
    const DocumentDef* definition = documentDef(type);
    const NetSqlTable* product = definition ? definition->mainTable() : nullptr;
    const NetSqlTable* combination = table(TableDeclinaison::TABLE_NAME);
    const NetSqlTable* attribute = table(TableAttribute::TABLE_NAME);
    const NetSqlTable* feature = table(TableRelationProductCaracteristic::TABLE_NAME);
    const NetSqlTable* caracteristic = table(TableCaracteristic::TABLE_NAME);
    if (!product || !combination || !attribute || !feature || !caracteristic)
        return QStringList();
    const NetSqlDatabase* model = database()->base_modele();
    const TableRelation* combinationAttributes =
        GenericDocumentManager::searchTableRelation(model, combination, attribute);
    const Field* combinationProduct = combination->foreignKeyOnTable(product->name());
    const Field* priceImpact = combination->getField(FormDeclinaison::F_PRICE_IMPACT);
    const Field* featureProduct = feature->foreignKeyOnTable(product->name());
    const Field* featureCaracteristic = feature->foreignKeyOnTable(TableCaracteristic::TABLE_NAME);
    const Field* featureValue = feature->foreignKeyOnTable(TableCaracteristicValue::TABLE_NAME);
    const Field* featureNumber = feature->getField(TableRelationProductCaracteristic::F_PROP_CUSTOM_NUM_VALUE);
    const Field* featureText = feature->getField(TableRelationProductCaracteristic::F_PROP_CUSTOM_STRING_VALUE);
    if (!combinationAttributes || !combinationProduct || !priceImpact || !featureProduct || !featureCaracteristic
        || !featureValue || !featureNumber || !featureText)
        return QStringList();

    // This column belongs to the outer query's product table; the subselects don't list that table
    // in their own FROM, which is what ties them to the current row.
    const QString productId = nameWithTable(product->syncId());
    const QString combinationId = nameWithTable(combination->syncId());
    // Opens a quote that the DQ at the end of each field closes. For a table named product the
    // first alias becomes "product.list_attrs", a single quoted name with a dot in it, not a table
    // and a column.
    const QString alias = DQ + product->name();
    // Extra argument for CONCAT: a comma, the pipe in double quotes, another comma. It puts a pipe
    // between two values in the result.
    const QString separator = QStringLiteral(",") + DQ + QStringLiteral("|") + DQ + QStringLiteral(",");

    QStringList fields;
    // Attribute ids used by any of the product's combinations, without repeats: combinations with
    // attributes 1, 5 and 2, 5 give the three ids 1, 2 and 5.
    fields << QStringLiteral("(SELECT GROUP_CONCAT(DISTINCT ")
            + nameWithTable(combinationAttributes->fieldLinkTable(attribute)) + QStringLiteral(") ")
            + QStringLiteral("FROM ") + name(combination) + QStringLiteral(",") + name(combinationAttributes)
            + QStringLiteral(" ") + QStringLiteral("WHERE ") + QStringLiteral("(")
            + nameWithTable(combinationAttributes->fieldLinkTable(combination)) + QStringLiteral(" = ")
            + combinationId + QStringLiteral(") ") + QStringLiteral(" AND ") + QStringLiteral(" (")
            + nameWithTable(combinationProduct) + QStringLiteral("=") + productId + QStringLiteral(") ")
            + QStringLiteral(" ) AS ") + alias + QStringLiteral(".list_attrs") + DQ;
    // Ids of the predefined feature values of the product. GROUP_CONCAT skips nulls, so the
    // features with a custom value, whose value key is null, don't appear here;
    // list_custom_caracts carries them.
    fields << QStringLiteral("(SELECT  GROUP_CONCAT(DISTINCT ") + nameWithTable(featureValue) + QStringLiteral(") ")
            + QStringLiteral("FROM ") + name(feature) + QStringLiteral(" ") + QStringLiteral("WHERE ")
            + QStringLiteral("(") + nameWithTable(featureProduct) + QStringLiteral(" = ") + productId
            + QStringLiteral(") ") + QStringLiteral(" ) AS ") + alias + QStringLiteral(".list_caracts") + DQ;
    // Three parallel lists joined by pipes: combination ids, a 0 for each combination, and price
    // impacts. Combinations 7 and 8 with impacts 0 and 2.5 give 7,8|0,0|0,2.5. Matching the lists
    // by position relies on the impacts not being null, since GROUP_CONCAT would skip a null one.
    fields << QStringLiteral("(SELECT  ") + QStringLiteral("CONCAT(") + QStringLiteral("GROUP_CONCAT( ")
            + combinationId + QStringLiteral(") ") + separator + QStringLiteral("GROUP_CONCAT(0) ") + separator
            + QStringLiteral("GROUP_CONCAT( ") + nameWithTable(priceImpact) + QStringLiteral(") ")
            + QStringLiteral(")") + QStringLiteral("FROM ") + name(combination) + QStringLiteral(" ")
            + QStringLiteral("WHERE ") + QStringLiteral(" (") + nameWithTable(combinationProduct) + QStringLiteral("=")
            + productId + QStringLiteral(") ") + QStringLiteral(" ) AS ") + alias + QStringLiteral(".list_info_decl")
            + DQ;
    // One entry per feature that has no predefined value: the characteristic's id, its number
    // passed through FORMAT with 3, and its text, separated by pipes, with commas between the
    // entries. The null test on the value key is what keeps the predefined ones out, so this list
    // and list_caracts don't overlap.
    fields << QStringLiteral("(SELECT  GROUP_CONCAT( ") + QStringLiteral("CONCAT(")
            + nameWithTable(caracteristic->syncId()) + QStringLiteral(" ") + separator + QStringLiteral("FORMAT(")
            + nameWithTable(featureNumber) + QStringLiteral(" ") + QStringLiteral(",3) ") + separator
            + nameWithTable(featureText) + QStringLiteral(" ") + QStringLiteral(") ") + QStringLiteral(") ")
            + QStringLiteral("FROM ") + name(feature) + QStringLiteral(" ") + QStringLiteral(",") + name(caracteristic)
            + QStringLiteral(" ") + QStringLiteral("WHERE ") + QStringLiteral("(") + nameWithTable(featureProduct)
            + QStringLiteral(" = ") + productId + QStringLiteral(") ") + QStringLiteral(" AND ") + QStringLiteral("(")
            + nameWithTable(featureCaracteristic) + QStringLiteral(" = ") + nameWithTable(caracteristic->syncId())
            + QStringLiteral(") ") + QStringLiteral(" AND ") + QStringLiteral("(") + nameWithTable(featureValue)
            + QStringLiteral(" is  NULL) ") + QStringLiteral(" ) AS ") + alias + QStringLiteral(".list_custom_caracts")
            + DQ;
    return fields;
}

// Joins the full-text match table to the search, in keyword mode only; other modes get an empty
// text and so no join. `clause` must not be empty, as it is joined with AND to the document
// conditions without a test.
QString DocumentProductRequester::buildSubRequestSql2(const DocumentDef* definition, const QString& clause, int mode)
{
    if (mode != MODE_KEYWORD_SEARCH || !definition)
        return QString();
    const TableFTS_Match* match = tableFTS_Match();
    const NetSqlTable* main = definition->mainTable();
    // The id alone is not enough: documents of different types can have the same id, so the match
    // row must also be of this definition's type.
    const QStringList conditions {
        QStringLiteral(" ( ") + nameWithTable(match->fieldIdDoc()) + QStringLiteral(" = ") + nameWithTable(main->syncId())
            + QStringLiteral(" ) "),
        QStringLiteral(" ( ") + nameWithTable(match->fieldTypeDoc()) + QStringLiteral(" = ")
            + SqlHelper::formatValue(definition->typeObject()) + QStringLiteral(" ) "),
    };
    const QString inner = QStringLiteral(" (") + conditions.join(QStringLiteral(" AND ")) + QStringLiteral(") ");
    const QString outer = QStringLiteral(" (") + QStringList { inner }.join(QStringLiteral(" OR ")) + QStringLiteral(") ");
    return QStringLiteral("\n") + QStringLiteral(" INNER JOIN ") + name(match) + QStringLiteral("  ON (")
        + QStringLiteral(" (") + QStringList { clause, outer }.join(QStringLiteral(" AND ")) + QStringLiteral(") ")
        + QStringLiteral(") ") + QStringLiteral("\n");
}

// The server dialect sorts by descending id, which puts the highest ids first; in other dialects
// the text is empty and the order is left to the caller.
QString DocumentProductRequester::buildRequestSearch_orderingBy(DocumentID::TypeDocument type)
{
    const DocumentDef* definition = documentDef(type);
    if (!definition) {
        LOG_STREAM(4) << "buildRequestSql (doc_ref==0)" << type;
        return QString();
    }
    QString text;
    if (sqlFormat() == SynchroConstant::SQL_FORMAT_SERVER)
        text = QStringLiteral("  ORDER BY ")
            + definition->mainTable()->syncId()->sqlNameWithTable(SynchroConstant::SQL_FORMAT_SERVER, synchroContext())
            + QStringLiteral(" DESC ");
    // Stored even when empty, so that reading the current request afterwards gives this result and
    // not the text of an earlier builder.
    setCurrentSqlRequest(text);
    return text;
}

// Accepts null tables, so callers can pass lookups straight in. A non-null result therefore also
// proves that both tables exist, and the builders below test nothing else before using them.
const TableRelation* DocumentProductRequester::relation(const Table* first, const Table* second) const
{
    const NetSqlDatabase* model = database() ? database()->base_modele() : nullptr;
    return model && first && second ? GenericDocumentManager::searchTableRelation(model, first, second) : nullptr;
}

// Common end of the builders below: puts the select together, makes it the current request and
// returns it. `condition` must not be empty, and `tail` is appended as it is, so it has to begin
// with its own space.
QString DocumentProductRequester::storeSubRequest(const QString& select, const Table* table,
                                                  const SqlSynchroContext* context, const QString& condition,
                                                  const QString& tail)
{
    const QStringList conditions {condition};
    const QString text = select + QStringLiteral(" FROM ") + table->sqlName(sqlFormat(), context) + QStringLiteral(" ")
        + QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND ")) + tail;
    setCurrentSqlRequest(text);
    return text;
}

// Reads the combinations of a product, with the id as first column before the record's own
// columns. `productId` is put in the text unquoted: it may be a number or a placeholder to be
// replaced later. The last argument has no effect here.
QString DocumentProductRequester::buildRequestGetDeclinaisonsProduct(const SqlSynchroContext* context,
                                                                     const QString& productId, bool ordered, int)
{
    const NetSqlTable* combination = table(TableDeclinaison::TABLE_NAME);
    const Field* toProduct = combination ? combination->foreignKeyOnTable(TableProduct::TABLE_NAME) : nullptr;
    if (!toProduct)
        return QString();
    const QString select = QStringLiteral("SELECT ") + combination->syncId()->sqlNameWithTable(sqlFormat(), context)
        + QStringLiteral(",") + RecordRequester::buildRequestSelect(combination, sqlFormat(), context);
    const QString ordering = ordered
        ? QStringLiteral(" ORDER BY ") + combination->syncId()->sqlName(sqlFormat()) + QStringLiteral(" ASC")
        : QString();
    return storeSubRequest(select, combination, context, toProduct->sqlName(sqlFormat()) + QStringLiteral("=") + productId,
                           ordering);
}

// Ids of the files linked to a combination, read from the relation table alone without joining the
// files.
QString DocumentProductRequester::buildRequestGetAttachFilesDeclinaison(const SqlSynchroContext* context,
                                                                        const QString& combinationId, bool ordered,
                                                                        int limit)
{
    const NetSqlTable* combination = table(TableDeclinaison::TABLE_NAME);
    const TableResourceFile* files = TableResourceFile::tableAttachFile(table(TableProduct::TABLE_NAME));
    const TableRelation* links = relation(combination, files);
    if (!links)
        return QString();
    const Field* toFile = links->fieldLinkTable(files);
    // Sorted by position when the relation has one, then by file id, so that files with equal
    // positions still come in a fixed order.
    QString tail;
    if (ordered) {
        tail = QStringLiteral(" ORDER BY ")
            + (links->fieldPosition() ? links->fieldPosition()->sqlName(sqlFormat()) + QStringLiteral(" ASC,") : QString())
            + toFile->sqlName(sqlFormat()) + QStringLiteral(" ASC");
    }
    // Zero or a negative limit means no limit; precompiledRequests passes -1 to get all the files.
    if (limit >= 1)
        tail += QStringLiteral(" LIMIT ") + QString::number(limit);
    return storeSubRequest(QStringLiteral("SELECT ") + toFile->sqlNameWithTable(sqlFormat(), context), links, context,
                           links->fieldLinkTable(combination)->sqlName(sqlFormat()) + QStringLiteral("=") + combinationId,
                           tail);
}

// Attribute ids of one combination, in no set order, since no ORDER BY is added.
QString DocumentProductRequester::buildRequestGetAttributesValuesDeclinaison(const SqlSynchroContext* context,
                                                                             const QString& combinationId)
{
    const NetSqlTable* combination = table(TableDeclinaison::TABLE_NAME);
    const NetSqlTable* attribute = table(TableAttribute::TABLE_NAME);
    const TableRelation* links = relation(combination, attribute);
    if (!links)
        return QString();
    return storeSubRequest(QStringLiteral("SELECT ") + links->fieldLinkTable(attribute)->sqlNameWithTable(sqlFormat(), context),
                           links, context,
                           links->fieldLinkTable(combination)->sqlName(sqlFormat()) + QStringLiteral("=") + combinationId);
}

// Whole feature rows of a product, by position when the table has one, then by id. It takes no
// context argument and uses the requester's own.
QString DocumentProductRequester::buildRequestGetCaracteristicsValuesProduct(const QString& productId)
{
    const NetSqlTable* feature = table(TableRelationProductCaracteristic::TABLE_NAME);
    const Field* toProduct = feature ? feature->foreignKeyOnTable(TableProduct::TABLE_NAME) : nullptr;
    if (!toProduct)
        return QString();
    const QString ordering = QStringLiteral(" ORDER BY ")
        + (feature->fieldPosition() ? feature->fieldPosition()->sqlName(sqlFormat()) + QStringLiteral(" ASC,") : QString())
        + feature->syncId()->sqlName(sqlFormat()) + QStringLiteral(" ASC");
    return storeSubRequest(QStringLiteral("SELECT ") + RecordRequester::buildRequestSelect(feature, sqlFormat(), synchroContext()),
                           feature, synchroContext(), toProduct->sqlName(sqlFormat()) + QStringLiteral("=") + productId,
                           ordering);
}

// Reads the rows linking a product to TableGeneratedCode, with the relation's own columns and not
// those of the linked table.
QString DocumentProductRequester::buildRequestGetDeliverWaysOfProduct(const QString& productId)
{
    const NetSqlTable* product = table(TableProduct::TABLE_NAME);
    const TableRelation* links = relation(product, table(TableGeneratedCode::TABLE_NAME));
    if (!links)
        return QString();
    return storeSubRequest(QStringLiteral("SELECT ") + RecordRequester::buildRequestSelect(links, sqlFormat(), synchroContext()),
                           links, synchroContext(),
                           links->fieldLinkTable(product)->sqlName(sqlFormat()) + QStringLiteral("=") + productId);
}

QString DocumentProductRequester::buildRequestGetProductCategoryIds(const SqlSynchroContext* context,
                                                                    const QString& productId)
{
    const NetSqlTable* product = table(TableProduct::TABLE_NAME);
    const DocumentDef* categories = documentDef(DOCUMENT_CATEGORY);
    // Without a category definition null goes to relation(), which answers null, so the use of
    // `categories` further down is not reached.
    const TableRelation* links = relation(product, categories ? categories->mainTable() : nullptr);
    if (!links)
        return QString();
    return storeSubRequest(QStringLiteral("SELECT ")
                               + links->fieldLinkTable(categories->mainTable())->sqlNameWithTable(sqlFormat(), context),
                           links, context, links->fieldLinkTable(product)->sqlName(sqlFormat()) + QStringLiteral("=") + productId);
}

QString DocumentProductRequester::buildRequestGetAttributeGroupsAssociatedWithProduct(const SqlSynchroContext* context,
                                                                                      const QString& productId)
{
    const NetSqlTable* product = table(TableProduct::TABLE_NAME);
    const NetSqlTable* group = table(TableAttributeGroup::TABLE_NAME);
    const TableRelation* links = relation(product, group);
    if (!links)
        return QString();
    // DISTINCT gives a group once even when several link rows of the product name it.
    return storeSubRequest(QStringLiteral("SELECT DISTINCT ") + links->fieldLinkTable(group)->sqlNameWithTable(sqlFormat(), context),
                           links, context, links->fieldLinkTable(product)->sqlName(sqlFormat()) + QStringLiteral("=") + productId);
}

// Selects the categories with their localized columns. There is no WHERE clause, so the categories
// come whether or not they hold products.
QString DocumentProductRequester::buildRequestGetAllNoEmptyCategories()
{
    const DocumentDef* definition = documentDef(DOCUMENT_CATEGORY);
    if (!definition) {
        LOG_STREAM(4) << "buildRequestSql (doc_ref==0)" << DOCUMENT_CATEGORY;
        return QString();
    }
    const NetSqlTable* main = definition->mainTable();
    QList<const NetSqlTable*> tables = definition->usedTables();
    QString text = QStringLiteral("SELECT  DISTINCT ") + buildRequestSelect(tables) + QStringLiteral(",")
        + buildRequestSelectTypeDoc(DOCUMENT_CATEGORY, main) + QStringLiteral(" FROM ") + name(main) + QStringLiteral(" ");
    // The main table is already in the FROM; it leaves the list only after the select was built,
    // so its columns are still read.
    tables.removeAll(main);
    for (const NetSqlTable* localized : qAsConst(tables)) {
        if (!localized->isDatasLocalizable())
            continue;
        QStringList conditions;
        // Builds the ON condition from the foreign keys of the localized table. The key to the
        // languages is limited by PATTERN_LANG, or may be null; any other key is compared with the
        // category's id. PATTERN_LANG follows the column name directly, so what stands there must
        // bring its own operator.
        for (const Field* key : localized->foreignKeys()) {
            const QString column = nameWithTable(key);
            if (key->foreignTableName().compare(TableLang::TABLE_NAME, Qt::CaseInsensitive) == 0)
                conditions << QStringLiteral("(") + column + PATTERN_LANG + QStringLiteral(" OR ") + column
                        + sqlLangIsNull(sqlFormat()) + QStringLiteral(")");
            else
                conditions << nameWithTable(main->syncId()) + QStringLiteral(" = ") + column;
        }
        // A LEFT JOIN keeps the categories that have no row in the wanted language; their
        // localized columns are then null.
        text += QStringLiteral("\n") + QStringLiteral(" LEFT JOIN  ") + name(localized) + QStringLiteral("  ON ")
            + conditions.join(QStringLiteral(" AND "));
    }
    // Without a position field in the model the categories come in no set order.
    if (const Field* position = main->getField(NetSqlTable::FIELD_INDEX_POSITION_FOR_ORDERED_ELEMENT))
        text += QStringLiteral(" ORDER BY ") + position->sqlName(sqlFormat());
    setCurrentSqlRequest(text);
    return text;
}

// Gives the product requests as pairs of name and text, with placeholders for the values known
// only at the time of use. Empty when products have no definition in the model.
QList<QPair<QString, QString>> DocumentProductRequester::precompiledRequests(const SqlSynchroContext* context)
{
    const DocumentID::TypeDocument product = MarketDatabaseModel::DOCUMENT_PRODUCT;
    const DocumentDef* definition = documentDef(product);
    if (!definition)
        return {};
    const NetSqlTable* productTable = definition->mainTable();
    const TableResourceFile* productFiles = TableResourceFile::tableAttachFile(table(TableProduct::TABLE_NAME));
    // The same placeholder serves for products and combinations: which id it stands for depends on
    // the request it is in.
    const QString id = FullTextIndexerRequester::PATTERN_IdDoc;
    QList<QPair<QString, QString>> requests;
    // Pairs a name with the text the last builder stored. It must directly follow its builder,
    // since the next one overwrites that text.
    const auto current = [this, &requests](const char* name) { requests.append({QLatin1String(name), currentSqlRequest()}); };

    buildRequestSearch_select(product, false, true, -11);
    current("SQL_PRODUCT");
    // These two are taken from the return value because their builders don't touch the current
    // request. They are used together: the first adds the relation table, the second joins it and
    // still holds the category placeholder.
    requests.append({QStringLiteral("ADDITIONAL_TABLE_CATEGORIES"), buildSqlAddTablesCategoriesFiltering(product)});
    requests.append({QStringLiteral("CLAUSE_CATEGORIES"), buildWhereClauseCategories(product, productTable)});
    buildRequestSearch_orderingBy(product);
    current("CLAUSE_ORDER_BY");
    // The two keyword variants differ only in the third argument of the select.
    buildRequestSearch_select(product, true, true, MODE_KEYWORD_SEARCH);
    current("SQL_PRODUCT_WITH_KEYWORDS_1");
    buildRequestSearch_select(product, true, false, MODE_KEYWORD_SEARCH);
    current("SQL_PRODUCT_WITH_KEYWORDS_2");
    buildRequestGetAttachFiles(context, productFiles, id, QString(), true);
    current("SQL_PRODUCT_MAIN_IMAGE");
    buildRequestGetSecurizedAttachFiles(context, productFiles, id, TableProduct::KEY_DEMAT_FILES, true);
    current("SQL_PRODUCT_SECURIZED_DEMAT_FILES");
    buildRequestGetAttachFilesGlobal(context, TableResourceFileGlobal::tableAttachGlobalFile(database()->base_modele()),
                                     TableResourceFile::PATTERN_keyResFile, true, 1);
    current("SQL_GLOBAL_FILES_MAIN_IMAGE");
    // Here the placeholder stands for a combination's id, whereas in the next request it stands
    // for the product's.
    buildRequestGetAttachFilesDeclinaison(context, id, true, -1);
    current("SQL_DECLINAISON_IMAGES");
    buildRequestGetDeclinaisonsProduct(context, id, true, -1);
    current("SQL_PRODUCT_DECLINAISONS");
    buildRequestGetAllNoEmptyCategories();
    current("buildRequestGetAllNoEmptyCategories");
    requests.append({QStringLiteral("SQL_FIELD_ID_PRODUCT"), productTable->syncId()->sqlNameWithTable(sqlFormat(), context)});
    buildRequestGetAttributesValuesDeclinaison(context, id);
    current("SQL_ATTRIB_VALUES_BY_DECLINAISON");
    // This request and the next follow the requester's own context, while the last two take the
    // one passed in.
    buildRequestGetCaracteristicsValuesProduct(id);
    current("getCaracteristicsValuesProduct");
    buildRequestGetDeliverWaysOfProduct(id);
    current("buildRequestGetDeliverWaysOfProduct");
    buildRequestGetProductCategoryIds(context, id);
    current("getProductCategoryIds");
    buildRequestGetAttributeGroupsAssociatedWithProduct(context, id);
    current("getAttributeGroupsAssociatedWithProduct");
    return requests;
}
