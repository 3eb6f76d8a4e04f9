#include "ModuleCustomLangSerializable.h"

#include "ModuleSettings.h"

const QString ModuleCustomLangSerializable::ID_MODULE_CUSTOM_LANG_SERIALIZABLE = QStringLiteral("custom_lang_");

ModuleSettings* ModuleCustomLangSerializable::newInstanceOfModuleSettings() const
{
    return new ModuleSettings();
}
