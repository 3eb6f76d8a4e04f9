/*
 * Exposes the cache counters under the same keys in two ways: sync() passes them through the
 * serialisation context, and toVariant() copies them into a map.
 */
#include "ShopCacheControl.h"

#include <QVariantMap>

ShopCacheControl::ShopCacheControl()
    : Serializable(false)
{
}

void ShopCacheControl::sync()
{
    // These keys name the stored values: renaming one would lose touch with counters saved under
    // the old name.
    SContext::syncMember<int>(context(), QStringLiteral("key_cache_img"), mKeyCacheImg);
    SContext::syncMember<int>(context(), QStringLiteral("key_cache_resources"), mKeyCacheResources);
    SContext::syncMember<int>(context(), QStringLiteral("key_cache_twig"), mKeyCacheTwig);
}

QVariant ShopCacheControl::toVariant() const
{
    QVariantMap map;
    map.insert(QStringLiteral("key_cache_img"), mKeyCacheImg);
    map.insert(QStringLiteral("key_cache_resources"), mKeyCacheResources);
    map.insert(QStringLiteral("key_cache_twig"), mKeyCacheTwig);
    return map;
}
