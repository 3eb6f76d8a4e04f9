#pragma once
// What one synchronisation run learns on its way, shared by its steps: for now the failure of
// the last step that failed (its errors and the server's code), read by the thread that runs
// the steps.
#include "Errorable.h"
#include "ServerErrorCode.h"

class WebServiceRequest;

class SynchroDataInfos : public Errorable
{
public:
    // Takes the errors of a failed request and its server code.
    void setErrorOld(const WebServiceRequest& request);

    ServerErrorCode::ErrorCode serverErrorCode() const { return mServerCode; }
    // Every recorded error, oldest first, one per line (empty without error).
    QString string_error() const { return errorMessages(); }

private:
    ServerErrorCode::ErrorCode mServerCode = ServerErrorCode::NO_ERROR;
};
