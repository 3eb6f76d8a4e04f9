#pragma once
// Texts of the demo shops: the title and description of each known demo project, and the demo
// account holder and address used in demo payment settings.

#include <QCoreApplication>
#include <QString>

class DemoDatas
{
    Q_DECLARE_TR_FUNCTIONS(DemoDatas)
public:
    enum TypeLabelDemo { LABEL_TITLE = 0, LABEL_DESCRIPTION = 1 };

    // The texts of the demo whose key ends the folder name; the key itself for an unknown demo.
    static QString labelDemoShop(const QString& key, TypeLabelDemo type);
    static QString fullName();
    static QString address1();
    // Whether `text` is one of the made-up details above, blanks and case aside: a payment
    // method holding them is not configured.
    static bool isPlaceholder(const QString& text);

    static const char* const KEY_NUMERIC_PRODUCTS; // "demo_numeric_products"
    static const char* const KEY_SHOP_FASHION;     // "DEMO_SHOP_FASHION"
};
