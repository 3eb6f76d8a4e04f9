#pragma once
// The shop server's maintenance switches over the web service (class "Updater" of
// platform/NexaDB/php/NXDB/apis/HandlerUpdater.php): the merchant's pause, during which the
// storefront answers 503 with a maintenance page, and the lock the server's updater holds while
// it updates (the pause cannot change then).
//
// Blocking calls for worker threads (PauseModeThread). A failure fills the Errorable with the
// request's errors, then, when the server refused the admin's authentication, an
// AUTHENTICATION_FAILED error, or SERVER_LOCKED when an update holds the lock.
//
//   ApiUpdater updater(project->webServiceSettings());
//   bool paused = false;
//   if (updater.pauseServer() && updater.chekingServerIsPaused(paused)) ...
#include "Errorable.h"
#include "WebServiceRequest.h"
#include "WebServiceSettings.h"

#include <QObject>

class ApiUpdater : public QObject, public Errorable
{
    Q_OBJECT
public:
    enum Error {
        SERVER_REFUSED = 0,        // the server could not be asked or refused the call
        AUTHENTICATION_FAILED = 1, // the admin password was refused (or none was given)
        SERVER_LOCKED = 2          // an update of the server is under way
    };

    static const QString CLASS_UPDATER; // "Updater"

    explicit ApiUpdater(const WebServiceSettings& settings, QObject* parent = nullptr);
    ~ApiUpdater() override;

    void setThreadForInterrupt(QThread* thread) { mRequest.setThreadForInterrupt(thread); }
    // Time-outs of the calls (tests and slow hosts).
    void setTransferOptions(const CurlClient::Options& options) { mRequest.setTransferOptions(options); }

    bool pauseServer();
    bool unpauseServer();
    // The server's pause state; on failure `paused` is false (the state is not known) and the
    // result false.
    bool chekingServerIsPaused(bool& paused);
    // Whether an update holds the server's lock; on failure `locked` is false and the result false.
    bool chekingServerIsLocked(bool& locked);

    // The server code of the last call (ServerErrorCode::NO_ERROR after a success).
    ServerErrorCode::ErrorCode serverErrorCode() const { return mRequest.serverErrorCode(); }

private:
    // Runs `action` and reads the "paused" and "locked" flags of its answer.
    bool call(const QString& action, bool repeatable, bool* paused, bool* locked);

    WebServiceRequest mRequest;
};
