#pragma once
#include "MessagesLocalizerFile.h"
#include "ModuleSettings.h"

// The settings of one custom-language row: the reworded storefront messages of one language
// (its code is the row's language), stored under "data_lang".
class ModuleCustomLangSerializableSettings : public ModuleSettings
{
public:
    ModuleCustomLangSerializableSettings();

    void sync() override;

    const MessagesLocalizerFile& messagesLocalizerFile() const { return mFile; }
    // Replaces the held messages by a deep copy of `file`.
    void setMessagesLocalizerFile(const MessagesLocalizerFile& file);
    QString lang() const { return mFile.lang(); }

private:
    MessagesLocalizerFile mFile;
};
