/*
 * Declares two reduced tables directly in the constructor: each is created on this schema, then
 * given its columns, so the object is complete once built.
 */
#include "DatabaseTestSource1.h"

#include "Field.h"
#include "NetSqlTable.h"
#include "SystemTables.h"

DatabaseTestSource1::DatabaseTestSource1() : Database(QString())
{
    NetSqlTable* lang = new NetSqlTable(TableLang::TABLE_NAME, this);
    new Field(lang, TableLang::F_LANG_CODE, FieldTypeDef::TypeVarchar, 16);
    NetSqlTable* pool = new NetSqlTable(TableEmailPooling::TABLE_NAME, this);
    new Field(pool, TableEmailPooling::F_RECIPIENT, FieldTypeDef::TypeVarchar, 255);
    new Field(pool, TableEmailPooling::F_SUBJECT, FieldTypeDef::TypeText);
}
