#pragma once
#include "DocumentModuleWrapper.h"

class LocalSqlDatabase;
class ModuleCustomLangSerializableSettings;

// A row of the custom-language module with its settings. Open one with initialize(db, sqlId) or
// make one with initializeNew(db, TYPE_MODULE_CUSTOM_LANG,
// ModuleCustomLangSerializable::ID_MODULE_CUSTOM_LANG_SERIALIZABLE).
class DocumentModuleCustomLangSerializableWrapper : public DocumentModuleWrapper
{
public:
    // Keeps nothing of the database: it is given again when a row is opened.
    explicit DocumentModuleCustomLangSerializableWrapper(const LocalSqlDatabase* db = nullptr);

    // Null while no row is held, or when it is not a custom-language row.
    ModuleCustomLangSerializableSettings* settings() const;
};
