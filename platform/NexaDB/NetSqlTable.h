#pragma once
#include "Table.h"

// A table whose rows are synchronised with the shop's server. Every row carries the
// framework's columns, declared first: the row id, a unique id made at creation, the
// server's row id once synchronised, the server version, and the creation and
// modification times.
class NetSqlTable : public Table
{
public:
    static const QString ID_MAIN_NAME;                 // "reserved_id"
    static const QString FIELD_UNID_CREATION;          // "reserved_unid"
    static const QString FIELD_SYNC_ID;                // "reserved_sync_id"
    static const QString FIELD_VERSION_RECORD_SERVER;  // "reserved_version_server"
    static const QString RESERVED_TIME_CREATION;       // "reserved_time_creation"
    static const QString RESERVED_TIME_MODIFICATION;   // "reserved_time_modification"
    static const QString FIELD_IMPORT_EXTERN_ID;       // "import_extern_id"
    static const QString FIELD_IMPORT_MODIFIED;        // "import_modified"
    static const QString FIELD_INDEX_POSITION_FOR_ORDERED_ELEMENT; // "reserved_position"

    NetSqlTable(const QString& name, Database* database);
    ~NetSqlTable() override = default;

    bool isStructureSynchronizableOnWebServer() const override { return true; }
    bool isDatasSynchronizableOnWebServer() const override { return true; }
    virtual QString labelField(const QString& fieldName) const;
    virtual bool isDatasLocalizable() const { return false; }
    virtual bool isFTS_indexable() const;
    // Values the table gives a row when it is first inserted (none by default).
    virtual void fillValuesOfNewRow(QMap<QString, QVariant>& values) const { Q_UNUSED(values); }

    Field* fieldId() const override { return mFieldId; }
    // Despite its name, the LOCAL row id ("sqlid_reserved_id"), the column that identifies a
    // row in local SQL requests and that local foreign keys hold. The server's id of the row
    // is fieldServerId(); the unid is what travels between machines (see FieldRole).
    Field* syncId() const { return mFieldId; }
    // The server's id of the row once synchronised ("reserved_sync_id").
    Field* fieldServerId() const { return mFieldSyncId; }
    Field* fieldUnid() const { return mFieldUnid; }
    Field* fieldTimeCreation() const { return mFieldTimeCreation; }
    Field* fieldTimeModification() const { return mFieldTimeModification; }
    Field* fieldVersionServer() const { return mFieldVersionServer; }
    // Whose copy wins when a row was changed both locally and on the server since the last
    // exchange: the server's for the tables the shop writes (orders, customers, carts, stock),
    // the desktop's otherwise (catalogue, settings, design, texts). See SqlSynchronizer.
    bool isOwnedByServer() const { return mOwnedByServer; }
    void setOwnedByServer(bool owned) { mOwnedByServer = owned; }
    // Rows the shop applies once and then removes (stock changes): never edited once written, so
    // the shop's removal of one wins over its pending local entry, which is dropped with it.
    bool isConsumedByServer() const { return mConsumedByServer; }
    void setConsumedByServer(bool consumed) { mConsumedByServer = consumed; }
    // Null unless addFieldIndexForOrderedElement() was called.
    Field* fieldPosition() const { return mFieldPosition; }

    // Columns holding a row's identity in an imported foreign shop.
    static void addFieldsImportExternal(NetSqlTable* table);
    bool hasFieldsImportExternal() const;
    // Position column of tables whose rows have a user-defined order.
    Field* addFieldIndexForOrderedElement();

    // The framework's PHP constants of synchronised tables.
    static QMap<QString, QVariant> staticPhpDefinition();

    void freeSqlChildren() override;

private:
    Field* mFieldId;
    Field* mFieldUnid;
    Field* mFieldSyncId;
    Field* mFieldVersionServer;
    Field* mFieldTimeCreation;
    Field* mFieldTimeModification;
    Field* mFieldPosition = nullptr;
    bool mOwnedByServer = false;
    bool mConsumedByServer = false;
};
