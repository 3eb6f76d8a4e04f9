#pragma once
// The SQL text of product lists and product searches, in the local dialect (the products list)
// or the server dialect (the generated server requests). Builds text only, never runs it;
// every table and column name comes from the model, so one builder serves both dialects.

#include "DocumentFilteringRequester.h"

class NetSqlTable;

class DocumentProductRequester : public DocumentFilteringRequester
{
    Q_OBJECT
public:
    // Stands for the list of category ids in a category clause.
    static const QString PATTERN_WHERE_IN_CATEGORIES;

    // The database and the synchronisation context come later, through initRequest().
    DocumentProductRequester(SynchroConstant::SqlFormat format, QObject* parent = nullptr);
    ~DocumentProductRequester() override;

    // The category relation table when the filter checks categories; otherwise unchanged.
    void computeAdvancedSearchAdditionnalTableFiltering(AdvancedSearchProperties* properties,
                                                        DocumentID::TypeDocument type, QString& tables) override;
    // Id restriction, category clause and base criteria; `where` unchanged when none applies
    // or the filter is not a product filter.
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
    // The ordering of a search: by id descending in the server dialect, empty in the local one.
    // Also stored as the current request.
    QString buildRequestSearch_orderingBy(DocumentID::TypeDocument type);

private:
    const NetSqlTable* table(const QString& name) const;
    QString name(const Table* table) const;
    QString nameWithTable(const Field* field) const;
};
