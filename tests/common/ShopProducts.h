#pragma once
// Products made in the open project (ShopDb.h), in its editing language.
#include "ShopDb.h"

#include "DocumentProduct.h"
#include "FormProduct.h"

#include <QMap>
#include <QStringList>

// New standard products named `names`, each at `price`; their ids by name. Stops at the first
// that can't be saved, so fewer ids than names tell a failure.
inline QMap<QString, long long> addStandardProducts(const QStringList& names, double price)
{
    QMap<QString, long long> ids;
    for (const QString& name : names) {
        DocumentProduct product(db(), lang());
        product.setValue(FormProduct::F_TYPE_PRODUCT, FormProduct::TYPE_PRODUCT_STANDARD);
        product.setValue(FormProduct::F_LOC_NAME, name);
        product.setValue(FormProduct::F_PRICE, price);
        if (!product.saveAndMarkAsUpdated())
            break;
        ids.insert(name, product.sqlId());
    }
    return ids;
}
