#pragma once
#include "ModuleSettings.h"
#include "ShopCacheControl.h"

// The shop's global settings record.
class ModuleGlobalSerializableSettings : public ModuleSettings
{
public:
    ModuleGlobalSerializableSettings();

    void sync() override;

    ShopCacheControl& cacheControl() { return mCache; }
    const ShopCacheControl& cacheControl() const { return mCache; }

private:
    ShopCacheControl mCache;
};
