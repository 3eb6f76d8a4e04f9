/*
 * Turns SQLite result codes into typed errors and back into words for the user. error() stores the
 * code negated, primaryCode() undoes that and drops the extended part, and causeInWords() picks
 * the sentence. why() builds on these and adds fallbacks for errors without a known cause.
 */
#include "SqliteFailure.h"

#include "Errorable.h"
#include "LogUtils.h"
#include "TransactionSqlToken.h"

#include <QCoreApplication>

#include <sqlite3.h>

namespace SqliteFailure {

ErrorableCode error(int code, const QString& message)
{
    return ErrorableCode(Code(-code), message);
}

ErrorableCode lockedElsewhere(const QString& message)
{
    return error(SQLITE_BUSY, message);
}

bool report(Errorable* error, int code, const QString& message)
{
    // The parameter hides the function error(), hence the qualified name in the call below.
    if (error)
        error->setError(SqliteFailure::error(code, message));
    else
        LOG_STREAM(Errorable::failureLevel()) << message;
    return false;
}

int primaryCode(const ErrorableCode& error)
{
    // The minus applies before the mask: a stored -2067 (SQLITE_CONSTRAINT_UNIQUE) gives 2067 &
    // 0xff = 19, SQLITE_CONSTRAINT. A code of another type is not SQLite's and gives 0, which has
    // no words.
    return error.typeName() == ErrorableCode::typeNameOf<Code>() ? -error.code() & 0xff : 0;
}

QString causeInWords(const ErrorableCode& error)
{
    return causeInWords(primaryCode(error));
}

QString causeInWords(int code)
{
    // Masked here too, since a caller may pass an extended code directly: 778 (SQLITE_IOERR_WRITE)
    // becomes 10, SQLITE_IOERR.
    switch (code & 0xff) {
    case SQLITE_FULL:
        return QCoreApplication::translate("SqliteFailure", "the disk is full");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QCoreApplication::translate("SqliteFailure", "another program is writing the project's file");
    case SQLITE_CONSTRAINT:
        return QCoreApplication::translate("SqliteFailure", "a rule of the project's file refused it");
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QCoreApplication::translate("SqliteFailure", "the project's file can't be written");
    case SQLITE_IOERR:
        return QCoreApplication::translate("SqliteFailure", "the disk could not be read or written");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QCoreApplication::translate("SqliteFailure", "the project's file is damaged");
    case SQLITE_CANTOPEN:
        return QCoreApplication::translate("SqliteFailure", "the project's file can't be opened");
    case SQLITE_NOMEM:
        return QCoreApplication::translate("SqliteFailure", "the computer ran out of memory");
    case SQLITE_TOOBIG:
        return QCoreApplication::translate("SqliteFailure", "a value is too large");
    default:
        return QString();
    }
}

QString why(const ErrorableCode& error)
{
    QString words = causeInWords(error);
    // The message is looked at only when the code gave no words, so a known code wins. The test is
    // on the end of the text, so a prefix before it does no harm.
    if (words.isEmpty() && error.errorMessage().endsWith(TransactionSqlToken::lockedElsewhereMessage()))
        words = causeInWords(SQLITE_BUSY);
    return words.isEmpty() ? QCoreApplication::translate("SqliteFailure", "the log says why") : words;
}

} // namespace SqliteFailure
