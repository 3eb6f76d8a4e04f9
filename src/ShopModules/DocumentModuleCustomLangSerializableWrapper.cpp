/*
 * Adds a typed view over the base wrapper: settings() casts, at each call, the record that the
 * base's processor owns and deletes.
 */
#include "DocumentModuleCustomLangSerializableWrapper.h"

#include "ModuleCustomLangSerializableSettings.h"

DocumentModuleCustomLangSerializableWrapper::DocumentModuleCustomLangSerializableWrapper(const LocalSqlDatabase* db)
{
    Q_UNUSED(db);
}

ModuleCustomLangSerializableSettings* DocumentModuleCustomLangSerializableWrapper::settings() const
{
    return dynamic_cast<ModuleCustomLangSerializableSettings*>(DocumentModuleWrapper::settings());
}
