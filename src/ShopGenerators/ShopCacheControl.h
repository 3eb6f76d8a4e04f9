#pragma once
#include "Serializable.h"

#include <QVariant>

// Counters of the server-side shop's caches (images, resources, templates): raising one asks
// the server to clear that cache. Stored in the shop's global settings.
class ShopCacheControl : public Serializable
{
public:
    ShopCacheControl();

    void sync() override;

    // "key_cache_img", "key_cache_resources", "key_cache_twig" → counters.
    QVariant toVariant() const;

    void clearImgCache() { ++mKeyCacheImg; }
    void clearResourcesCache() { ++mKeyCacheResources; }
    void clearTwigCache() { ++mKeyCacheTwig; }

private:
    int mKeyCacheImg = 0;
    int mKeyCacheResources = 0;
    int mKeyCacheTwig = 0;
};
