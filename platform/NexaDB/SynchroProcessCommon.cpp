/*
 * Carries what the steps share: one request, its link to the step's errors, and the copying of a
 * failure into the run's SynchroDataInfos. A step with parameters passes them to
 * initializeRequest() before execAction(), then reads the reply with replyInteger().
 */
#include "SynchroProcessCommon.h"

#include "SynchroDataInfos.h"

SynchroProcessCommon::SynchroProcessCommon(ContextOperation context, const WebServiceSettings& settings,
                                           const LocalSqlDatabase* database, const QString& name, QObject* parent)
    : Threadable(parent), mContext(context), mDatabase(database), mName(name), mRequest(settings)
{
    ERRORABLE_ADD_CHILD(this, &mRequest);
}

SynchroProcessCommon::~SynchroProcessCommon() = default;

void SynchroProcessCommon::setThreadForInterrupt(QThread* thread)
{
    Threadable::setThreadForInterrupt(thread);
    // The request learns of the thread only if abortCallOnInterrupt() came first; otherwise a call
    // under way runs to its end.
    if (mAbortCall)
        mRequest.setThreadForInterrupt(thread);
}

void SynchroProcessCommon::initializeRequest(const QJsonObject& parameters)
{
    mRequest.setParameters(parameters);
}

bool SynchroProcessCommon::execAction(const QString& action, SynchroDataInfos* infos)
{
    if (!mRequest.exec(classApiService(), action, QByteArray(), false)) {
        if (infos)
            infos->setErrorOld(mRequest);
        return false;
    }
    // An interruption gives false although the call succeeded, and adds nothing to `infos`.
    return !isInterruptionRequested();
}

bool SynchroProcessCommon::reportTo(SynchroDataInfos* infos, bool succeeded)
{
    if (!succeeded && infos)
        infos->addErrors(*this);
    return succeeded;
}

int SynchroProcessCommon::replyInteger(const QString& key) const
{
    const QJsonValue value = mRequest.response().value(key);
    // toInt() gives 0 for a number with a fraction as well, such as 2.5.
    return value.isDouble() ? value.toInt() : 0;
}
