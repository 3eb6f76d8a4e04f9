/*
 * Keeps what a failed request left behind: its errors join the run's list, while its server code
 * replaces the one held before.
 */
#include "SynchroDataInfos.h"

#include "WebServiceRequest.h"

void SynchroDataInfos::setErrorOld(const WebServiceRequest& request)
{
    addErrors(request);
    mServerCode = request.serverErrorCode();
}
