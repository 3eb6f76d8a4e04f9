/*
 * Opens libcurl at run time and fills gCurl, the table of function pointers that callers reach
 * through api(). load() runs loadCurl() once, inside a static initialiser: the symbols are
 * resolved, libcrypto and then libcurl are initialised, and gCurlLoaded is raised last. A failure
 * is therefore final for the process, and its text stays in gCurlError.
 */
#include "CurlLibrary.h"

#include "CryptoLibrary.h"
#include "LogUtils.h"

#include <QLibrary>

#include <atomic>

namespace {

// The major version of libcurl's file name (libcurl.so.4), unchanged since 2006.
const int CURL_LIBRARY_VERSION = 4;

CurlLibrary gCurl {};
QString gCurlError;
// Atomic because isLoaded() reads it without waiting for a load() that may still be running on
// another thread.
std::atomic<bool> gCurlLoaded { false };

// Function is deduced from the table's field, so the cast always matches the declared signature,
// variadic ones included.
template <typename Function>
bool resolveCurl(QLibrary& library, const char* name, Function*& function)
{
    function = reinterpret_cast<Function*>(library.resolve(name));
    if (!function)
        gCurlError = QStringLiteral("%1 is missing from %2").arg(QString::fromLatin1(name), library.fileName());
    return function != nullptr;
}

bool loadCurl()
{
    // Destroying a QLibrary does not unload it, so the pointers in gCurl stay valid after this
    // local is gone.
    QLibrary library(QStringLiteral("curl"), CURL_LIBRARY_VERSION);
    if (!library.load()) {
        gCurlError = library.errorString();
        return false;
    }
    // The chain stops at the first symbol not found, so gCurlError names that one.
    if (!resolveCurl(library, "curl_global_init", gCurl.global_init)
        || !resolveCurl(library, "curl_global_cleanup", gCurl.global_cleanup)
        || !resolveCurl(library, "curl_easy_init", gCurl.easy_init)
        || !resolveCurl(library, "curl_easy_setopt", gCurl.easy_setopt)
        || !resolveCurl(library, "curl_easy_perform", gCurl.easy_perform)
        || !resolveCurl(library, "curl_easy_getinfo", gCurl.easy_getinfo)
        || !resolveCurl(library, "curl_easy_cleanup", gCurl.easy_cleanup)
        || !resolveCurl(library, "curl_easy_reset", gCurl.easy_reset)
        || !resolveCurl(library, "curl_easy_strerror", gCurl.easy_strerror)
        || !resolveCurl(library, "curl_slist_append", gCurl.slist_append)
        || !resolveCurl(library, "curl_slist_free_all", gCurl.slist_free_all)
        || !resolveCurl(library, "curl_share_init", gCurl.share_init)
        || !resolveCurl(library, "curl_share_setopt", gCurl.share_setopt))
        return false;
    // libcurl's TLS initialises libcrypto too; its own initialisation, left in place at exit,
    // comes first.
    CryptoLibrary::load();
    const CURLcode code = gCurl.global_init(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK) {
        gCurlError = QString::fromUtf8(gCurl.easy_strerror(code));
        return false;
    }
    gCurlLoaded = true;
    return true;
}

} // namespace

bool CurlLibrary::load()
{
    // Initialised once, by whichever thread comes first; the others wait for it.
    static const bool loaded = [] {
        const bool ok = loadCurl();
        if (!ok)
            LOG_STREAM(2) << "libcurl cannot be loaded: " << gCurlError;
        return ok;
    }();
    return loaded;
}

bool CurlLibrary::isLoaded()
{
    return gCurlLoaded;
}

QString CurlLibrary::errorString()
{
    return gCurlError;
}

const CurlLibrary& CurlLibrary::api()
{
    return gCurl;
}
