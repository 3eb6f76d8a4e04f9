#pragma once
// Fetches files of the shop's server into the project folder: each file in chunks into a
// temporary file beside its place (QSaveFile), which takes the file's name only once whole and
// equal to the MD5 the server gave, so a transfer stopped half-way leaves the project's old
// file (or none) in use.
#include "SynchroFileTransfer.h"

class SynchroFileDownload : public SynchroFileTransfer
{
    Q_OBJECT
public:
    explicit SynchroFileDownload(ContextOperation context = CONTEXT_WORKER_THREAD, const QString& name = QString(),
                                 QObject* parent = nullptr)
        : SynchroFileTransfer(context, name, parent)
    {
    }

protected:
    bool transfer(const TransfertFileInfos::FileRow& row, const QString& absolute) override;
};
