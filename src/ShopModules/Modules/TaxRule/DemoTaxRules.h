#pragma once
#include <QCoreApplication>

class LocalSqlDatabase;

// The tax rule of the demo shops, a European Union shop's usual VAT: private customers pay the
// standard rate of the member state they are delivered to, nothing outside the Union (export);
// professionals pay the shop's own standard rate at home and nothing elsewhere (reverse charge
// inside the Union, export outside).
class DemoTaxRules
{
    Q_DECLARE_TR_FUNCTIONS(DemoTaxRules)
public:
    // Stores that rule and makes it the shop's default tax rule, in one transaction. Does
    // nothing (true) when the shop already has tax rules; false, nothing written, on failure.
    static bool create(const LocalSqlDatabase* db, long long idLang);
    static QString ruleName();
};
