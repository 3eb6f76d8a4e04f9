/*
 * Counts the living initializers; the last one to go frees the idle handles, then cleans up
 * libcurl if it was loaded.
 */
#include "QtCurlInitializer.h"

#include "CurlClient.h"

#include "CurlLibrary.h"

#include <atomic>

namespace {

std::atomic<int> gActive { 0 };

} // namespace

QtCurlInitializer::QtCurlInitializer()
{
    ++gActive;
}

QtCurlInitializer::~QtCurlInitializer()
{
    if (--gActive == 0 && CurlLibrary::isLoaded()) {
        CurlClient::releaseIdleHandles();
        curlApi().global_cleanup();
    }
}

bool QtCurlInitializer::isActive()
{
    return gActive > 0;
}
