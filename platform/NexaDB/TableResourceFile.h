#pragma once
#include "NetSqlTable.h"

// Files attached to the rows of an owner table ("<owner>_res_file"): images, attached files.
class TableResourceFile : public NetSqlTable
{
public:
    static const QString F_PATH;            // "path" (varchar 1024): path relative to the project
    static const QString F_NAME;            // "file_name" (varchar 255)
    static const QString F_MD5;             // "md5" (varchar 64)
    static const QString F_FILE_SIZE;       // "file_size" (int)
    static const QString F_PROGRESS_SERVER; // "progress_server" (int)
    static const QString F_PROGRESS_LOCAL;  // "progress_local" (int)
    static const QString F_KEY_RES_FILE;    // "key_res_file" (varchar 64)
    static const QString PATTERN_keyResFile;

    TableResourceFile(Database* database, const QString& ownerTableName);
    ~TableResourceFile() override = default;

    static QString resourceTableName(const QString& ownerTableName);
    // The resource-file table of an owner table (null when the model has none).
    static TableResourceFile* tableAttachFile(const Table* ownerTable);

    QString ownerTableName() const { return mOwnerTableName; }
    // Null for the global table.
    Field* fieldOwner() const { return mFieldOwner; }

protected:
    // For TableResourceFileGlobal: no owner.
    TableResourceFile(Database* database, const QString& tableName, bool global);

private:
    void declareFileFields();
    QString mOwnerTableName;
    Field* mFieldOwner = nullptr;
};

// The project's global resource files (no owner): "global_res_file".
class TableResourceFileGlobal : public TableResourceFile
{
public:
    static const QString TABLE_NAME;        // "global_res_file"
    static const QString IMG_KEY_LOGO_SHOP; // "logo_shop": key of the shop's logo
    explicit TableResourceFileGlobal(Database* database);
    // The global resource-file table of a model (null when it has none).
    static TableResourceFileGlobal* tableAttachGlobalFile(const Database* database);
};
