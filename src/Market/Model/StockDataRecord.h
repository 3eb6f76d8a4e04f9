#pragma once
#include "NetSqlRecord.h"

#include <QString>

class LocalSqlDatabase;

// The stock of one product or one combination: the stock row as the shop's server knows it
// (physical, reserved, available; read only here) and the modification row that the next
// synchronisation sends (a delta of the physical stock, a request to reset the available
// stock).
//
// The quantity the merchant sees and edits is the server's physical stock plus the pending
// delta (initialStock()): a delta not synchronised yet survives reopening and saving the
// owner without touching the quantity.
class StockDataRecord
{
public:
    enum TypeStock { TYPE_STOCK_PRODUCT = 0, TYPE_STOCK_DECLINAISON = 1 };

    StockDataRecord();

    // Binds both rows to the tables of `type` in the database's model; any other type binds
    // nothing.
    void init(const LocalSqlDatabase* database, TypeStock type);
    // Loads both rows of `owner` (rows it has not got yet read as 0). True.
    bool retrieveValues(const NetSqlId& owner);

    int valueServerStockPhysical() const;
    int valueServerStockAvailable() const;
    int valueServerStockReserved() const;
    // The pending change of the physical stock (0 when none).
    int valueDeltaStock() const;
    bool flagResetAvailableStock() const;
    void setFlagResetAvailableStock(bool reset);
    // The quantity to show when editing: the server's physical stock plus the pending delta,
    // as loaded by retrieveValues().
    int initialStock() const;

    // The merchant wants `newPhysicalStock`: the pending delta becomes its difference with
    // the server's physical stock (so the loaded quantity keeps the loaded delta). Nothing is
    // written until saveAndMarkAsUpdated(). True.
    bool computeDeltaStock(int newPhysicalStock);

    // Writes the modification row of `owner`, recording it for the next synchronisation.
    // The server's stock row is never written here: recording it as a local change would
    // send its stale quantities back to the server. False when the write fails.
    bool saveAndMarkAsUpdated(const NetSqlId& owner);

    // The bound rows (for reading).
    const NetSqlRecord& stockRecord() const { return mStock; }
    const NetSqlRecord& modificationRecord() const { return mModification; }

private:
    NetSqlRecord mStock;
    NetSqlRecord mModification;
    const LocalSqlDatabase* mDatabase = nullptr;
    int mInitialStock = 0;
    TypeStock mTypeStock = TYPE_STOCK_PRODUCT;
    QString mStockOwnerKey;
    QString mModificationOwnerKey;
};
