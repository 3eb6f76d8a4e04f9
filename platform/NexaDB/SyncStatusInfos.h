#pragma once

// What a synchronisation step is moving, as its progress signal tells it.
class SyncStatusInfos
{
public:
    enum TypeTransfertInfo {
        TRANSFERT_NONE = 0, // a web-service call that moves neither rows nor files
        TRANSFERT_DATAS = 1, // rows of the database
        TRANSFERT_FILES = 2  // files of the project
    };
};
