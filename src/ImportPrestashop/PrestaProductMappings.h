#pragma once
// The mappings of products, their texts and their combinations.
#include "MappingTableShopMysql.h"

class ImportProducts : public MappingTableShopMysql
{
public:
    ImportProducts();
    // The default category, through the category log (PrestaShop's top and home: the root);
    // offline when inactive; stock managed when the shop manages stock.
    bool postTraitment(PrestaImporter* importer, const QJsonObject& row, NetSqlRecord& record) const override;
};

// Texts of the products; keyed by product and language, so that of a text given for several
// shops the first is kept and the others are counted as skipped.
class ImportProductsLang : public MappingTableShopMysql
{
public:
    ImportProductsLang();
    // Summary and description as plain text.
    bool postTraitment(PrestaImporter* importer, const QJsonObject& row, NetSqlRecord& record) const override;
};

class ImportDeclinaisons : public MappingTableShopMysql
{
public:
    ImportDeclinaisons();
    // Reads the combinations' attributes, the attributes' groups and the combinations' images.
    bool preTraitment(PrestaImporter* importer, const ServerSettings& server, const PrestaInstallInfo& install) override;
    // Price and weight impacts, default flag; adds the product's attribute groups.
    bool postTraitment(PrestaImporter* importer, const QJsonObject& row, NetSqlRecord& record) const override;
};
