/*
 * Syncs the messages as one member; the language code is part of them, so replacing the messages
 * also changes lang().
 */
#include "ModuleCustomLangSerializableSettings.h"

ModuleCustomLangSerializableSettings::ModuleCustomLangSerializableSettings() = default;

void ModuleCustomLangSerializableSettings::sync()
{
    SContext::syncMember(context(), QStringLiteral("data_lang"), mFile);
}

void ModuleCustomLangSerializableSettings::setMessagesLocalizerFile(const MessagesLocalizerFile& file)
{
    mFile = file;
}
