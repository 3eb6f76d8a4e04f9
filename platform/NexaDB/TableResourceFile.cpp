/*
 * Declares the tables that hold file records, either one per owner table or a single global one.
 * Both constructors share declareFileFields, so the file columns are the same; only the owned kind
 * adds a cascading foreign key, and its presence is how the lookup tells the two apart.
 */
#include "TableResourceFile.h"

#include "Database.h"

const QString TableResourceFile::F_PATH = QStringLiteral("path");
const QString TableResourceFile::F_NAME = QStringLiteral("file_name");
const QString TableResourceFile::F_MD5 = QStringLiteral("md5");
const QString TableResourceFile::F_FILE_SIZE = QStringLiteral("file_size");
const QString TableResourceFile::F_PROGRESS_SERVER = QStringLiteral("progress_server");
const QString TableResourceFile::F_PROGRESS_LOCAL = QStringLiteral("progress_local");
const QString TableResourceFile::F_KEY_RES_FILE = QStringLiteral("key_res_file");
const QString TableResourceFile::PATTERN_keyResFile = QStringLiteral("%key_res_file%");

const QString TableResourceFileGlobal::TABLE_NAME = QStringLiteral("global_res_file");
const QString TableResourceFileGlobal::IMG_KEY_LOGO_SHOP = QStringLiteral("logo_shop");

TableResourceFile::TableResourceFile(Database* database, const QString& ownerTableName)
    : NetSqlTable(resourceTableName(ownerTableName), database), mOwnerTableName(ownerTableName)
{
    // Declared ahead of the file columns, so it precedes them in fields(). Deleting an owner row
    // deletes its file rows.
    mFieldOwner = addFieldForeignKeyOnTable(ownerTableName, ForeignKey::ON_DELETE(ForeignKey::CASCADE));
    declareFileFields();
    // Not unique, since one owner row may have several files.
    addIndex(mFieldOwner, false);
}

// The unnamed bool only selects this overload; its value is not read. The owner field stays null
// and the owner name empty.
TableResourceFile::TableResourceFile(Database* database, const QString& tableName, bool)
    : NetSqlTable(tableName, database)
{
    declareFileFields();
}

void TableResourceFile::declareFileFields()
{
    new Field(this, F_PATH, FieldTypeDef::TypeVarchar, 1024);
    new Field(this, F_NAME, FieldTypeDef::TypeVarchar, 255);
    new Field(this, F_MD5, FieldTypeDef::TypeVarchar, 64);
    new Field(this, F_FILE_SIZE, FieldTypeDef::TypeInt);
    new Field(this, F_PROGRESS_SERVER, FieldTypeDef::TypeInt);
    new Field(this, F_PROGRESS_LOCAL, FieldTypeDef::TypeInt);
    addIndex(new Field(this, F_KEY_RES_FILE, FieldTypeDef::TypeVarchar, 64), false);
    addFieldIndexForOrderedElement();
}

QString TableResourceFile::resourceTableName(const QString& ownerTableName)
{
    // For example, "product" gives "product_res_file".
    return ownerTableName + QStringLiteral("_res_file");
}

TableResourceFile* TableResourceFile::tableAttachFile(const Table* ownerTable)
{
    if (!ownerTable || !ownerTable->database())
        return nullptr;
    for (Table* table : ownerTable->database()->tables()) {
        auto* files = dynamic_cast<TableResourceFile*>(table);
        // The owner is compared by name, and the first match in the database's table order wins.
        // The null check on the owner field leaves the global table out.
        if (files && files->fieldOwner() && files->ownerTableName() == ownerTable->name())
            return files;
    }
    return nullptr;
}

TableResourceFileGlobal::TableResourceFileGlobal(Database* database) : TableResourceFile(database, TABLE_NAME, true)
{
}

TableResourceFileGlobal* TableResourceFileGlobal::tableAttachGlobalFile(const Database* database)
{
    if (!database)
        return nullptr;
    // The cast also gives null when a table of that name exists but is of another class.
    return dynamic_cast<TableResourceFileGlobal*>(database->getTable(TABLE_NAME));
}
