#pragma once
// Why an SQLite statement failed, in the merchant's words. The statements run by
// SqlSession::exec and SqlRowWriter::exec record SQLite's result code with their error (a code
// of the type SqliteFailure::Code), so that whoever shows the failure can say its cause
// ("the disk is full") while the statement and SQLite's own text stay in the log.
//
//   if (!rows.exec(&error, context))
//       warn(tr("The copy failed: %1.").arg(SqliteFailure::why(error.lastError())));

#include "ErrorableCode.h"

#include <QString>

class Errorable;

namespace SqliteFailure {

// An SQLite result code (primary or extended), as an error's typed code. It is held negated:
// read as a plain code (Errorable::errorCode()), it is never one of the program's own codes.
enum Code : int {};

// The error `message` carrying SQLite's result `code`.
ErrorableCode error(int code, const QString& message);
// The error `message` of a write lock another program holds (SQLITE_BUSY).
ErrorableCode lockedElsewhere(const QString& message);
// Records it on `error` (logged there), else logs it; false, for `return report(...)`.
bool report(Errorable* error, int code, const QString& message);
// SQLite's primary result code that `error` carries; 0 when it carries none.
int primaryCode(const ErrorableCode& error);
// The cause of the failure in words, for a sentence ("the disk is full"); empty when the error
// carries no SQLite code whose cause the merchant can be told.
QString causeInWords(const ErrorableCode& error);
QString causeInWords(int code);
// The cause for a sentence told to the merchant ("The address could not be saved: %1"):
// causeInWords(), that another program holds the project's file (a transaction that gave up
// for its lock), else that the log says why (the failure's own text is there).
QString why(const ErrorableCode& error);

} // namespace SqliteFailure
