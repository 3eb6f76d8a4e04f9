/*
 * Ties the server file name "api_app.php" to its Qt resource, which is named "api.php".
 */
#include "FileIndexAppApi.h"

const QString FileIndexAppApi::FILE_INDEX_APP_API = QStringLiteral("api_app.php");

FileIndexAppApi::FileIndexAppApi() : ServerEntryFile(FILE_INDEX_APP_API, QStringLiteral(":/webapp/api.php"))
{
}

FileIndexAppApi::~FileIndexAppApi() = default;
