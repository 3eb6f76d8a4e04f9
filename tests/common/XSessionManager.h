/*
 * Plays the server side of ICE and XSMP in the test's own thread, so clients advance only while
 * `serve` or `serveUntil` runs. `start` opens the listeners and composes the address; `accept`
 * turns an incoming connection into an entry of `mConnections`; `newClient` installs the
 * callbacks, and these fill `mClient` and `mAnswer` for the test to read. The order of use is
 * `start`, launch the program with the address, serve until `hasClient`, `endSession`, then serve
 * until the answer has come.
 */
#pragma once
// A desktop's session manager for one test, speaking the X session management protocol (libSM,
// package libsm-dev) as a desktop's does: a program started with `address()` in its
// SESSION_MANAGER variable registers with it, and `endSession` asks every client to save before
// the session ends, as a logout does. What the client answers is noted.
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QtTest>

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <poll.h>

#include <cstdlib>

class XSessionManager
{
public:
    // What the client told during the last session's end.
    struct Answer
    {
        bool interactionAsked = false;
        bool interactionDone = false;
        // Comes with the end of an interaction, so it stays false for a client that asked no
        // question.
        bool cancelled = false;
        bool saveDone = false;
        // Means something only once `saveDone` is true.
        bool saveSucceeded = false;
    };

    XSessionManager() = default;
    // The library keeps this object's address for its callbacks, and the destructor frees raw
    // handles, so a copy would free them twice.
    XSessionManager(const XSessionManager&) = delete;
    XSessionManager& operator=(const XSessionManager&) = delete;

    ~XSessionManager()
    {
        for (IceConn connection : qAsConst(mConnections))
            IceCloseConnection(connection);
        // Still null when `start` was never called.
        if (mListeners)
            IceFreeListenObjs(mListenerCount, mListeners);
    }

    // Listens for clients; false (with the reason in `error`) when it can't.
    bool start(QString* error)
    {
        // The library writes its reason here; zeroed, it is a valid empty string even if nothing
        // is written.
        char message[256] = {};
        // A client that goes away must not end the test (the library's default exits).
        IceSetIOErrorHandler([](IceConn) {});
        // `this` comes back as the `data` argument of `newClient`. Listening is tried only after
        // the session protocol has been registered with ICE.
        if (!SmsInitialize("tessaline-test", "1.0", &XSessionManager::newClient, this, &XSessionManager::anyHost,
                           sizeof(message), message)
            || !IceListenForConnections(&mListenerCount, &mListeners, sizeof(message), message)) {
            *error = QString::fromLocal8Bit(message);
            return false;
        }
        // Lets a client in by its host, so the started program needs no authentication cookie.
        for (int i = 0; i < mListenerCount; ++i)
            IceSetHostBasedAuthProc(mListeners[i], &XSessionManager::anyHost);
        // One string with the ids of all listeners, in the form SESSION_MANAGER takes. The library
        // allocates it, and it is freed below once copied.
        char* ids = IceComposeNetworkIdList(mListenerCount, mListeners);
        mAddress = QString::fromLatin1(ids);
        std::free(ids);
        return true;
    }

    QString address() const { return mAddress; }
    // True from the client's registration, not from its mere connection, until it closes or is
    // dropped.
    bool hasClient() const { return mClient != nullptr; }
    const Answer& answer() const { return mAnswer; }

    // Serves the clients for `ms` milliseconds.
    void serve(int ms)
    {
        QElapsedTimer elapsed;
        elapsed.start();
        // At least one round runs, even with `ms` 0. A `continue` in the body goes to the time
        // check, so an idle round still counts against the limit.
        do {
            QVector<pollfd> fds;
            // Listeners come first and connections after them in list order; the index arithmetic
            // below relies on this.
            for (int i = 0; i < mListenerCount; ++i)
                fds << pollfd{IceGetListenConnectionNumber(mListeners[i]), POLLIN, 0};
            for (IceConn connection : qAsConst(mConnections))
                fds << pollfd{IceConnectionNumber(connection), POLLIN, 0};
            if (::poll(fds.data(), nfds_t(fds.size()), 20) <= 0)
                continue;
            for (int i = 0; i < mListenerCount; ++i) {
                if (fds.at(i).revents & POLLIN)
                    accept(mListeners[i]);
            }
            // With two listeners, entry 3 is connection 1. A connection accepted just above has no
            // entry yet and waits for the next round.
            for (int i = mListenerCount; i < fds.size(); ++i) {
                if (!(fds.at(i).revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                IceConn connection = mConnections.value(i - mListenerCount);
                if (!connection)
                    continue;
                // The callbacks set in `newClient` run inside this call. After an I/O error the
                // connection still has to be closed here, hence `drop`; after ConnectionClosed the
                // library has already freed it, so the pointer is only forgotten.
                const IceProcessMessagesStatus status = IceProcessMessages(connection, nullptr, nullptr);
                if (status == IceProcessMessagesIOError)
                    drop(connection);
                else if (status == IceProcessMessagesConnectionClosed)
                    mConnections.removeAll(connection);
            }
        } while (!elapsed.hasExpired(ms));
    }

    // Serves until `done` holds, at most `ms` milliseconds; whether it holds.
    template <typename Done>
    bool serveUntil(Done done, int ms)
    {
        QElapsedTimer elapsed;
        elapsed.start();
        while (!done() && !elapsed.hasExpired(ms)) {
            // Short slices, so `done` is looked at about every 50 ms and the wait may overrun `ms`
            // by about one slice.
            serve(50);
            QCoreApplication::processEvents();
        }
        // Asked once more, so a condition met in the last slice counts although the time is up.
        return done();
    }

    // A logout: the client is asked to save its data, with questions allowed or not, before the
    // session ends.
    void endSession(bool interactionAllowed)
    {
        // Cleared first, so an earlier logout's answer can't be taken for this one. Without a
        // client, nothing else happens. The new answer arrives only while the test serves
        // afterwards.
        mAnswer = Answer();
        if (mClient)
            SmsSaveYourself(mClient, SmSaveBoth, True, interactionAllowed ? SmInteractStyleAny : SmInteractStyleNone, False);
    }

private:
    static Bool anyHost(char*) { return True; }

    static XSessionManager* of(SmPointer data) { return static_cast<XSessionManager*>(data); }

    // Called by the library for each client that sets up the session protocol. The mask tells
    // which callbacks are filled in below, so the two must stay in step. The lambdas capture
    // nothing, as C function pointers require, and reach the manager through `manager_data`.
    static Status newClient(SmsConn client, SmPointer data, unsigned long* mask, SmsCallbacks* callbacks, char**)
    {
        *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
            | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask
            | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask
            | SmsGetPropertiesProcMask;
        callbacks->register_client.callback = [](SmsConn client, SmPointer data, char* previousId) -> Status {
            // Null for a client without an earlier session, which `free` accepts. Any previous id
            // is dropped and a fresh one given.
            std::free(previousId);
            char* id = SmsGenerateClientID(client);
            if (!id)
                return 0;
            SmsRegisterClientReply(client, id);
            std::free(id);
            of(data)->mClient = client;
            return 1;
        };
        callbacks->register_client.manager_data = data;
        callbacks->interact_request.callback = [](SmsConn client, SmPointer data, int) {
            of(data)->mAnswer.interactionAsked = true;
            // Granted at once, without queueing clients that want to ask at the same time.
            SmsInteract(client);
        };
        callbacks->interact_request.manager_data = data;
        callbacks->interact_done.callback = [](SmsConn, SmPointer data, Bool cancel) {
            of(data)->mAnswer.interactionDone = true;
            of(data)->mAnswer.cancelled = cancel;
        };
        callbacks->interact_done.manager_data = data;
        callbacks->save_yourself_request.callback = [](SmsConn, SmPointer, int, Bool, int, Bool, Bool) {};
        callbacks->save_yourself_request.manager_data = data;
        // Phase two is granted without waiting for other clients to finish their first phase.
        callbacks->save_yourself_phase2_request.callback = [](SmsConn client, SmPointer) { SmsSaveYourselfPhase2(client); };
        callbacks->save_yourself_phase2_request.manager_data = data;
        // The client ends its interaction before it reports the save, so `cancelled` is already
        // settled here. Without a cancel nothing more is sent, and the client stays connected
        // until it leaves by itself.
        callbacks->save_yourself_done.callback = [](SmsConn client, SmPointer data, Bool success) {
            XSessionManager* manager = of(data);
            manager->mAnswer.saveDone = true;
            manager->mAnswer.saveSucceeded = success;
            // A cancelled logout leaves the session as it was.
            if (manager->mAnswer.cancelled)
                SmsShutdownCancelled(client);
        };
        callbacks->save_yourself_done.manager_data = data;
        callbacks->close_connection.callback = [](SmsConn client, SmPointer data, int count, char** reasons) {
            SmFreeReasons(count, reasons);
            // Another client's closing must not clear the registered one.
            if (of(data)->mClient == client)
                of(data)->mClient = nullptr;
            SmsCleanUp(client);
        };
        callbacks->close_connection.manager_data = data;
        // The properties are not kept, but the callback owns the array and each entry and must
        // free both.
        callbacks->set_properties.callback = [](SmsConn, SmPointer, int count, SmProp** properties) {
            for (int i = 0; i < count; ++i)
                SmFreeProperty(properties[i]);
            std::free(properties);
        };
        callbacks->set_properties.manager_data = data;
        callbacks->delete_properties.callback = [](SmsConn, SmPointer, int count, char** names) {
            for (int i = 0; i < count; ++i)
                std::free(names[i]);
            std::free(names);
        };
        callbacks->delete_properties.manager_data = data;
        // Answers with an empty list, as none were kept.
        callbacks->get_properties.callback = [](SmsConn client, SmPointer) { SmsReturnProperties(client, 0, nullptr); };
        callbacks->get_properties.manager_data = data;
        Q_UNUSED(client)
        return 1;
    }

    // Runs the handshake to its end before returning, so `mConnections` holds only accepted
    // connections. The 5000 ms limit is checked between messages.
    void accept(IceListenObj listener)
    {
        IceAcceptStatus status;
        IceConn connection = IceAcceptConnection(listener, &status);
        if (!connection)
            return;
        // The connection's own setup, then the client's protocol setup, come as messages.
        QElapsedTimer elapsed;
        elapsed.start();
        while (IceConnectionStatus(connection) == IceConnectPending && !elapsed.hasExpired(5000)) {
            if (IceProcessMessages(connection, nullptr, nullptr) == IceProcessMessagesIOError)
                break;
        }
        if (IceConnectionStatus(connection) == IceConnectAccepted)
            mConnections << connection;
        else
            IceCloseConnection(connection);
    }

    void drop(IceConn connection)
    {
        mConnections.removeAll(connection);
        // The peer is gone, so closing must not negotiate the shutdown with it.
        IceSetShutdownNegotiation(connection, False);
        IceCloseConnection(connection);
        mClient = nullptr;
    }

    int mListenerCount = 0;
    IceListenObj* mListeners = nullptr;
    QString mAddress;
    // In the order of the poll entries that follow the listeners.
    QList<IceConn> mConnections;
    // Released by `SmsCleanUp` in the close callback, not by the destructor.
    SmsConn mClient = nullptr;
    Answer mAnswer;
};
