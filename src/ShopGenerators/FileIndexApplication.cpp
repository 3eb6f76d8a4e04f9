/*
 * Ties the storefront page's name to its Qt resource; FileHtaccessRoot writes the same name into
 * the rewrite rules.
 */
#include "FileIndexApplication.h"

const QString FileIndexApplication::FILE_INDEX_APP = QStringLiteral("shop_index.php");

FileIndexApplication::FileIndexApplication()
    : ServerEntryFile(FILE_INDEX_APP, QStringLiteral(":/shop_webapp/shop_index.php"))
{
}

FileIndexApplication::~FileIndexApplication() = default;
