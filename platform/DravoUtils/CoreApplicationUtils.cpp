/*
 * Keeps the application's identity in one process-wide object guarded by a mutex, and passes the
 * company, name and version on to QCoreApplication. The setters store a value under the lock and
 * forward it after releasing the lock; the code and the revision are stored here without being
 * forwarded. The getters of the name and version fall back on QCoreApplication's value when none
 * was stored. initStartupVars() forwards the stored values again and registers the error types.
 */
#include "CoreApplicationUtils.h"

#include "ErrorableCode.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>

const char* const CoreApplicationUtils::ICON_APPLICATION = ":/icons/application.png";

namespace {

struct Identity
{
    QMutex mutex;
    int code = 0;
    QString company;
    QString name;
    QString version;
    QString revision;
};

// Built at the first call, which C++11 makes thread-safe, so the setters work however early they
// are called, even from another static initializer.
Identity& identity()
{
    static Identity instance;
    return instance;
}

} // namespace

void CoreApplicationUtils::setApplicationCode(int code)
{
    QMutexLocker lock(&identity().mutex);
    identity().code = code;
}

int CoreApplicationUtils::applicationCode()
{
    QMutexLocker lock(&identity().mutex);
    return identity().code;
}

void CoreApplicationUtils::setApplicationCompanyName(const QString& name)
{
    {
        // The inner block releases the mutex before Qt is called. Qt signals changes of the name
        // and version, and a directly connected slot that called a getter here would deadlock, as
        // the mutex is not recursive.
        QMutexLocker lock(&identity().mutex);
        identity().company = name;
    }
    QCoreApplication::setOrganizationName(name);
}

QString CoreApplicationUtils::applicationCompanyName()
{
    QMutexLocker lock(&identity().mutex);
    return identity().company;
}

void CoreApplicationUtils::setApplicationName(const QString& name)
{
    {
        QMutexLocker lock(&identity().mutex);
        identity().name = name;
    }
    QCoreApplication::setApplicationName(name);
}

QString CoreApplicationUtils::applicationName()
{
    QMutexLocker lock(&identity().mutex);
    // Without a stored name, Qt's own answer is used, which is by default the executable's name.
    return identity().name.isEmpty() ? QCoreApplication::applicationName() : identity().name;
}

void CoreApplicationUtils::setApplicationVersion(const QString& version)
{
    {
        QMutexLocker lock(&identity().mutex);
        identity().version = version;
    }
    QCoreApplication::setApplicationVersion(version);
}

QString CoreApplicationUtils::applicationVersion()
{
    QMutexLocker lock(&identity().mutex);
    return identity().version.isEmpty() ? QCoreApplication::applicationVersion()
                                        : identity().version;
}

void CoreApplicationUtils::setApplicationRevision(const QString& revision)
{
    QMutexLocker lock(&identity().mutex);
    identity().revision = revision;
}

QString CoreApplicationUtils::applicationRevision()
{
    QMutexLocker lock(&identity().mutex);
    return identity().revision;
}

QString CoreApplicationUtils::iconApplication()
{
    return QString::fromLatin1(ICON_APPLICATION);
}

void CoreApplicationUtils::initStartupVars()
{
    // Registration by name lets these types travel through queued signal connections, where Qt has
    // to copy the arguments.
    qRegisterMetaType<ErrorableCode>("ErrorableCode");
    qRegisterMetaType<QStack<ErrorableCode>>("QStack<ErrorableCode>");
    QString company;
    QString name;
    QString version;
    {
        // Takes the three values in one locked step, then calls Qt with the lock released, as the
        // setters do.
        QMutexLocker lock(&identity().mutex);
        company = identity().company;
        name = identity().name;
        version = identity().version;
    }
    // An empty value is not forwarded, so it can't erase what was given to QCoreApplication
    // directly.
    if (!company.isEmpty())
        QCoreApplication::setOrganizationName(company);
    if (!name.isEmpty())
        QCoreApplication::setApplicationName(name);
    if (!version.isEmpty())
        QCoreApplication::setApplicationVersion(version);
}

void CoreApplicationUtils::fixOSXDialogFocusBug()
{
}
