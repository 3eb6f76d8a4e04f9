/*
 * Binds a language row to its table and turns its stored code into a readable name through
 * QLocale.
 */
#include "LangRecord.h"

#include "LocalSqlDatabase.h"
#include "NetSqlDatabase.h"
#include "SystemTables.h"

#include <QLocale>

const NetSqlTable* LangRecord::langTable(const LocalSqlDatabase* database)
{
    // A null database or model gives a null table, which the constructor hands on to NetSqlRecord
    // unchecked.
    const NetSqlDatabase* model = database ? database->base_modele() : nullptr;
    return model ? model->getNsTable(TableLang::TABLE_NAME) : nullptr;
}

LangRecord::LangRecord(const LocalSqlDatabase* database) : NetSqlRecord(langTable(database), database)
{
}

void LangRecord::setLangCode(const QString& code)
{
    setValue(TableLang::F_LANG_CODE, code);
}

QString LangRecord::langCode() const
{
    return value(TableLang::F_LANG_CODE).toString();
}

QString LangRecord::langLabel() const
{
    const QString code = langCode();
    const QLocale locale(code);
    // QLocale falls back to the C locale for a name it doesn't recognise.
    if (code.isEmpty() || locale.language() == QLocale::C)
        return code;
    const QString name = locale.nativeLanguageName();
    return name.isEmpty() ? code : name;
}
