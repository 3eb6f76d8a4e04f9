#include "CurlClient.h"

#include "CurlLibrary.h"
#include "LogUtils.h"
#include "UnattendedClose.h"

#include <QIODevice>
#include <QUrl>
#include <QVector>

#include <mutex>

namespace {

struct Sink
{
    QByteArray* data = nullptr;
    qint64 cap = 0;
    qint64 received = 0;
    bool tooLarge = false;
};

size_t writeToSink(char* bytes, size_t size, size_t count, void* userData)
{
    Sink* sink = static_cast<Sink*>(userData);
    const qint64 length = qint64(size * count);
    sink->received += length;
    if (sink->cap > 0 && sink->received > sink->cap) {
        sink->tooLarge = true;
        return 0; // stops the transfer with CURLE_WRITE_ERROR
    }
    if (sink->data)
        sink->data->append(bytes, int(length));
    return size * count;
}

size_t readFromDevice(char* buffer, size_t size, size_t count, void* userData)
{
    QIODevice* device = static_cast<QIODevice*>(userData);
    const qint64 read = device->read(buffer, qint64(size * count));
    return read < 0 ? CURL_READFUNC_ABORT : size_t(read);
}

// Idle easy handles of finished calls that keep their connections open (keep-alive) for the
// next call, whichever thread makes it: a synchronisation's calls come one after another, each
// on a short-lived thread, and a new connection each would wait for a free worker of a busy
// server. One thread uses a handle at a time; a handle comes back reset (no option, callback or
// buffer of the call that used it), its connections and TLS sessions kept. Never destroyed:
// emptied before libcurl's global cleanup (releaseIdleHandles).
struct IdleHandles
{
    std::mutex mutex;
    QVector<CURL*> handles;
};
const int MAX_IDLE_HANDLES = 4;

IdleHandles& idleHandles()
{
    static IdleHandles* pool = new IdleHandles;
    return *pool;
}

CURL* takeHandle(bool reused)
{
    if (reused) {
        IdleHandles& pool = idleHandles();
        std::lock_guard<std::mutex> lock(pool.mutex);
        if (!pool.handles.isEmpty())
            return pool.handles.takeLast();
    }
    return curlApi().easy_init();
}

void giveBackHandle(CURL* handle, bool reused)
{
    if (reused) {
        // The cookie files named to a handle outlive a reset, one entry per request: forgotten
        // first (the cookies themselves stay in the share that holds them).
        curlApi().easy_setopt(handle, CURLOPT_COOKIEFILE, static_cast<const char*>(nullptr));
        curlApi().easy_reset(handle);
        IdleHandles& pool = idleHandles();
        std::lock_guard<std::mutex> lock(pool.mutex);
        if (pool.handles.size() < MAX_IDLE_HANDLES) {
            pool.handles << handle;
            return;
        }
    }
    curlApi().easy_cleanup(handle);
}

} // namespace

void CurlClient::releaseIdleHandles()
{
    IdleHandles& pool = idleHandles();
    std::lock_guard<std::mutex> lock(pool.mutex);
    for (CURL* handle : qAsConst(pool.handles))
        curlApi().easy_cleanup(handle);
    pool.handles.clear();
}

CurlClient::CurlClient(QObject* parent)
    : QObject(parent)
{
}

CurlClient::~CurlClient()
{
    waitForFinished();
}

void CurlClient::waitForFinished()
{
    if (mWorker)
        mWorker->wait();
}

int CurlClient::onProgress(void* client, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow)
{
    CurlClient* self = static_cast<CurlClient*>(client);
    if (self->mAbort)
        return 1;
    // The program closes with nobody there and the thread of this call was asked to stop: a
    // transfer under way when the close began ends now, even one the host holds with no byte
    // moving; one started since (the stopped work's clean-up on its host) ends once the close
    // has run UnattendedClose::CLEANUP_MS.
    if (UnattendedClose::isOn() && QThread::currentThread()->isInterruptionRequested()
        && (!self->mStartedUnattended || UnattendedClose::elapsedMs() > UnattendedClose::CLEANUP_MS))
        return 1;
    const bool uploading = ulTotal > 0 || ulNow > 0;
    const qint64 done = uploading ? qint64(ulNow) : qint64(dlNow);
    const qint64 total = uploading ? qint64(ulTotal) : qint64(dlTotal);
    // libcurl calls back many times a second: only changes are passed on.
    if ((done > 0 || total > 0) && (done != self->mProgressDone || total != self->mProgressTotal)) {
        self->mProgressDone = done;
        self->mProgressTotal = total;
        emit self->progress(done, total);
    }
    return 0;
}

CurlClient::Result CurlClient::perform(const Configure& configure, QByteArray* response, const Failed& failed,
                                       const Retryable& retryable, QIODevice* upload)
{
    Result result;
    if (!CurlLibrary::load()) {
        result.code = CURLE_FAILED_INIT;
        result.detail = CurlLibrary::errorString();
        return result;
    }
    // A blocking call starts afresh; a background call keeps an abort() made since its start.
    if (QThread::currentThread() != mWorker)
        mAbort = false;
    const int attempts = retryable ? 1 + qMax(0, mOptions.retries) : 1;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        mLastAttempts = attempt;
        if (attempt > 1) {
            // Back-off, cut short by abort().
            const int delay = mOptions.retryDelayMsec << qMin(attempt - 2, 10);
            for (int waited = 0; waited < delay && !mAbort; waited += 50)
                QThread::msleep(50);
            LOG_STREAM(1) << "retry " << attempt << " of " << attempts << " after: " << result.detail;
        }
        if (mAbort) {
            result = Result();
            result.code = CURLE_ABORTED_BY_CALLBACK;
            result.detail = QString::fromUtf8(curlApi().easy_strerror(result.code));
            return result;
        }
        if (response)
            response->clear();
        mProgressDone = -1;
        mProgressTotal = -1;
        Sink sink;
        sink.data = response;
        sink.cap = mOptions.maxResponseBytes;
        char errorBuffer[CURL_ERROR_SIZE] = { 0 };

        CURL* handle = takeHandle(mReusesConnections);
        if (!handle) {
            result.code = CURLE_FAILED_INIT;
            result.detail = QString::fromUtf8(curlApi().easy_strerror(result.code));
            return result;
        }
        curlApi().easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        curlApi().easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
        curlApi().easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, long(mOptions.connectTimeoutMsec));
        curlApi().easy_setopt(handle, CURLOPT_WRITEFUNCTION, writeToSink);
        curlApi().easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
        if (mOptions.maxResponseBytes > 0)
            curlApi().easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(mOptions.maxResponseBytes));
        curlApi().easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
        curlApi().easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, onProgress);
        curlApi().easy_setopt(handle, CURLOPT_XFERINFODATA, this);
        if (upload) {
            curlApi().easy_setopt(handle, CURLOPT_READFUNCTION, readFromDevice);
            curlApi().easy_setopt(handle, CURLOPT_READDATA, upload);
        }
        configure(handle);

        result = Result();
        mStartedUnattended = UnattendedClose::isOn();
        result.code = curlApi().easy_perform(handle);
        curlApi().easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &result.status);
        giveBackHandle(handle, mReusesConnections);

        result.tooLarge = sink.tooLarge || result.code == CURLE_FILESIZE_EXCEEDED;
        if (result.tooLarge && response)
            response->clear();
        if (result.code != CURLE_OK)
            result.detail = errorBuffer[0] ? QString::fromUtf8(errorBuffer).trimmed()
                                           : QString::fromUtf8(curlApi().easy_strerror(result.code));
        if (!failed(result))
            return result;
        if (result.tooLarge || mAbort || !retryable || !retryable(result))
            return result;
        // A stopped work closing with the program gets no second try.
        if (UnattendedClose::isOn() && QThread::currentThread()->isInterruptionRequested())
            return result;
    }
    return result;
}

bool CurlClient::loadLibrary(const QString& what)
{
    if (CurlLibrary::load())
        return true;
    Result result;
    result.code = CURLE_FAILED_INIT;
    result.detail = CurlLibrary::errorString();
    setCurlError(what, result);
    return false;
}

void CurlClient::setCurlError(const QString& what, const Result& result)
{
    QString reason;
    if (result.tooLarge)
        reason = tr("the answer is larger than the limit of %1 MB").arg(double(mOptions.maxResponseBytes) / (1024 * 1024), 0, 'f', 1);
    else if (result.code == CURLE_OPERATION_TIMEDOUT)
        reason = tr("no answer within %1 seconds").arg(mOptions.timeoutMsec / 1000.0, 0, 'f', 1);
    else if (result.code == CURLE_ABORTED_BY_CALLBACK)
        reason = tr("the transfer was cancelled");
    else
        reason = result.detail;
    setError(ErrorableCode(result.code, tr("%1: %2 (error %3)").arg(what, reason).arg(int(result.code))));
}

bool CurlClient::isTransient(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_FTP_ACCEPT_TIMEOUT:
        return true;
    default:
        return false;
    }
}

void CurlClient::startInBackground(const std::function<bool()>& call)
{
    if (mWorker) {
        setError(tr("A transfer is already running."));
        QMetaObject::invokeMethod(this, [this] { emit finished(false); }, Qt::QueuedConnection);
        return;
    }
    mAbort = false;
    QThread* worker = QThread::create([this, call] { mWorkerResult = call(); });
    worker->setParent(this);
    mWorker = worker;
    connect(worker, &QThread::finished, this, [this, worker] {
        mWorker = nullptr;
        worker->deleteLater();
        emit finished(mWorkerResult);
    });
    worker->start();
}

QString CurlClient::loggableUrl(const QString& url)
{
    return QUrl(url).toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

bool CurlClient::hasControlCharacter(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    return false;
}

QString CurlClient::printable(const QString& text)
{
    QString shown = text.left(200);
    for (QChar& c : shown)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char('?');
    return shown;
}
