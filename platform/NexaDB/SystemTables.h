#pragma once
// The framework's own tables, created by NetSqlDatabase before any table of the model.
#include "NetSqlTable.h"
#include "NetSqlTableLocalized.h"

// Languages of the project: "system_lang".
// The project's languages, in order (their position, then their SQL id): the first one is the
// shop's default language.
class TableLang : public NetSqlTable
{
public:
    static const QString TABLE_NAME;   // "system_lang"
    static const QString F_LANG_CODE;    // "lang_code" (varchar 16, e.g. "fr-fr")
    static const QString FIELD_LNG_CODE; // the same column
    // The unid of the "fr-fr" language row in every shop (NetSqlDatabase::fixedUnidRows).
    static const QString UNID_FR_FR;     // "00000000-0000-4000-8000-000000000001"
    explicit TableLang(Database* database);
};

// Generated-code records (shop modules and other code-generated documents): "system_gencode".
class TableGeneratedCode : public NetSqlTable
{
public:
    static const QString TABLE_NAME;           // "system_gencode"
    static const QString FIELD_TYPE_PROCESSOR; // "type_processor" (int)
    static const QString F_TYPE_GROUP;         // "type_group" (int)
    static const QString F_KEYFILE;            // "keyfile" (varchar 255)
    static const QString F_UNID_GENCODE;       // "unid_gencode" (varchar 64): 32 hex digits, given at insert
    static const QString FIELD_SOURCE_CODE;    // "source_code" (text)
    explicit TableGeneratedCode(Database* database);
    // A new row without F_UNID_GENCODE gets unidGencode(its unid): usable in file and PHP class names.
    void fillValuesOfNewRow(QMap<QString, QVariant>& values) const override;
    // The F_UNID_GENCODE of a row from its unid: its hexadecimal digits, in lower case.
    static QString unidGencode(const QString& rowUnid);
};

class TableGeneratedCodeLocalized : public NetSqlTableLocalized
{
public:
    static const QString F_LOC_SOURCE_CODE;    // "loc_source_code" (text)
    static const QString F_LOC_NAME;           // "loc_name" (varchar 255): the row's name in a language
    explicit TableGeneratedCodeLocalized(Database* database);
};

// E-mails waiting to be sent by the server: "system_email_pooling".
class TableEmailPooling : public NetSqlTable
{
public:
    static const QString TABLE_NAME;    // "system_email_pooling"
    static const QString F_RECIPIENT;   // "recipient" (varchar 255)
    static const QString F_SUBJECT;     // "subject" (text)
    static const QString F_BODY;        // "body" (text)
    static const QString F_STATE;       // "state" (int)
    explicit TableEmailPooling(Database* database);
};

// Pending changes for the next synchronisation: one row per changed record (unique on
// table name and row id, so a later change of the same record replaces the earlier one).
// Each entry carries a sequence number that every new change of its row raises (see
// ChangeLogWriter): the synchronisation acknowledges an entry by the sequence it sent.
class TableChangeLog : public Table
{
public:
    enum Operation { OPERATION_UPDATE = 1, OPERATION_TRASH = 2 };
    static const QString TABLE_NAME;     // "system_change_log"
    static const QString F_TABLE;        // "table_name" (varchar 128)
    static const QString F_ROW_ID;       // "row_id" (int): local row id
    static const QString F_UNID;         // "unid" (varchar 64): the row's unique id
    static const QString F_OPERATION;    // "operation" (int): Operation
    static const QString F_TIME;         // "time" (datetime)
    static const QString F_SEQUENCE;     // "sequence" (int): raised by every change; 0 in older entries
    explicit TableChangeLog(Database* database);
};
