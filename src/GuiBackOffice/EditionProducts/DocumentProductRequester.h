#pragma once
// The SQL text of product lists and product searches, in the local dialect (the products list)
// or the server dialect (the generated server requests). Builds text only, never runs it;
// every table and column name comes from the model, so one builder serves both dialects.

#include "DocumentFilteringRequester.h"

class NetSqlTable;
class SqlSynchroContext;
class TableRelation;

class DocumentProductRequester : public DocumentFilteringRequester
{
    Q_OBJECT
public:
    // Stands for the list of category ids in a category clause.
    static const QString PATTERN_WHERE_IN_CATEGORIES;

    // The database and the synchronisation context come later, through initRequest().
    DocumentProductRequester(SynchroConstant::SqlFormat format, QObject* parent = nullptr);
    ~DocumentProductRequester() override;

    // Id restriction, clause of the checked categories and their sub-categories
    // (buildWhereClauseInCategories) and base criteria (creation date, price); `where`
    // unchanged when none applies or the filter is not a product filter.
    void computeAdvancedSearchWhere(AdvancedSearchProperties* properties, const DocumentDef* definition,
                                    QList<long long> ids, QString& where) override;
    // Aliases "<product>.list_attrs", ".list_caracts", ".list_info_decl", ".list_custom_caracts".
    QStringList customSelectFields(DocumentID::TypeDocument type) override;
    // The match-table join of a keyword search (mode 3); empty for any other mode.
    QString buildSubRequestSql2(const DocumentDef* definition, const QString& clause, int mode) override;

    // " <relation> , ": the category relation table of `type`, for a FROM clause.
    QString buildSqlAddTablesCategoriesFiltering(DocumentID::TypeDocument type) const;
    // The category clause of `table`'s rows, with PATTERN_WHERE_IN_CATEGORIES for the ids.
    QString buildWhereClauseCategories(DocumentID::TypeDocument type, const NetSqlTable* table) const;
    // The rows of `table` in one of the categories PATTERN_WHERE_IN_CATEGORIES: linked to it
    // or having it as default category (data without links, imported or older, is found too).
    // A sub-request, so no table is added to the FROM clause and rows never repeat.
    QString buildWhereClauseInCategories(DocumentID::TypeDocument type, const NetSqlTable* table) const;
    // The ordering of a search: by id descending in the server dialect, empty in the local one.
    // Also stored as the current request.
    QString buildRequestSearch_orderingBy(DocumentID::TypeDocument type);

    // What belongs to one product or combination, read by the server-side shop. Each id
    // expression is pasted after "=" as it stands (an id or a placeholder the server fills).
    // Each text is also stored as the current request. `context` names the tables (the
    // requester's own context for the builders without one).
    // The combinations of a product, by id ascending when `ordered` (the int is unused).
    QString buildRequestGetDeclinaisonsProduct(const SqlSynchroContext* context, const QString& productId,
                                               bool ordered, int limit);
    // The file ids of a combination, by position then file id when `ordered`; LIMIT when limit >= 1.
    QString buildRequestGetAttachFilesDeclinaison(const SqlSynchroContext* context, const QString& combinationId,
                                                  bool ordered, int limit);
    // The attribute ids of a combination.
    QString buildRequestGetAttributesValuesDeclinaison(const SqlSynchroContext* context, const QString& combinationId);
    // The characteristic rows of a product, by position then id.
    QString buildRequestGetCaracteristicsValuesProduct(const QString& productId);
    // The links of a product to its delivery ways (module records).
    QString buildRequestGetDeliverWaysOfProduct(const QString& productId);
    // The category ids of a product.
    QString buildRequestGetProductCategoryIds(const SqlSynchroContext* context, const QString& productId);
    // The distinct attribute group ids of a product.
    QString buildRequestGetAttributeGroupsAssociatedWithProduct(const SqlSynchroContext* context,
                                                                const QString& productId);
    // Every category with its row in the language PATTERN_LANG (or without language), by
    // position; empty (current request unchanged) when the model has no category document.
    QString buildRequestGetAllNoEmptyCategories();

    // The product requests of the server-side shop, by constant name in their fixed order:
    // the product list and search, the category filter, the files, combinations,
    // characteristics, delivery ways and categories of one product, with
    // FullTextIndexerRequester::PATTERN_IdDoc for its id. Written in the requester's dialect
    // with `context`; the requester's database must be set.
    QList<QPair<QString, QString>> precompiledRequests(const SqlSynchroContext* context);

    // The categories followed by their sub-categories at any depth (local dialect with a
    // database; the categories alone otherwise).
    QList<long long> withSubCategories(const QList<long long>& categories) const;

private:
    // "SELECT <select> FROM <table> WHERE <condition><tail>", stored as the current request.
    QString storeSubRequest(const QString& select, const Table* table, const SqlSynchroContext* context,
                            const QString& condition, const QString& tail = QString());
    const TableRelation* relation(const Table* first, const Table* second) const;
    // The relation between categories and documents of a type, with its two link fields;
    // all null when the model has none.
    struct CategoryLinks
    {
        const TableRelation* relation = nullptr;
        const NetSqlTable* categoryTable = nullptr;
        const Field* document = nullptr;
        const Field* category = nullptr;
    };
    CategoryLinks categoryLinks(DocumentID::TypeDocument type) const;
    const NetSqlTable* table(const QString& name) const;
    QString name(const Table* table) const;
    QString nameWithTable(const Field* field) const;
    QStringList buildCustomSelectFields(DocumentID::TypeDocument type) const;
};
