#include "StockDataRecord.h"

#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "NetSqlDatabase.h"
#include "TableCommonStock.h"
#include "TableDeclinaisonStock.h"
#include "TableModificationCommonStock.h"
#include "TableModificationDeclinaisonStock.h"
#include "TableModificationProductStock.h"
#include "TableProductStock.h"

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
    if (mModification.isValid())
        mModification.loadByForeignKey(owner, -1, true);
    mInitialStock = valueServerStockPhysical() + valueDeltaStock();
    return true;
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

int StockDataRecord::valueDeltaStock() const
{
    return intOf(mModification, TableModificationCommonStock::F_VAL_STOCK_PHYSICAL);
}

bool StockDataRecord::flagResetAvailableStock() const
{
    return NetSqlRecord::readBoolFromVariant(mModification.value(TableModificationCommonStock::F_FLAG_RESET_AVAILABLE_STOCK),
                                             false);
}

void StockDataRecord::setFlagResetAvailableStock(bool reset)
{
    mModification.setValue(TableModificationCommonStock::F_FLAG_RESET_AVAILABLE_STOCK, reset);
}

int StockDataRecord::initialStock() const
{
    return mInitialStock;
}

bool StockDataRecord::computeDeltaStock(int newPhysicalStock)
{
    mModification.setValue(TableModificationCommonStock::F_VAL_STOCK_PHYSICAL,
                           newPhysicalStock - valueServerStockPhysical());
    return true;
}

bool StockDataRecord::saveAndMarkAsUpdated(const NetSqlId& owner)
{
    if (!mModification.isValid())
        return true;
    mModification.setValue(mModificationOwnerKey, owner.sqlId());
    if (!mModification.saveAndMarkAsUpdated()) {
        LOG_STREAM(2) << "stock modification of " << owner.toString() << " not saved";
        return false;
    }
    return true;
}
