/*
 * Gives a synchronised table its framework columns and tags each one with a role. The constructor
 * creates the fixed set, while the import and position columns appear only when a table's
 * definition asks for them through the two add methods. Both of those can be called again without
 * doubling a column. The fixed columns and the position column are kept as member pointers for the
 * accessors, and freeSqlChildren() clears them. The column names live in one set of constants,
 * which staticPhpDefinition() also exports.
 */
#include "NetSqlTable.h"

#include <QCoreApplication>

const QString NetSqlTable::ID_MAIN_NAME = QStringLiteral("reserved_id");
const QString NetSqlTable::FIELD_UNID_CREATION = QStringLiteral("reserved_unid");
const QString NetSqlTable::FIELD_SYNC_ID = QStringLiteral("reserved_sync_id");
const QString NetSqlTable::FIELD_VERSION_RECORD_SERVER = QStringLiteral("reserved_version_server");
const QString NetSqlTable::RESERVED_TIME_CREATION = QStringLiteral("reserved_time_creation");
const QString NetSqlTable::RESERVED_TIME_MODIFICATION = QStringLiteral("reserved_time_modification");
const QString NetSqlTable::FIELD_IMPORT_EXTERN_ID = QStringLiteral("import_extern_id");
const QString NetSqlTable::FIELD_IMPORT_MODIFIED = QStringLiteral("import_modified");
const QString NetSqlTable::FIELD_INDEX_POSITION_FOR_ORDERED_ELEMENT = QStringLiteral("reserved_position");

NetSqlTable::NetSqlTable(const QString& name, Database* database) : Table(name, database)
{
    // The row id comes first: requests read column 0 of "SELECT *" as the row's id.
    mFieldId = new Field(this, ID_MAIN_NAME, FieldTypeDef::TypeId);
    // The base constructor runs before a derived table's own, so these columns come ahead of those
    // that a derived table adds.
    mFieldUnid = new Field(this, FIELD_UNID_CREATION, FieldTypeDef::TypeVarchar, 64);
    mFieldSyncId = new Field(this, FIELD_SYNC_ID, FieldTypeDef::TypeInt);
    mFieldVersionServer = new Field(this, FIELD_VERSION_RECORD_SERVER, FieldTypeDef::TypeInt);
    mFieldTimeCreation = new Field(this, RESERVED_TIME_CREATION, FieldTypeDef::TypeDateTime);
    mFieldTimeModification = new Field(this, RESERVED_TIME_MODIFICATION, FieldTypeDef::TypeDateTime);
    mFieldId->setRole(FieldRole::RowId);
    mFieldUnid->setRole(FieldRole::Unid);
    mFieldSyncId->setRole(FieldRole::ServerId);
    mFieldVersionServer->setRole(FieldRole::ServerVersion);
    mFieldTimeCreation->setRole(FieldRole::TimeCreation);
    mFieldTimeModification->setRole(FieldRole::TimeModification);
}

QString NetSqlTable::labelField(const QString& fieldName) const
{
    // Three columns have a translated label. Other names, the unid and the server id among them,
    // come back unchanged and untranslated.
    if (fieldName == ID_MAIN_NAME)
        return QCoreApplication::translate("NetSqlTable", "Id");
    if (fieldName == RESERVED_TIME_CREATION)
        return QCoreApplication::translate("NetSqlTable", "Creation date");
    if (fieldName == RESERVED_TIME_MODIFICATION)
        return QCoreApplication::translate("NetSqlTable", "Modification date");
    return fieldName;
}

bool NetSqlTable::isFTS_indexable() const
{
    // One indexed field is enough, and a table without fields gives false.
    for (const Field* field : fields()) {
        if (field->isIndexedFT())
            return true;
    }
    return false;
}

void NetSqlTable::addFieldsImportExternal(NetSqlTable* table)
{
    // A null table or a second call does nothing. The test looks at the extern id column alone,
    // which is enough here because the two columns are added together.
    if (!table || table->hasFieldsImportExternal())
        return;
    Field* externId = new Field(table, FIELD_IMPORT_EXTERN_ID, FieldTypeDef::TypeVarchar, 64);
    Field* importModified = new Field(table, FIELD_IMPORT_MODIFIED, FieldTypeDef::TypeBool);
    externId->setRole(FieldRole::Import);
    importModified->setRole(FieldRole::Import);
    // Not a unique index: several rows may hold the same extern id.
    table->addIndex(externId, false);
}

bool NetSqlTable::hasFieldsImportExternal() const
{
    return getField(FIELD_IMPORT_EXTERN_ID) != nullptr;
}

Field* NetSqlTable::addFieldIndexForOrderedElement()
{
    // Created on the first call; later calls return the same field.
    if (!mFieldPosition) {
        mFieldPosition = new Field(this, FIELD_INDEX_POSITION_FOR_ORDERED_ELEMENT, FieldTypeDef::TypeInt);
        mFieldPosition->setRole(FieldRole::Position);
    }
    return mFieldPosition;
}

QMap<QString, QVariant> NetSqlTable::staticPhpDefinition()
{
    QMap<QString, QVariant> map;
    // The key is the constant's name and the value its column name, for example "ID_MAIN_NAME"
    // gives "reserved_id". A constant added at the top of this file is exported only once it is
    // inserted here too.
    map.insert(QStringLiteral("ID_MAIN_NAME"), ID_MAIN_NAME);
    map.insert(QStringLiteral("FIELD_UNID_CREATION"), FIELD_UNID_CREATION);
    map.insert(QStringLiteral("FIELD_SYNC_ID"), FIELD_SYNC_ID);
    map.insert(QStringLiteral("FIELD_VERSION_RECORD_SERVER"), FIELD_VERSION_RECORD_SERVER);
    map.insert(QStringLiteral("RESERVED_TIME_CREATION"), RESERVED_TIME_CREATION);
    map.insert(QStringLiteral("RESERVED_TIME_MODIFICATION"), RESERVED_TIME_MODIFICATION);
    map.insert(QStringLiteral("FIELD_IMPORT_EXTERN_ID"), FIELD_IMPORT_EXTERN_ID);
    map.insert(QStringLiteral("FIELD_IMPORT_MODIFIED"), FIELD_IMPORT_MODIFIED);
    map.insert(QStringLiteral("FIELD_INDEX_POSITION_FOR_ORDERED_ELEMENT"), FIELD_INDEX_POSITION_FOR_ORDERED_ELEMENT);
    return map;
}

void NetSqlTable::freeSqlChildren()
{
    // Cleared before the base class frees its children, so the accessors return null afterwards
    // instead of a stale pointer.
    mFieldId = mFieldUnid = mFieldSyncId = mFieldVersionServer = nullptr;
    mFieldTimeCreation = mFieldTimeModification = mFieldPosition = nullptr;
    Table::freeSqlChildren();
}
