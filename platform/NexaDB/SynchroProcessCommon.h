#pragma once
// Base of a synchronisation step that is one call of the shop server's web service.
//
// A step holds its own WebServiceRequest (on the settings it was built with). sync() fills the
// call's parameters through initializeRequest(), runs the request with the step's class name
// (classApiService()) and reads the reply; on failure it copies the request's error into the
// run's SynchroDataInfos. The request's errors are also the step's own (Errorable), so a thread
// that chains the step under its carrier sees them.
//
// Interruption: the thread given by setThreadForInterrupt() (Thread::addThreadableChild) is
// polled after the call has returned, never in its middle: a call sent is a call answered.
// Steps made of many calls (SqlSynchronizer, the file steps) poll it between their calls and
// also hand it to their request, whose transfer it aborts.
//
// Every step of a synchronisation is one of these, registered on the synchronisation thread
// the same way (Thread::addThreadableChild, then Errorable::_addErrorableChild), so that an
// interruption reaches it and its errors become the thread's.
//
// Steps are built, used and destroyed on the thread that runs them; each call blocks it.
#include "Errorable.h"
#include "SyncStatusInfos.h"
#include "Threadable.h"
#include "WebServiceRequest.h"
#include "WebServiceSettings.h"

#include <QJsonObject>
#include <QString>

class LocalSqlDatabase;
class SynchroDataInfos;

class SynchroProcessCommon : public Threadable, public Errorable
{
    Q_OBJECT
public:
    // Where a step runs.
    enum ContextOperation {
        CONTEXT_GUI_THREAD = 1, // the GUI thread, on its connection to the local database
        CONTEXT_WORKER_THREAD = 2 // a worker thread (synchronisation, test e-mail) on its own connection
    };

    SynchroProcessCommon(ContextOperation context, const WebServiceSettings& settings, const LocalSqlDatabase* database,
                         const QString& name, QObject* parent = nullptr);
    ~SynchroProcessCommon() override;

    // The thread whose interruption stops the step; also the call under way for a step that
    // asked for it (abortCallOnInterrupt).
    void setThreadForInterrupt(QThread* thread) override;

    // The parameters of the step's next call.
    virtual void initializeRequest(const QJsonObject& parameters);
    // Runs the step; `infos` (may be null) receives the error of a failed call. False on a
    // failure or when the thread was asked to stop.
    virtual bool sync(SynchroDataInfos* infos) = 0;
    // The class of the server's web service that the step calls.
    virtual QString classApiService() const = 0;
    // Emits sync_in_progress with what the step moves.
    virtual void sendSignalSyncInProgress() = 0;

    ContextOperation context() const { return mContext; }
    const LocalSqlDatabase* database() const { return mDatabase; }
    QString name() const { return mName; }
    WebServiceRequest& request() { return mRequest; }
    const WebServiceRequest& request() const { return mRequest; }

signals:
    void sync_in_progress(SyncStatusInfos::TypeTransfertInfo type);

protected:
    // For steps made of many calls: an interruption also aborts the transfer of the call under way.
    void abortCallOnInterrupt() { mAbortCall = true; }
    // For steps that learn their database and server after they are built.
    void setDatabase(const LocalSqlDatabase* database) { mDatabase = database; }
    void setSettings(const WebServiceSettings& settings) { mRequest.setSettings(settings); }
    // Runs `action` of classApiService() with the parameters set by initializeRequest (no
    // extra data, not repeated). On failure copies the request's error into `infos` (when
    // given) and returns false; after the call, false too when the thread was asked to stop.
    bool execAction(const QString& action, SynchroDataInfos* infos);
    // `succeeded`; when false, the step's errors also go into `infos` (when given).
    bool reportTo(SynchroDataInfos* infos, bool succeeded);
    // An integer of the reply, 0 when it is missing or not a number.
    int replyInteger(const QString& key) const;

private:
    ContextOperation mContext;
    const LocalSqlDatabase* mDatabase;
    QString mName;
    WebServiceRequest mRequest;
    bool mAbortCall = false;
};
