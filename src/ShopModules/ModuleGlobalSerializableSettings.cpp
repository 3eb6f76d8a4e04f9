#include "ModuleGlobalSerializableSettings.h"

ModuleGlobalSerializableSettings::ModuleGlobalSerializableSettings()
    : Serializable(false)
{
}

void ModuleGlobalSerializableSettings::sync()
{
    SContext::syncMember(context(), QStringLiteral("cache"), mCache);
    SContext::syncMember(context(), QStringLiteral("email_settings"), mEmailSettings);
}
