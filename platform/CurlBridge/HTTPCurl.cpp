/*
 * Runs GET and POST requests to their end and reports through the return value, the error and the
 * status. The blocking and the background calls all end in request(), which checks the address,
 * loads libcurl, builds the header list and hands perform() a function that sets up the handle.
 * Cookies sit in one share used by every request, so a session opened through one client also
 * serves the others. libcurl must be loaded before CookieShare::instance() is first called,
 * because its constructor already calls the library.
 */
#include "HTTPCurl.h"

#include "CurlLibrary.h"
#include "LogUtils.h"

#include <QMutex>
#include <QUrl>

namespace {

// One cookie store for the process, shared by every handle under a lock.
class CookieShare
{
public:
    static CookieShare& instance()
    {
        static CookieShare share;
        return share;
    }
    CURLSH* handle() const { return mShare; }

private:
    CookieShare()
    {
        mShare = curlApi().share_init();
        curlApi().share_setopt(mShare, CURLSHOPT_LOCKFUNC, lock);
        curlApi().share_setopt(mShare, CURLSHOPT_UNLOCKFUNC, unlock);
        // libcurl hands this pointer back to lock and unlock. The object is a function static, so
        // the address of the mutex stays the same for every transfer.
        curlApi().share_setopt(mShare, CURLSHOPT_USERDATA, &mMutex);
        curlApi().share_setopt(mShare, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    }
    // The kind of data and of access is ignored: one exclusive lock serves them all, readers
    // included.
    static void lock(CURL*, curl_lock_data, curl_lock_access, void* mutex) { static_cast<QMutex*>(mutex)->lock(); }
    static void unlock(CURL*, curl_lock_data, void* mutex) { static_cast<QMutex*>(mutex)->unlock(); }

    CURLSH* mShare = nullptr;
    QMutex mMutex;
};

} // namespace

HTTPCurl::HTTPCurl(QObject* parent)
    : CurlClient(parent)
{
}

HTTPCurl::~HTTPCurl()
{
    // The background calls capture this and write mResponse and mStatus, so the worker has to end
    // before these members are destroyed.
    waitForFinished();
}

bool HTTPCurl::setHeader(const QByteArray& name, const QByteArray& value)
{
    // A colon in the name would move the place where the header splits, and a line break would
    // start another header. fromLatin1 maps each byte to one character, so the check sees every
    // byte.
    if (name.isEmpty() || name.contains(':') || hasControlCharacter(QString::fromLatin1(name))
        || hasControlCharacter(QString::fromLatin1(value))) {
        setError(tr("The request header \"%1\" is not valid.").arg(printable(QString::fromLatin1(name))));
        return false;
    }
    // Names are compared without regard to case: setting "x-id" after "X-Id" changes the value and
    // keeps the first spelling.
    for (auto& header : mHeaders) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return true;
        }
    }
    mHeaders.append(qMakePair(name, value));
    return true;
}

bool HTTPCurl::isAcceptedUrl(const QString& url)
{
    if (hasControlCharacter(url))
        return false;
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
           && !parsed.host().isEmpty();
}

bool HTTPCurl::getData(const QString& url, QByteArray& body)
{
    return request(url, nullptr, QByteArray(), body);
}

bool HTTPCurl::postData(const QString& url, const QByteArray& data, QByteArray& reply, const QByteArray& contentType)
{
    return request(url, &data, contentType, reply);
}

void HTTPCurl::startGet(const QString& url)
{
    startInBackground([this, url] { return request(url, nullptr, QByteArray(), mResponse); });
}

void HTTPCurl::startPost(const QString& url, const QByteArray& data, const QByteArray& contentType)
{
    // The body is captured by value because request() only gets a pointer to it, and the caller's
    // array may be gone when the worker runs.
    startInBackground([this, url, data, contentType] { return request(url, &data, contentType, mResponse); });
}

bool HTTPCurl::request(const QString& url, const QByteArray* postBody, const QByteArray& contentType, QByteArray& reply)
{
    // Cleared before any check, so a refused address does not leave the status or body of an
    // earlier call.
    mStatus = 0;
    reply.clear();
    const QString method = postBody ? QStringLiteral("POST") : QStringLiteral("GET");
    if (!isAcceptedUrl(url)) {
        setError(tr("The address \"%1\" is not a valid http:// or https:// address.").arg(printable(loggableUrl(url))));
        return false;
    }
    LOG_STREAM(3) << method << " " << loggableUrl(url);
    if (!loadLibrary(method + QLatin1Char(' ') + loggableUrl(url)))
        return false;

    const QByteArray encodedUrl = QUrl(url).toEncoded();
    curl_slist* headers = nullptr;
    // No "Expect: 100-continue" round trip before a body.
    headers = curlApi().slist_append(headers, "Expect:");
    if (postBody)
        headers = curlApi().slist_append(headers, ("Content-Type: " + contentType).constData());
    for (const auto& header : mHeaders)
        headers = curlApi().slist_append(headers, (header.first + ": " + header.second).constData());

    const int timeout = options().timeoutMsec;
    // Captures by reference, so encodedUrl, headers and the body behind postBody must stay alive
    // until perform() returns.
    const auto configure = [&](CURL* handle) {
        curlApi().easy_setopt(handle, CURLOPT_URL, encodedUrl.constData());
        curlApi().easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
        curlApi().easy_setopt(handle, CURLOPT_TIMEOUT_MS, long(timeout));
        curlApi().easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
        curlApi().easy_setopt(handle, CURLOPT_SHARE, CookieShare::instance().handle());
        curlApi().easy_setopt(handle, CURLOPT_COOKIEFILE, "");
        curlApi().easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
        if (postBody) {
            curlApi().easy_setopt(handle, CURLOPT_POST, 1L);
            curlApi().easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(postBody->size()));
            // libcurl keeps this pointer and does not copy the body. The size is given apart, so a
            // body with zero bytes in it is sent whole.
            curlApi().easy_setopt(handle, CURLOPT_POSTFIELDS, postBody->constData());
        } else {
            curlApi().easy_setopt(handle, CURLOPT_HTTPGET, 1L);
            // Set for GET only: a POST answered with 302 ends with that status, which failed()
            // counts as an error.
            curlApi().easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
            curlApi().easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
            curlApi().easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        }
    };
    const auto failed = [](const Result& result) {
        return result.code != CURLE_OK || result.status < 200 || result.status >= 300;
    };
    // Stays empty for a POST, since repeating one could carry out its action twice.
    Retryable retryable;
    if (!postBody) {
        retryable = [](const Result& result) {
            if (result.code != CURLE_OK)
                return isTransient(result.code);
            // Gateway and overload answers may pass, so they qualify for a retry; a 404 or a 500
            // does not.
            return result.status == 502 || result.status == 503 || result.status == 504;
        };
    }
    const Result result = perform(configure, &reply, failed, retryable);
    // libcurl uses the list without copying it, so it is freed only after the transfer, and before
    // the returns below.
    curlApi().slist_free_all(headers);
    mStatus = int(result.status);

    const QString what = method + QLatin1Char(' ') + loggableUrl(url);
    // Tested before the status: a transfer cut off halfway can already carry status 200.
    if (result.code != CURLE_OK) {
        setCurlError(what, result);
        return false;
    }
    if (failed(result)) {
        setError(tr("%1: the server answered with HTTP status %2").arg(what).arg(result.status), int(result.status));
        return false;
    }
    return true;
}

void HTTPCurl::clearLocalSessionCookie()
{
    // Before the first transfer, libcurl is not loaded and holds no cookie.
    if (!CurlLibrary::isLoaded())
        return;
    CURL* handle = curlApi().easy_init();
    if (!handle)
        return;
    curlApi().easy_setopt(handle, CURLOPT_SHARE, CookieShare::instance().handle());
    // A short-lived handle tied to the share is enough: "ALL" erases every cookie held there, not
    // only session ones, and no request is sent.
    curlApi().easy_setopt(handle, CURLOPT_COOKIELIST, "ALL");
    curlApi().easy_cleanup(handle);
}
