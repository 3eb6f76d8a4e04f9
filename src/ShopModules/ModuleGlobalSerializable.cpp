#include "ModuleGlobalSerializable.h"

#include "ModuleGlobalSerializableSettings.h"

const QString ModuleGlobalSerializable::ID_MODULE_GLOBAL_SERIALIZABLE = QStringLiteral("global_serializable");

ModuleSettings* ModuleGlobalSerializable::newInstanceOfModuleSettings() const
{
    return new ModuleGlobalSerializableSettings();
}
