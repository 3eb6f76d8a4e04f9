#pragma once
// Error carrier filled by failing operations. Errors stack up (the last one is the current
// error) until clearError(). A carrier can be chained under another with
// _addErrorableChild(): every error the child records from then on is also recorded by the
// parent (and its own parents), tagged with the source place given at registration.
// All carriers share one lock, so a worker thread may fill a carrier that the main thread reads.
//
//   bool Loader::load() {
//       if (!file.open(QIODevice::ReadOnly)) { setError(tr("can't open %1").arg(path)); return false; }
//       ...
//   }
//   thread->_addErrorableChild(step, __FILE__, __LINE__);   // or ERRORABLE_ADD_CHILD(thread, step)

#include "ErrorableCode.h"

#include <QList>
#include <QStack>
#include <QString>

// Records `message` on `error` when there is one (setError logs it), else logs it; returns false,
// for `return failOn(error, tr("..."));` in functions that report through an optional carrier.
class Errorable;
bool failOn(Errorable* error, const QString& message);

class Errorable
{
public:
    Errorable() = default;
    // A copy takes the errors, not the links to parent or children.
    Errorable(const Errorable& other);
    Errorable& operator=(const Errorable& other);
    virtual ~Errorable();

    // Records an error (also in every parent) and logs it at failureLevel().
    void setError(const QString& message, int code = 0);
    void setError(const ErrorableCode& error);
    template <typename Enum, typename std::enable_if<std::is_enum<Enum>::value, int>::type = 0>
    void setError(Enum code, const QString& message) { setError(ErrorableCode(code, message)); }
    // Records that the work was stopped on request (a stop is no failure): logged at level 1, in
    // the words of `message`, which the carrier then holds as its error.
    void setStopped(const QString& message, int code = 0);
    // Records a step cut short by the stop of its work (a statement SQLite interrupted): no
    // failure, and not logged: the work logs its stop itself, once, in words.
    void setInterrupted(const QString& message, int code = 0);
    // Records every error of another carrier, in order.
    void addErrors(const Errorable& other);
    void clearError();

    bool hasError() const;
    // The current (last) error; empty / 0 when there is none.
    QString errorMessage() const;
    int errorCode() const;
    ErrorableCode lastError() const;
    // Every recorded error, oldest at the bottom.
    QStack<ErrorableCode> errors() const;
    // All messages, oldest first, one per line.
    QString errorMessages() const;

    // Chains child under this carrier (a child has at most one parent; a later call moves it).
    // The link ends when either side is destroyed or on _removeErrorableChild.
    void _addErrorableChild(Errorable* child, const char* sourceFile, int line);
    void _removeErrorableChild(Errorable* child);

    // The log level of a failure: 2, or 3 (a detail) once the work it belongs to was asked to stop
    // (its thread's interruption, or `stopAsked`): a statement cut short by a stop is no
    // failure, the work logs its stop itself, in words, at level 1.
    static int failureLevel();
    // Whether the work under way on the calling thread was asked to stop (its thread's
    // interruption, or `stopAsked`).
    static bool stopAsked();
    // What else tells that the work under way was asked to stop (one for the process).
    static void setStopAsked(bool (*stopAsked)());

private:
    void recordLocked(const ErrorableCode& error);
    void detachLocked();

    QStack<ErrorableCode> mErrors;
    Errorable* mParent = nullptr;
    QString mSourceInParent;
    int mLineInParent = 0;
    QList<Errorable*> mChildren;
};

#define ERRORABLE_ADD_CHILD(parent, child) (parent)->_addErrorableChild((child), __FILE__, __LINE__)
