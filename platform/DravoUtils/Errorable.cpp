/*
 * Keeps a stack of errors per carrier and copies each new error up the chain of parents, so the
 * top carrier sees what failed below it. The recorders take one process-wide lock and hand over to
 * recordLocked(), which climbs the parent links; the readers take the same lock and return copies.
 * The lock is not recursive, so code that holds it must stay with the methods ending in Locked. A
 * recorder that logs does so before taking the lock.
 */
#include "Errorable.h"

#include "LogUtils.h"

#include <QAtomicPointer>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <type_traits>

namespace {

// One lock for every carrier: links cross threads and objects, a single lock cannot deadlock.
QMutex& errorableMutex()
{
    static QMutex mutex;
    return mutex;
}

using StopAsked = bool (*)();
QAtomicPointer<std::remove_pointer<StopAsked>::type> gStopAsked;

} // namespace

int Errorable::failureLevel()
{
    return stopAsked() ? 3 : 2;
}

bool Errorable::stopAsked()
{
    // The acquire load pairs with the release store in setStopAsked(); with a null pointer only
    // the thread's interruption counts.
    const StopAsked asked = gStopAsked.loadAcquire();
    return QThread::currentThread()->isInterruptionRequested() || (asked && asked());
}

void Errorable::setStopAsked(bool (*stopAsked)())
{
    gStopAsked.storeRelease(stopAsked);
}

Errorable::Errorable(const Errorable& other)
{
    QMutexLocker lock(&errorableMutex());
    mErrors = other.mErrors;
}

Errorable& Errorable::operator=(const Errorable& other)
{
    if (this != &other) {
        QMutexLocker lock(&errorableMutex());
        mErrors = other.mErrors;
    }
    return *this;
}

// Children are unlinked, not deleted: otherwise their next error would climb into a destroyed
// parent.
Errorable::~Errorable()
{
    QMutexLocker lock(&errorableMutex());
    detachLocked();
    for (Errorable* child : qAsConst(mChildren))
        child->mParent = nullptr;
    mChildren.clear();
}

void Errorable::setError(const QString& message, int code)
{
    setError(ErrorableCode(message, code));
}

void Errorable::setError(const ErrorableCode& error)
{
    // Read once, so that the logged level and the wording agree even if a stop arrives in between.
    const int level = failureLevel();
    LOG_STREAM(level) << (level == 2 ? "error " : "after a stop, error ") << error.code() << ": " << error.errorMessage();
    QMutexLocker lock(&errorableMutex());
    recordLocked(error);
}

void Errorable::setStopped(const QString& message, int code)
{
    LOG_STREAM(1) << "stopped: " << message;
    QMutexLocker lock(&errorableMutex());
    recordLocked(ErrorableCode(message, code));
}

void Errorable::setInterrupted(const QString& message, int code)
{
    QMutexLocker lock(&errorableMutex());
    recordLocked(ErrorableCode(message, code));
}

void Errorable::addErrors(const Errorable& other)
{
    if (&other == this)
        return;
    QMutexLocker lock(&errorableMutex());
    // When other is a parent of this carrier, recordLocked() pushes onto its stack too, so the
    // loop runs over a copy.
    const QStack<ErrorableCode> copy = other.mErrors;
    for (const ErrorableCode& error : copy)
        recordLocked(error);
}

void Errorable::clearError()
{
    QMutexLocker lock(&errorableMutex());
    mErrors.clear();
}

bool Errorable::hasError() const
{
    QMutexLocker lock(&errorableMutex());
    return !mErrors.isEmpty();
}

QString Errorable::errorMessage() const
{
    return lastError().errorMessage();
}

int Errorable::errorCode() const
{
    return lastError().code();
}

ErrorableCode Errorable::lastError() const
{
    QMutexLocker lock(&errorableMutex());
    return mErrors.isEmpty() ? ErrorableCode() : mErrors.top();
}

QStack<ErrorableCode> Errorable::errors() const
{
    QMutexLocker lock(&errorableMutex());
    return mErrors;
}

QString Errorable::errorMessages() const
{
    QStringList messages;
    for (const ErrorableCode& error : errors())
        messages << error.errorMessage();
    return messages.join('\n');
}

void Errorable::_addErrorableChild(Errorable* child, const char* sourceFile, int line)
{
    if (!child || child == this)
        return;
    QMutexLocker lock(&errorableMutex());
    // Refuse a link that would close a cycle.
    for (Errorable* ancestor = this; ancestor; ancestor = ancestor->mParent) {
        // With B under A, a call on B with child A meets A here and returns; a closed ring would
        // make recordLocked() climb forever.
        if (ancestor == child)
            return;
    }
    // Leaves the former parent first, so that one child list at most holds it.
    child->detachLocked();
    child->mParent = this;
    child->mSourceInParent = QString::fromUtf8(sourceFile ? sourceFile : "");
    child->mLineInParent = line;
    mChildren.append(child);
}

void Errorable::_removeErrorableChild(Errorable* child)
{
    if (!child)
        return;
    QMutexLocker lock(&errorableMutex());
    if (child->mParent == this)
        child->detachLocked();
}

void Errorable::recordLocked(const ErrorableCode& error)
{
    mErrors.push(error);
    // Each parent gets the error tagged with where its child was registered.
    const Errorable* from = this;
    for (Errorable* parent = mParent; parent; parent = parent->mParent) {
        ErrorableCode tagged = error;
        tagged.setSource(from->mSourceInParent, from->mLineInParent);
        parent->mErrors.push(tagged);
        from = parent;
    }
}

void Errorable::detachLocked()
{
    if (mParent) {
        mParent->mChildren.removeAll(this);
        mParent = nullptr;
    }
}

bool failOn(Errorable* error, const QString& message)
{
    if (error)
        error->setError(message);
    else
        LOG_STREAM(Errorable::failureLevel()) << message;
    return false;
}
