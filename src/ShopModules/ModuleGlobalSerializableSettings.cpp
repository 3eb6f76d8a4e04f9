#include "ModuleGlobalSerializableSettings.h"

ModuleGlobalSerializableSettings::ModuleGlobalSerializableSettings() = default;

void ModuleGlobalSerializableSettings::sync()
{
    SContext::syncMember(context(), QStringLiteral("cache"), mCache);
}
