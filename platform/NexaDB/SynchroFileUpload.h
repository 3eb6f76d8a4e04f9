#pragma once
// Sends project files to the shop's server: each file in chunks from offset 0; the server
// assembles them in a temporary file beside the target and puts it in place only once whole
// and equal to the MD5 sent, so a transfer stopped half-way leaves the server's old file in
// use, and the next run sends the file again.
#include "SynchroFileTransfer.h"

class SynchroFileUpload : public SynchroFileTransfer
{
    Q_OBJECT
public:
    explicit SynchroFileUpload(ContextOperation context = CONTEXT_WORKER_THREAD, const QString& name = QString(),
                               QObject* parent = nullptr)
        : SynchroFileTransfer(context, name, parent)
    {
    }

protected:
    bool transfer(const TransfertFileInfos::FileRow& row, const QString& absolute) override;
};
