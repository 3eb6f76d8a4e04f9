/*
 * Keeps web-service sessions by shop address, and the password provider, in one cache that all
 * instances and threads share. The manager objects hold no state of their own, so a temporary one
 * is enough for a call. One mutex guards both the sessions and the provider, and sessions are
 * handed out as copies.
 */
#include "AuthenticationCacheManager.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {

// Shared by every thread of the process: a worker's login serves the next worker.
struct Cache
{
    QMutex mutex;
    QHash<QString, AuthenticationCacheManager::Session> sessions;
    AuthenticationCacheManager::PasswordProvider provider;
};

Cache& cache()
{
    // Created at the first use; C++ makes this initialisation thread-safe.
    static Cache instance;
    return instance;
}

} // namespace

void AuthenticationCacheManager::setPasswordProvider(PasswordProvider provider)
{
    QMutexLocker lock(&cache().mutex);
    cache().provider = std::move(provider);
}

bool AuthenticationCacheManager::password(const WebServiceSettings& settings, QString& password) const
{
    // Copied under the lock, so that another thread may install a new provider while this one
    // runs.
    PasswordProvider provider;
    {
        QMutexLocker lock(&cache().mutex);
        provider = cache().provider;
    }
    // Called unlocked: a provider may ask the merchant and take its time.
    return provider && provider(settings, password);
}

bool AuthenticationCacheManager::session(const QString& url, Session& session) const
{
    QMutexLocker lock(&cache().mutex);
    const auto found = cache().sessions.constFind(url);
    // A session lapsing at this very millisecond already counts as lapsed. It stays in the table
    // until it is replaced or removed.
    if (found == cache().sessions.constEnd() || found->expiresAtMsec <= QDateTime::currentMSecsSinceEpoch())
        return false;
    session = *found;
    return true;
}

void AuthenticationCacheManager::setSession(const QString& url, const Session& session)
{
    QMutexLocker lock(&cache().mutex);
    cache().sessions.insert(url, session);
}

void AuthenticationCacheManager::extendSession(const QString& url, const QString& id, qint64 expiresAtMsec)
{
    QMutexLocker lock(&cache().mutex);
    auto found = cache().sessions.find(url);
    // The id is compared because another thread may have logged in again meanwhile: a late answer
    // for the old session must not extend the new one. The maximum keeps answers that arrive out
    // of order from shortening it: 5000 stays when 4000 comes later.
    if (found != cache().sessions.end() && found->id == id)
        found->expiresAtMsec = qMax(found->expiresAtMsec, expiresAtMsec);
}

void AuthenticationCacheManager::removeSession(const QString& url)
{
    QMutexLocker lock(&cache().mutex);
    cache().sessions.remove(url);
}

void AuthenticationCacheManager::removeCache()
{
    QMutexLocker lock(&cache().mutex);
    cache().sessions.clear();
}
