#include "PhpAppShopGlobalConstants.h"

#include "CoreApplicationUtils.h"

const QString PhpAppShopGlobalConstants::SUB_FOLDER_CACHE = QStringLiteral("cache");

PhpAppShopGlobalConstants::PhpAppShopGlobalConstants() = default;

PhpAppShopGlobalConstants::~PhpAppShopGlobalConstants() = default;

QByteArray PhpAppShopGlobalConstants::toFileData() const
{
    QMap<QString, QVariant> folders;
    folders.insert(QStringLiteral("CACHE"), SUB_FOLDER_CACHE);
    // The project's setting, never the machine's: a merchant's machine may be set up for
    // development while the shop it generates is live.
    const bool developer = developerMode();
    return classBodyFileData(classPhpName(),
                             Constants{{QStringLiteral("FOLDERS"), folders},
                                       {QStringLiteral("IS_DEV"), developer},
                                       {QStringLiteral("IS_QUALIF"), developer},
                                       {QStringLiteral("APP_VERSION"), CoreApplicationUtils::applicationVersion()}},
                             3);
}
