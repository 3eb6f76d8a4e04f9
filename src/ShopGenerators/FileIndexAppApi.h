#pragma once
#include "ServerEntryFile.h"

// "api_app.php": the entry of the shop application's web service, to which the program's own
// synchronisation steps (stock push, pending e-mails, test e-mail) send their requests.
class FileIndexAppApi : public ServerEntryFile
{
public:
    static const QString FILE_INDEX_APP_API; // "api_app.php"

    FileIndexAppApi();
    ~FileIndexAppApi() override;

    static QString apiIndexFilename() { return FILE_INDEX_APP_API; }
};
