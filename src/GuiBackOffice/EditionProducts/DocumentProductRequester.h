#pragma once
// The SQL text of product lists and product searches, in the local dialect (the products list)
// or the server dialect (the generated server requests). Builds text only, never runs it;
// every table and column name comes from the model, so one builder serves both dialects.

#include "DocumentFilteringRequester.h"

class NetSqlTable;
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

    // Id restriction, clause of the checked categories (buildWhereClauseInCategories) and base
    // criteria; `where` unchanged when none applies or the filter is not a product filter.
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

private:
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
};
