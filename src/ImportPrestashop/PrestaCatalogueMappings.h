#pragma once
// The mappings of the catalogue structure: attribute groups, attributes, characteristics
// (PrestaShop "feature") and their values.
#include "MappingTableShopMysql.h"

class MappingTableAttributeGroup : public MappingTableShopMysql
{
public:
    MappingTableAttributeGroup();
    bool postTraitment(PrestaImporter* importer, const QJsonObject& row, NetSqlRecord& record) const override;
};

class MappingTableAttribute : public MappingTableShopMysql
{
public:
    MappingTableAttribute();
};

class MappingTableCaracteristic : public MappingTableShopMysql
{
public:
    MappingTableCaracteristic();
    bool postTraitment(PrestaImporter* importer, const QJsonObject& row, NetSqlRecord& record) const override;
};

// Reads the products' characteristic links ("feature_product") ahead of the values.
class MappingTableCaracteristicValue : public MappingTableShopMysql
{
public:
    MappingTableCaracteristicValue();
    bool preTraitment(PrestaImporter* importer, const ServerSettings& server, const PrestaInstallInfo& install) override;
};

// Categories: reads the whole tree first (top and home categories, the inactive ones, the
// products' category links); parents are set once every category is imported
// (PrestaImporter::importCategories).
class ImportCategory : public MappingTableShopMysql
{
public:
    ImportCategory();
    bool preTraitment(PrestaImporter* importer, const ServerSettings& server, const PrestaInstallInfo& install) override;
};

// A category's name and meta texts per language. PrestaShop's HTML description has no place in
// the project: a category there is its name and meta texts only.
class ImportCategoryLang : public MappingTableShopMysql
{
public:
    ImportCategoryLang();
    // Names the inactive categories for the report.
    bool postTraitment(PrestaImporter* importer, const QJsonObject& row, NetSqlRecord& record) const override;
};
