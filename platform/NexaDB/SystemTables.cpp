/*
 * Defines the names and columns of the framework's own tables. Each constructor declares its
 * columns by creating Field objects on the table under construction, then adds the indexes that
 * lookups and uniqueness rely on. Beyond the schema, the one piece of behaviour is in
 * TableGeneratedCode, which gives a new row an identifier derived from its unid. The strings are
 * static objects initialised in the order written here, so a constant built from another must
 * stand below it.
 */
#include "SystemTables.h"

#include <QUuid>

const QString TableLang::TABLE_NAME = QStringLiteral("system_lang");
const QString TableLang::F_LANG_CODE = QStringLiteral("lang_code");
// Copies F_LANG_CODE, which must therefore be defined above; in the opposite order it would copy a
// string not yet constructed.
const QString TableLang::FIELD_LNG_CODE = TableLang::F_LANG_CODE;
const QString TableLang::UNID_FR_FR = QStringLiteral("00000000-0000-4000-8000-000000000001");

const QString TableGeneratedCode::TABLE_NAME = QStringLiteral("system_gencode");
const QString TableGeneratedCode::FIELD_TYPE_PROCESSOR = QStringLiteral("type_processor");
const QString TableGeneratedCode::F_TYPE_GROUP = QStringLiteral("type_group");
const QString TableGeneratedCode::F_KEYFILE = QStringLiteral("keyfile");
const QString TableGeneratedCode::F_UNID_GENCODE = QStringLiteral("unid_gencode");
const QString TableGeneratedCode::FIELD_SOURCE_CODE = QStringLiteral("source_code");

const QString TableGeneratedCodeLocalized::F_LOC_SOURCE_CODE = QStringLiteral("loc_source_code");
const QString TableGeneratedCodeLocalized::F_LOC_NAME = QStringLiteral("loc_name");

const QString TableEmailPooling::TABLE_NAME = QStringLiteral("system_email_pooling");
const QString TableEmailPooling::F_RECIPIENT = QStringLiteral("recipient");
const QString TableEmailPooling::F_SUBJECT = QStringLiteral("subject");
const QString TableEmailPooling::F_BODY = QStringLiteral("body");
const QString TableEmailPooling::F_STATE = QStringLiteral("state");

const QString TableChangeLog::TABLE_NAME = QStringLiteral("system_change_log");
const QString TableChangeLog::F_TABLE = QStringLiteral("table_name");
const QString TableChangeLog::F_ROW_ID = QStringLiteral("row_id");
const QString TableChangeLog::F_UNID = QStringLiteral("unid");
const QString TableChangeLog::F_OPERATION = QStringLiteral("operation");
const QString TableChangeLog::F_TIME = QStringLiteral("time");
const QString TableChangeLog::F_SEQUENCE = QStringLiteral("sequence");

TableLang::TableLang(Database* database) : NetSqlTable(TABLE_NAME, database)
{
    // The false makes this a plain index: the database does not stop two rows from having the same
    // language code.
    addIndex(new Field(this, F_LANG_CODE, FieldTypeDef::TypeVarchar, 16), false);
    addFieldsImportExternal(this);
    // The languages' order: the first is the shop's default language.
    addFieldIndexForOrderedElement();
}

// The three fields that form the lookup key are kept in variables for the index at the end; the
// others are only declared. That index is not unique, so several rows may share the same
// processor, group and key file.
TableGeneratedCode::TableGeneratedCode(Database* database) : NetSqlTable(TABLE_NAME, database)
{
    Field* typeProcessor = new Field(this, FIELD_TYPE_PROCESSOR, FieldTypeDef::TypeInt);
    Field* typeGroup = new Field(this, F_TYPE_GROUP, FieldTypeDef::TypeInt);
    Field* keyFile = new Field(this, F_KEYFILE, FieldTypeDef::TypeVarchar, 255);
    new Field(this, F_UNID_GENCODE, FieldTypeDef::TypeVarchar, 64);
    new Field(this, FIELD_SOURCE_CODE, FieldTypeDef::TypeText);
    // The merchant orders module rows of one kind (payment methods...).
    addFieldIndexForOrderedElement();
    addIndex(QList<Field*>() << typeProcessor << typeGroup << keyFile, false);
}

// Completes the values of a row about to be inserted. An identifier that the caller supplied is
// kept as it is; a missing, null or empty one counts as not given.
void TableGeneratedCode::fillValuesOfNewRow(QMap<QString, QVariant>& values) const
{
    if (!values.value(F_UNID_GENCODE).toString().isEmpty())
        return;
    // Deriving the identifier from the row's unid makes it repeatable: the same unid gives the
    // same identifier wherever it is computed.
    QString unid = unidGencode(values.value(NetSqlTable::FIELD_UNID_CREATION).toString());
    // Reached when the row has no unid yet, or one without a single hexadecimal digit. Id128
    // writes a random UUID as 32 hexadecimal digits without braces or hyphens, the same form that
    // unidGencode() gives for a UUID.
    if (unid.isEmpty())
        unid = QUuid::createUuid().toString(QUuid::Id128);
    values.insert(F_UNID_GENCODE, unid);
}

// Keeps 0-9 and a-f and drops the rest, so "{3F2504E0-4F89-41D3-9A0C-0305E82C3301}" becomes
// "3f2504e04f8941d39a0c0305e82c3301". The length is not checked: 32 digits come out only if the
// unid holds 32, and a text without any gives an empty string, which fillValuesOfNewRow()
// replaces.
QString TableGeneratedCode::unidGencode(const QString& rowUnid)
{
    QString digits;
    for (const QChar c : rowUnid) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
            digits += c.toLower();
    }
    return digits;
}

// Passes the name of the main table, not one of its own: the base class ties the localized columns
// to "system_gencode". The name and source code here are the per-language counterparts of a row's
// data there.
TableGeneratedCodeLocalized::TableGeneratedCodeLocalized(Database* database)
    : NetSqlTableLocalized(TableGeneratedCode::TABLE_NAME, database)
{
    new Field(this, F_LOC_NAME, FieldTypeDef::TypeVarchar, 255);
    new Field(this, F_LOC_SOURCE_CODE, FieldTypeDef::TypeText);
}

// Subject and body are unbounded texts, while the recipient is limited to 255 characters. The
// state gets no default here, unlike the sequence of TableChangeLog.
TableEmailPooling::TableEmailPooling(Database* database) : NetSqlTable(TABLE_NAME, database)
{
    new Field(this, F_RECIPIENT, FieldTypeDef::TypeVarchar, 255);
    new Field(this, F_SUBJECT, FieldTypeDef::TypeText);
    new Field(this, F_BODY, FieldTypeDef::TypeText);
    new Field(this, F_STATE, FieldTypeDef::TypeInt);
}

// Built on Table and not on NetSqlTable like the main tables above, so the unid here is an
// ordinary column holding the identifier of the changed row, not of the log entry.
TableChangeLog::TableChangeLog(Database* database) : Table(TABLE_NAME, database)
{
    Field* table = new Field(this, F_TABLE, FieldTypeDef::TypeVarchar, 128);
    Field* rowId = new Field(this, F_ROW_ID, FieldTypeDef::TypeInt);
    new Field(this, F_UNID, FieldTypeDef::TypeVarchar, 64);
    new Field(this, F_OPERATION, FieldTypeDef::TypeInt);
    new Field(this, F_TIME, FieldTypeDef::TypeDateTime);
    // Entries written before the column existed get 0: below every sequence written since.
    Field* sequence = new Field(this, F_SEQUENCE, FieldTypeDef::TypeInt);
    sequence->setDefaultValue(0);
    // Every write reads the highest sequence.
    addIndex(sequence, false);
    // Unique on the pair, since row ids repeat from one table to another: row 12 of two tables
    // makes two entries, while a second change of row 12 in the same table can't add another
    // beside the first.
    addIndex(QList<Field*>() << table << rowId, true);
}
