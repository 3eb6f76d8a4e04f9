#pragma once
#include "ServerEntryFile.h"

// "shop_index.php": the storefront's entry page.
class FileIndexApplication : public ServerEntryFile
{
public:
    static const QString FILE_INDEX_APP; // "shop_index.php"

    FileIndexApplication();
    ~FileIndexApplication() override;
};
