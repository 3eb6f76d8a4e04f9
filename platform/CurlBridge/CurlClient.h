#pragma once
// What HTTPCurl and FTPCurl share: the limits of a transfer, retries with back-off, progress,
// abort, the error texts, and running a call on a worker thread.
//
// Every transfer has a time-out, a cap on the size of what it receives, and reports progress
// through progress(). Only calls that can be repeated without effect (HTTP GET, FTP read and
// list) are retried, and only after a failure that may pass (no connection, time-out, a
// dropped answer, HTTP 502/503/504); the delay doubles after each attempt.
//
// The blocking calls (HTTPCurl::getData, FTPCurl::putFile...) are for worker code. The GUI
// thread uses the start...() forms, which run the same call on a thread of their own and
// emit finished(bool) back on the client's thread; the results are read from the client then.
//
//   HTTPCurl* http = new HTTPCurl(this);
//   connect(http, &CurlClient::finished, this, [http](bool ok) {
//       if (!ok) showWarning(http->errorMessage()); else use(http->responseBody());
//   });
//   http->startGet(url);
//
// Calls that may reach the server twice without effect can reuse the connections of the calls
// before them (setReusesConnections, keep-alive): a finished call's libcurl handle, reset, waits
// for the next such call of any thread, its connections open.
//
// Failures fill the Errorable: a libcurl failure as a typed CURLcode error (with libcurl's
// detail), an HTTP status as a plain error whose code is the status. No password, header
// value or query text is ever logged.

#include "Errorable.h"

#include <QObject>
#include <QThread>

#include <atomic>
#include <functional>

#include <curl/curl.h>

class QIODevice;

class CurlClient : public QObject, public Errorable
{
    Q_OBJECT
public:
    struct Options
    {
        // HTTP: the whole call; FTP: the longest time without any byte moving.
        int timeoutMsec = 60000;
        int connectTimeoutMsec = 15000;
        // Larger answers are refused (the body read so far is dropped).
        qint64 maxResponseBytes = 50LL * 1024 * 1024;
        // Further attempts of a repeatable call after a failure that may pass.
        int retries = 2;
        // Delay before the first retry; doubled before each next one.
        int retryDelayMsec = 500;
    };

    explicit CurlClient(QObject* parent = nullptr);
    ~CurlClient() override;

    Options options() const { return mOptions; }
    void setOptions(const Options& options) { mOptions = options; }

    // Attempts made by the last call (1 when it did not retry).
    int lastAttempts() const { return mLastAttempts; }

    // Asks the running transfer (and its waits between retries) to stop; it fails soon after.
    // The next call starts afresh.
    void abort() { mAbort = true; }
    // True while a start...() call runs.
    bool isRunning() const { return mWorker != nullptr; }
    // Blocks until the running start...() call ends (finished() is still emitted later).
    void waitForFinished();

    // Whether the calls take a connection a finished call left open, and leave theirs open for
    // the next call of any client and thread (off by default). Only for calls the server may get
    // twice without effect: libcurl sends a call again on a new connection when the one it took
    // turns out closed, and the server may have read it before it closed.
    void setReusesConnections(bool reuse) { mReusesConnections = reuse; }
    // Closes the connections kept open between calls (before libcurl's global cleanup).
    static void releaseIdleHandles();

signals:
    // Bytes moved so far and expected in all (0 when unknown); emitted from the transfer's thread.
    void progress(qint64 done, qint64 total);
    // End of a start...() call, on the client's thread.
    void finished(bool ok);

protected:
    struct Result
    {
        CURLcode code = CURLE_OK;
        long status = 0; // protocol response code (HTTP status, last FTP reply)
        QString detail;  // libcurl's own detail text
        bool tooLarge = false;
    };
    // Sets the transfer's own options (URL, method, headers...) on a fresh handle.
    using Configure = std::function<void(CURL*)>;
    // Whether a failed attempt may be tried again.
    using Retryable = std::function<bool(const Result&)>;
    // Failure of an attempt seen by the caller (a transfer without libcurl error may still fail).
    using Failed = std::function<bool(const Result&)>;

    // Runs the transfer, again while it fails and `retryable` says so (empty: never), within
    // Options::retries. The answer lands in `response` (null: dropped). `upload` is read
    // from its current position when given.
    Result perform(const Configure& configure, QByteArray* response, const Failed& failed,
                   const Retryable& retryable, QIODevice* upload = nullptr);

    // Loads libcurl (CurlLibrary) for the call `what`; false, with the error set, when it cannot.
    bool loadLibrary(const QString& what);
    // Records the libcurl failure of `result` with `what` (the operation) in front.
    void setCurlError(const QString& what, const Result& result);
    // Transient libcurl failures (no connection, time-out, dropped answer).
    static bool isTransient(CURLcode code);
    // Failed: any libcurl error. Retryable: a transient one.
    static bool curlFailed(const Result& result) { return result.code != CURLE_OK; }
    static bool transientCurlFailure(const Result& result) { return isTransient(result.code); }

    // Runs `call` on a worker thread; finished(result) follows on this object's thread.
    void startInBackground(const std::function<bool()>& call);

    // Text that is safe to log for a URL: scheme, host, port and path only.
    static QString loggableUrl(const QString& url);
    // True when `text` holds a control character (line breaks included).
    static bool hasControlCharacter(const QString& text);
    // `text` for an error message: control characters as "?", at most 200 characters.
    static QString printable(const QString& text);

private:
    static int onProgress(void* client, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow);

    Options mOptions;
    std::atomic<bool> mAbort { false };
    std::atomic<int> mLastAttempts { 0 };
    qint64 mProgressDone = -1; // last progress passed on, on the transfer's thread
    qint64 mProgressTotal = -1;
    bool mStartedUnattended = false; // the transfer began once the program was closing unattended
    QThread* mWorker = nullptr;
    bool mWorkerResult = false;
    bool mReusesConnections = false;
};
