#pragma once
#include "ModuleShop.h"

#include <QList>

class Document;
class LocalSqlDatabase;

// Base of the payment modules: type 1, and a display name per language on every payment row.
// A payment row is a module row of type 1.
class ModulePayment : public ModuleShop
{
public:
    int typeModule() const override { return TYPE_MODULE_PAYMENT; }
    bool hasLocalizedName() const override { return true; }

    // Module ids of the two demo payments.
    static const QString ID_MODULE_CHECK; // "check"
    static const QString ID_MODULE_WIRE;  // "wire"

    // Appends the payment rows of the database; false when they cannot be read.
    static bool retrievePaymentSystems(const LocalSqlDatabase* db, QList<Document>& result);
    // Trashes every payment row, then creates the demo cheque row and the demo bank-transfer
    // row in the current edition language. False when a demo row cannot be written.
    static bool createDemoPayments(const LocalSqlDatabase* db);

private:
    static bool createDemoPaymentRow(const LocalSqlDatabase* db, const QString& idModule, long long idLang);
};
