/*
 * Asks the shop server to pause or resume, or for its state, through one shared method, call().
 * That method runs the request, turns known server codes into this class's errors and checks the
 * answer before it fills the flags a caller asked for.
 */
#include "ApiUpdater.h"

const QString ApiUpdater::CLASS_UPDATER = QStringLiteral("Updater");

ApiUpdater::ApiUpdater(const WebServiceSettings& settings, QObject* parent) : QObject(parent), mRequest(settings) {}

ApiUpdater::~ApiUpdater() = default;

bool ApiUpdater::pauseServer()
{
    return call(QStringLiteral("pause"), true, nullptr, nullptr);
}

bool ApiUpdater::unpauseServer()
{
    return call(QStringLiteral("unpause"), true, nullptr, nullptr);
}

bool ApiUpdater::chekingServerIsPaused(bool& paused)
{
    // Cleared before the call, so a failure can't leave the caller with an old value.
    paused = false;
    return call(QStringLiteral("state"), true, &paused, nullptr);
}

bool ApiUpdater::chekingServerIsLocked(bool& locked)
{
    locked = false;
    return call(QStringLiteral("state"), true, nullptr, &locked);
}

// `paused` and `locked` may be null when the caller doesn't need them; they are written only after
// a complete answer.
bool ApiUpdater::call(const QString& action, bool repeatable, bool* paused, bool* locked)
{
    clearError();
    if (!mRequest.exec(CLASS_UPDATER, action, QByteArray(), repeatable)) {
        addErrors(mRequest);
        // The request's own errors are added first, then the one that tells the merchant what to
        // do.
        if (mRequest.serverErrorCode() == ServerErrorCode::ERROR_AUTHENTICATION)
            setError(AUTHENTICATION_FAILED, tr("The shop server refused the admin password."));
        else if (mRequest.serverErrorCode() == ServerErrorCode::ERROR_SERVER_LOCKED)
            setError(SERVER_LOCKED, tr("The shop server is being updated: try again in a few minutes."));
        return false;
    }
    const QJsonObject answer = mRequest.response();
    const QJsonValue pausedValue = answer.value(QStringLiteral("paused"));
    const QJsonValue lockedValue = answer.value(QStringLiteral("locked"));
    // Both flags are required whatever the action: an answer with "paused" but no "locked" fails,
    // even for a plain pause.
    if (!pausedValue.isBool() || !lockedValue.isBool()) {
        setError(SERVER_REFUSED, tr("The shop server sent an incomplete answer to %1.").arg(action));
        return false;
    }
    if (paused)
        *paused = pausedValue.toBool();
    if (locked)
        *locked = lockedValue.toBool();
    return true;
}
