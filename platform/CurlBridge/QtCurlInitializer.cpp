#include "QtCurlInitializer.h"

#include "LogUtils.h"

#include <curl/curl.h>

#include <atomic>

namespace {

std::atomic<int> gActive { 0 };

} // namespace

QtCurlInitializer::QtCurlInitializer()
{
    const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    mInitialized = code == CURLE_OK;
    if (mInitialized)
        ++gActive;
    else
        LOG_STREAM(2) << QStringLiteral("libcurl initialisation failed: %1")
                             .arg(QString::fromUtf8(curl_easy_strerror(code)));
}

QtCurlInitializer::~QtCurlInitializer()
{
    if (!mInitialized)
        return;
    --gActive;
    curl_global_cleanup();
}

bool QtCurlInitializer::isActive()
{
    return gActive > 0;
}
