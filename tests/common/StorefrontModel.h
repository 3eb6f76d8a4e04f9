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
        auto* product = new NetSqlTable("product", this);
        new Field(product, "product_offline", FieldTypeDef::TypeBool);
        new Field(product, "price", FieldTypeDef::TypeDouble);
        auto* localized = new NetSqlTableLocalized("product", this);
        new Field(localized, "loc_name", FieldTypeDef::TypeVarchar, 128);
    }
};
