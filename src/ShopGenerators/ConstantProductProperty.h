#pragma once
#include "BaseShopPhpDefinition.h"

// The class ConstantProductProperty: the field names of the product-property tables
// (characteristics, their values, a product's own values) and "PRODUCTS_PER_PAGE", the page
// size of the server's product lists, written from a map (constants in key order).
class ConstantProductProperty : public BaseShopPhpDefinition
{
public:
    static const int PRODUCTS_PER_PAGE = 20;

    ConstantProductProperty();
    ~ConstantProductProperty() override;

    QByteArray toFileData() const override;
    QString classPhpName() const override { return QStringLiteral("ConstantProductProperty"); }

    static QMap<QString, QVariant> constants();
};
