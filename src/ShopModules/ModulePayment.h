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
    // On a project without any payment row, creates the demo cheque row and the demo
    // bank-transfer row (marked as to be filled in) in the current edition language, both or
    // neither; a project that has payment rows keeps them and gets no demo row. False, logged,
    // when the rows cannot be read or the demo rows cannot be written.
    static bool createDemoPayments(const LocalSqlDatabase* db);
};
