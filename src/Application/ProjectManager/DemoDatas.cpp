/*
 * Supplies translated texts for known demo projects and recognises the made-up payment details.
 * isPlaceholder() compares with what fullName() and address1() return, so it follows a change made
 * there.
 */
#include "DemoDatas.h"

const char* const DemoDatas::KEY_NUMERIC_PRODUCTS = "demo_numeric_products";
const char* const DemoDatas::KEY_SHOP_FASHION = "DEMO_SHOP_FASHION";

QString DemoDatas::labelDemoShop(const QString& key, TypeLabelDemo type)
{
    // Only the end of the key counts, and its case matters: "shops/DEMO_SHOP_FASHION" matches,
    // "demo_shop_fashion" doesn't.
    if (key.endsWith(QLatin1String(KEY_NUMERIC_PRODUCTS))) {
        if (type == LABEL_TITLE)
            return tr("demo_numeric_products");
        if (type == LABEL_DESCRIPTION)
            return tr("demo_numeric_products description");
    }
    if (key.endsWith(QLatin1String(KEY_SHOP_FASHION))) {
        if (type == LABEL_TITLE)
            return tr("DEMO_SHOP_FASHION");
        if (type == LABEL_DESCRIPTION)
            return tr("DEMO_SHOP_FASHION description");
    }
    return key;
}

QString DemoDatas::fullName()
{
    return QStringLiteral("John doe");
}

QString DemoDatas::address1()
{
    return QStringLiteral("65 rue la paix\n75000 Paris");
}

bool DemoDatas::isPlaceholder(const QString& text)
{
    // simplified() turns each run of whitespace into one blank, so the address typed on one line
    // equals the two-line text.
    const QString simplified = text.simplified();
    for (const QString& placeholder : {fullName(), address1()}) {
        if (simplified.compare(placeholder.simplified(), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
