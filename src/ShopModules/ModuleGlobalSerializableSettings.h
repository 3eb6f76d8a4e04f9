#pragma once
#include "ModuleSettings.h"
#include "SendEmailSettings.h"
#include "ShopCacheControl.h"

// The shop's global settings record.
class ModuleGlobalSerializableSettings : public ModuleSettings
{
public:
    ModuleGlobalSerializableSettings();

    void sync() override;

    ShopCacheControl& cacheControl() { return mCache; }
    const ShopCacheControl& cacheControl() const { return mCache; }
    // How the shop's server sends its e-mails ("email_settings").
    SendEmailSettings& emailSettings() { return mEmailSettings; }
    const SendEmailSettings& emailSettings() const { return mEmailSettings; }

private:
    ShopCacheControl mCache;
    SendEmailSettings mEmailSettings;
};
