#pragma once
// The tables the storefront reads, declared as the shop model declares them: the server schema
// of a small shop for the framework's server half.
#include "NetSqlDatabase.h"
#include "NetSqlTable.h"
#include "NetSqlTableLocalized.h"

class StorefrontModel : public NetSqlDatabase
{
public:
    StorefrontModel()
    {
        auto* parameters = new NetSqlTable("global_shop_params", this);
        new Field(parameters, "currency", FieldTypeDef::TypeVarchar, 3);
        // The generated-code rows: the global settings' file and the tax rules are found by them.
        auto* generated = new NetSqlTable("system_gencode", this);
        new Field(generated, "keyfile", FieldTypeDef::TypeVarchar, 255);
        new Field(generated, "unid_gencode", FieldTypeDef::TypeVarchar, 64);
        auto* product = new NetSqlTable("product", this);
        new Field(product, "product_offline", FieldTypeDef::TypeBool);
        new Field(product, "price", FieldTypeDef::TypeDouble);
        product->addFieldForeignKeyOnTable("system_gencode", ForeignKey::ON_DELETE(ForeignKey::SET_NULL));
        auto* localized = new NetSqlTableLocalized("product", this);
        new Field(localized, "loc_name", FieldTypeDef::TypeVarchar, 128);
    }
};
