#pragma once
#include "BaseShopPhpDefinition.h"

// The class AppShopGlobalConstants: global constants of the shop's installation, in this
// order: "FOLDERS" (["CACHE" => "cache"]), "IS_DEV" and "IS_QUALIF" (both the project's
// developer mode for the generation under way), "APP_VERSION" (the running application's).
class PhpAppShopGlobalConstants : public BaseShopPhpDefinition
{
public:
    // Server-side cache sub-folder of the shop: "cache".
    static const QString SUB_FOLDER_CACHE;

    PhpAppShopGlobalConstants();
    ~PhpAppShopGlobalConstants() override;

    QByteArray toFileData() const override;
    QString classPhpName() const override { return QStringLiteral("AppShopGlobalConstants"); }
};
