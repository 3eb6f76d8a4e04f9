/*
 * Ties the test page's name to its Qt resource; PackagesInfos reads that name for its list of
 * entry files.
 */
#include "FileIndexTestUnit.h"

const QString FileIndexTestUnit::FILE_INDEX_TESTUNIT_APP = QStringLiteral("shop_testunit.php");

FileIndexTestUnit::FileIndexTestUnit()
    : ServerEntryFile(FILE_INDEX_TESTUNIT_APP, QStringLiteral(":/shop_webapp/shop_testunit.php"))
{
}

FileIndexTestUnit::~FileIndexTestUnit() = default;
