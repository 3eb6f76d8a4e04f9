#pragma once
#include "NetSqlRecord.h"

#include <QString>

class LocalSqlDatabase;

// The stock of one product or one combination: the stock row as the shop's server knows it
// (physical, reserved, available; read only here) and the stock changes that wait to be applied
// by the shop (rows of the modification table: a delta of the physical stock, a request to reset
// the available stock).
//
// A change is a row of its own, written once and never edited: the synchronisation sends it, the
// shop's stock push applies it once and removes it, and the project's copy goes with it (the
// push's acknowledgement, and the removal the next receive brings). Editing a row already sent
// would mix what the shop applied with what it has not, so a new quantity is always written as a
// new row holding the difference with the quantity the merchant was shown.
//
// The quantity the merchant sees and edits is the server's physical stock plus the changes not
// yet applied (initialStock()): changes not synchronised yet survive reopening and saving the
// owner without touching the quantity.
class StockDataRecord
{
public:
    enum TypeStock { TYPE_STOCK_PRODUCT = 0, TYPE_STOCK_DECLINAISON = 1 };

    StockDataRecord();

    // Binds both rows to the tables of `type` in the database's model; any other type binds
    // nothing.
    void init(const LocalSqlDatabase* database, TypeStock type);
    // Loads the stock row of `owner` and the sum of its pending changes (what it has not got yet
    // reads as 0), and starts a new change. True.
    bool retrieveValues(const NetSqlId& owner);

    int valueServerStockPhysical() const;
    int valueServerStockAvailable() const;
    int valueServerStockReserved() const;
    // The change of the physical stock not yet applied by the shop: the stored changes plus the
    // one being made (0 when none).
    int valueDeltaStock() const;
    // A reset of the available stock stored or being asked for.
    bool flagResetAvailableStock() const;
    void setFlagResetAvailableStock(bool reset);
    // The quantity to show when editing: the server's physical stock plus the stored changes,
    // as loaded by retrieveValues() (and raised by each save).
    int initialStock() const;

    // The merchant wants `newPhysicalStock`: the change being made becomes its difference with
    // the quantity shown. Nothing is written until saveAndMarkAsUpdated(). True.
    bool computeDeltaStock(int newPhysicalStock);

    // Writes the change being made for `owner` as a new modification row, recorded for the next
    // synchronisation; nothing when there is no change. The server's stock row is never written
    // here: recording it as a local change would send its stale quantities back to the server.
    // False when the write fails.
    bool saveAndMarkAsUpdated(const NetSqlId& owner);

    // The bound rows (for reading): the server's stock row and the change being made.
    const NetSqlRecord& stockRecord() const { return mStock; }
    const NetSqlRecord& modificationRecord() const { return mModification; }

    // SQL (local dialect) of the physical stock shown for the owner whose id is the SQL
    // expression `owner`: the stock row's quantity plus the pending changes, 0 for none.
    static QString sqlShownPhysicalStock(TypeStock type, const QString& owner);

private:
    int changeBeingMade() const;
    // A new change row bound to the modification table.
    void startNewChange();

    NetSqlRecord mStock;
    NetSqlRecord mModification;
    const LocalSqlDatabase* mDatabase = nullptr;
    int mInitialStock = 0;
    // Sum of the stored changes, and whether one of them resets the available stock.
    int mStoredDelta = 0;
    bool mStoredReset = false;
    TypeStock mTypeStock = TYPE_STOCK_PRODUCT;
    QString mStockOwnerKey;
    QString mModificationOwnerKey;
};
