#pragma once
#include "ModuleShop.h"

// Base of the delivery modules; each record of a delivery module is one delivery way, named
// by the merchant in each shop language.
class ModuleDelivery : public ModuleShop
{
public:
    int typeModule() const override { return TYPE_MODULE_DELIVERY; }
    bool hasLocalizedName() const override { return true; }
    // Any number of delivery ways.
    bool isUnique() const override { return false; }

    // Appends the delivery ways of the database, localized fields in `idLang`; false (the
    // list unchanged) when they cannot be read.
    static bool getAllTransporters(const LocalSqlDatabase* db, QList<Document>& ways, long long idLang);
};
