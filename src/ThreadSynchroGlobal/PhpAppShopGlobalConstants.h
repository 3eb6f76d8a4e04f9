#pragma once
#include <QString>

// Constants of the shop's server application.
class PhpAppShopGlobalConstants
{
public:
    // Server-side cache sub-folder of the shop: "cache".
    static const QString SUB_FOLDER_CACHE;
};
