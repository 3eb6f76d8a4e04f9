/*
 * Tracks one owner's stock as a server row that is only read, a sum of stored changes and one
 * change in progress. init() must bind the tables before retrieveValues() loads the figures and
 * fixes the quantity shown. computeDeltaStock() then turns an entered quantity into a difference
 * from it, and saveAndMarkAsUpdated() writes that difference as a new row. After a save the totals
 * in memory move by the same amount, so editing can go on without reloading.
 */
#include "StockDataRecord.h"

#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "NetSqlDatabase.h"
#include "SqliteQueryMultiThread.h"
#include "TableCommonStock.h"
#include "TableDeclinaisonStock.h"
#include "TableModificationCommonStock.h"
#include "TableModificationDeclinaisonStock.h"
#include "TableModificationProductStock.h"
#include "TableProductStock.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

int intOf(const NetSqlRecord& record, const QString& field)
{
    return record.value(field, 0).toInt();
}

// The owner key column of a stock table: its only foreign key.
QString ownerKeyName(const NetSqlTable* table)
{
    const QList<Field*> keys = table ? table->foreignKeys() : QList<Field*>();
    return keys.isEmpty() ? QString() : keys.first()->name();
}

} // namespace

StockDataRecord::StockDataRecord() = default;

void StockDataRecord::init(const LocalSqlDatabase* database, TypeStock type)
{
    // Kept as a bare pointer for later queries and change rows, so the database must outlive this
    // object.
    mDatabase = database;
    mTypeStock = type;
    mStock.init(database);
    mModification.init(database);
    QString stockTable;
    QString modificationTable;
    if (type == TYPE_STOCK_PRODUCT) {
        stockTable = TableProductStock::TABLE_NAME;
        modificationTable = TableModificationProductStock::TABLE_NAME;
    } else if (type == TYPE_STOCK_DECLINAISON) {
        stockTable = TableDeclinaisonStock::TABLE_NAME;
        modificationTable = TableModificationDeclinaisonStock::TABLE_NAME;
    } else {
        return;
    }
    const NetSqlDatabase* model = database ? database->base_modele() : nullptr;
    if (!model)
        return;
    const NetSqlTable* stock = model->getNsTable(stockTable);
    const NetSqlTable* modification = model->getNsTable(modificationTable);
    mStock.setTable(stock);
    mModification.setTable(modification);
    mStockOwnerKey = ownerKeyName(stock);
    mModificationOwnerKey = ownerKeyName(modification);
}

bool StockDataRecord::retrieveValues(const NetSqlId& owner)
{
    if (mStock.isValid())
        mStock.loadByForeignKey(owner, -1, true);
    // Cleared first so that an owner with a negative id, or a failed query, does not inherit the
    // previous owner's totals.
    mStoredDelta = 0;
    mStoredReset = false;
    const NetSqlTable* changes = mModification.table();
    QSqlQuery query;
    if (changes && owner.sqlId() >= 0 && SqliteQueryMultiThread::initQuery(query, mDatabase)) {
        // SUM and MAX over no rows give one row of NULLs, which COALESCE turns into 0. MAX of the
        // flag is non-zero as soon as one change asks for a reset.
        const QString sql = QStringLiteral("SELECT COALESCE(SUM(%1), 0), COALESCE(MAX(%2), 0) FROM %3 WHERE %4 = ?")
                                .arg(changes->getField(TableModificationCommonStock::F_VAL_STOCK_PHYSICAL)->sqlName(),
                                     changes->getField(TableModificationCommonStock::F_FLAG_RESET_AVAILABLE_STOCK)->sqlName(),
                                     changes->sqlName(), changes->getField(mModificationOwnerKey)->sqlName());
        query.prepare(sql);
        query.addBindValue(owner.sqlId());
        if (query.exec() && query.next()) {
            mStoredDelta = query.value(0).toInt();
            mStoredReset = query.value(1).toInt() != 0;
        } else {
            LOG_STREAM(2) << "stock changes of " << owner.toString() << " not read: " << query.lastError().text();
        }
    }
    startNewChange();
    // A server stock of 10 with stored changes of -3 and +1 shows 8.
    mInitialStock = valueServerStockPhysical() + mStoredDelta;
    return true;
}

void StockDataRecord::startNewChange()
{
    const NetSqlTable* changes = mModification.table();
    // A new record replaces the saved one, so the next save adds a row instead of editing the
    // last.
    mModification = NetSqlRecord(changes, mDatabase);
}

int StockDataRecord::valueServerStockPhysical() const
{
    return intOf(mStock, TableCommonStock::F_VAL_STOCK_PHYSICAL);
}

int StockDataRecord::valueServerStockAvailable() const
{
    return intOf(mStock, TableCommonStock::F_VAL_STOCK_AVAILABLE);
}

int StockDataRecord::valueServerStockReserved() const
{
    return intOf(mStock, TableCommonStock::F_VAL_STOCK_RESERVED);
}

int StockDataRecord::changeBeingMade() const
{
    return intOf(mModification, TableModificationCommonStock::F_VAL_STOCK_PHYSICAL);
}

int StockDataRecord::valueDeltaStock() const
{
    return mStoredDelta + changeBeingMade();
}

bool StockDataRecord::flagResetAvailableStock() const
{
    return mStoredReset
        || NetSqlRecord::readBoolFromVariant(mModification.value(TableModificationCommonStock::F_FLAG_RESET_AVAILABLE_STOCK),
                                             false);
}

void StockDataRecord::setFlagResetAvailableStock(bool reset)
{
    // Passing false withdraws only the request in progress; a stored reset keeps
    // flagResetAvailableStock() true.
    mModification.setValue(TableModificationCommonStock::F_FLAG_RESET_AVAILABLE_STOCK, reset);
}

int StockDataRecord::initialStock() const
{
    return mInitialStock;
}

bool StockDataRecord::computeDeltaStock(int newPhysicalStock)
{
    // Measured from the quantity shown, so a second call replaces the first: with 8 shown, asking
    // for 12 and then 9 leaves a change of 1.
    mModification.setValue(TableModificationCommonStock::F_VAL_STOCK_PHYSICAL, newPhysicalStock - mInitialStock);
    return true;
}

bool StockDataRecord::saveAndMarkAsUpdated(const NetSqlId& owner)
{
    if (!mModification.isValid())
        return true;
    const int change = changeBeingMade();
    const bool reset = NetSqlRecord::readBoolFromVariant(
        mModification.value(TableModificationCommonStock::F_FLAG_RESET_AVAILABLE_STOCK), false);
    // A reset alone is worth a row, with a change of 0.
    if (change == 0 && !reset)
        return true;
    mModification.setValue(mModificationOwnerKey, owner.sqlId());
    mModification.setValue(TableModificationCommonStock::F_VAL_STOCK_PHYSICAL, change);
    mModification.setValue(TableModificationCommonStock::F_FLAG_RESET_AVAILABLE_STOCK, reset);
    if (!mModification.saveAndMarkAsUpdated()) {
        LOG_STREAM(2) << "stock modification of " << owner.toString() << " not saved";
        return false;
    }
    // Moving the change into the stored totals keeps valueDeltaStock() the same, and the empty
    // change started below stops a second save from writing it again. A failed write returns
    // before this, leaving the change pending.
    mStoredDelta += change;
    mStoredReset = mStoredReset || reset;
    mInitialStock += change;
    startNewChange();
    return true;
}

// `owner` is pasted into the SQL, not bound, so it must be an expression such as a column name.
// Any type but the product one reads the combination tables.
QString StockDataRecord::sqlShownPhysicalStock(TypeStock type, const QString& owner)
{
    const bool product = type == TYPE_STOCK_PRODUCT;
    const QString& stock = product ? TableProductStock::TABLE_NAME : TableDeclinaisonStock::TABLE_NAME;
    const QString& changes = product ? TableModificationProductStock::TABLE_NAME : TableModificationDeclinaisonStock::TABLE_NAME;
    const QString key = product ? QStringLiteral("sqlid_fk_product_id") : QStringLiteral("sqlid_fk_combination_id");
    // Each ifnull is needed because a missing row or an empty sum is NULL, and NULL plus a number
    // is NULL.
    return QStringLiteral("(ifnull((select %1.int_stock_physical from %1 where %1.%3 = %4 order by %1.sqlid_reserved_id limit 1), 0)"
                          " + ifnull((select sum(%2.int_stock_physical) from %2 where %2.%3 = %4), 0))")
        .arg(stock, changes, key, owner);
}
