/*
 * Gives the constant declared in the header its one definition.
 */
#include "PhpAppShopGlobalConstants.h"

const QString PhpAppShopGlobalConstants::SUB_FOLDER_CACHE = QStringLiteral("cache");
