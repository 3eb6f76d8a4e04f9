#pragma once
#include "ServerEntryFile.h"

// "shop_testunit.php": the server's test page, generated in the project's developer mode only.
class FileIndexTestUnit : public ServerEntryFile
{
public:
    static const QString FILE_INDEX_TESTUNIT_APP; // "shop_testunit.php"

    FileIndexTestUnit();
    ~FileIndexTestUnit() override;
};
