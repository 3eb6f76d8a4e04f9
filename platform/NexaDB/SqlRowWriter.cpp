/*
 * Binds values to a prepared statement and runs it, through SQLite's handle when the query has one
 * and through the QSqlQuery otherwise; the methods branch on mStatement for this. The bind methods
 * return nothing: the first SQLite error stays in mBindResult and the first unpaired surrogate in
 * mInvalidText, and exec reports them instead of running the statement. On the SQLite path exec
 * then drops the values, the kept texts and both marks, so one writer can serve row after row,
 * provided that each row binds all its values again.
 */
#include "SqlRowWriter.h"

#include "Errorable.h"
#include "SqlRowReader.h"
#include "SqlSession.h"
#include "SqliteFailure.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QTime>

#include <sqlite3.h>

SqlRowWriter::SqlRowWriter(QSqlQuery* query)
    : mQuery(query)
    , mStatement(SqlRowReader::statementOf(query))
{
    // SQLite refuses to bind to a statement that was stepped and not reset, and a cached query may
    // have been left in that state by its last use.
    if (mStatement)
        sqlite3_reset(mStatement);
}

SqlRowWriter::~SqlRowWriter()
{
    // The texts bound in place go with the writer.
    if (mStatement)
        sqlite3_clear_bindings(mStatement);
}

void SqlRowWriter::bindNull(int index)
{
    if (!mStatement) {
        mQuery->bindValue(index, QVariant());
        return;
    }
    // Positions count from 0 here and from 1 in SQLite. Once a bind has failed, later ones are
    // skipped, so the first error code is the one exec finds.
    mBindResult = mBindResult ? mBindResult : sqlite3_bind_null(mStatement, index + 1);
}

void SqlRowWriter::bindInteger(int index, qint64 value)
{
    if (!mStatement) {
        mQuery->bindValue(index, qlonglong(value));
        return;
    }
    mBindResult = mBindResult ? mBindResult : sqlite3_bind_int64(mStatement, index + 1, value);
}

void SqlRowWriter::bindReal(int index, double value)
{
    if (!mStatement) {
        mQuery->bindValue(index, value);
        return;
    }
    mBindResult = mBindResult ? mBindResult : sqlite3_bind_double(mStatement, index + 1, value);
}

void SqlRowWriter::bindText(int index, const QString& text)
{
    if (!mStatement) {
        mQuery->bindValue(index, text);
        return;
    }
    if (text.isNull()) {
        bindNull(index);
        return;
    }
    // SQLite would read a lone surrogate as half of a pair (see SqlSession::exec); valid
    // UTF-16 gives the same UTF-8 here as in SQLite's own conversion.
    if (mInvalidText < 0 && !text.isValidUtf16())
        mInvalidText = index;
    // SQLITE_STATIC makes SQLite read these bytes in place when the statement runs, so mTexts has
    // to own them until then. Growing mTexts moves the QByteArray objects but not the characters
    // they point to, so pointers bound earlier stay good.
    mTexts.append(text.toUtf8());
    const QByteArray& utf8 = mTexts.last();
    mBindResult = mBindResult ? mBindResult
                              : sqlite3_bind_text(mStatement, index + 1, utf8.constData(), utf8.size(), SQLITE_STATIC);
}

void SqlRowWriter::bindUtf8(int index, const QByteArray& utf8)
{
    if (!mStatement) {
        mQuery->bindValue(index, QString::fromUtf8(utf8));
        return;
    }
    // Kept (shared, not copied) until the statement has run.
    mTexts.append(utf8);
    const QByteArray& kept = mTexts.last();
    mBindResult = mBindResult ? mBindResult
                              : sqlite3_bind_text(mStatement, index + 1, kept.constData(), kept.size(), SQLITE_STATIC);
}

void SqlRowWriter::bindValue(int index, const QVariant& value)
{
    if (!mStatement) {
        mQuery->bindValue(index, value);
        return;
    }
    // Qt's SQLite driver's rules.
    if (value.isNull()) {
        bindNull(index);
        return;
    }
    switch (value.userType()) {
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // Copied by SQLite (SQLITE_TRANSIENT), unlike texts: `bytes` is a local and is not kept in
        // mTexts.
        mBindResult = mBindResult ? mBindResult
                                  : sqlite3_bind_blob(mStatement, index + 1, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        bindInteger(index, value.toInt());
        return;
    case QMetaType::Double:
        bindReal(index, value.toDouble());
        return;
    case QMetaType::UInt:
    case QMetaType::LongLong:
        bindInteger(index, value.toLongLong());
        return;
    case QMetaType::QDateTime:
        bindText(index, value.toDateTime().toString(Qt::ISODateWithMs));
        return;
    case QMetaType::QTime:
        bindText(index, value.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
        return;
    default:
        // Types without a case of their own end up as text, so an unsigned 64-bit 5 is bound as
        // "5", not as an integer.
        bindText(index, value.toString());
        return;
    }
}

// Binds directly when the variant already holds the type that the field stores, and otherwise lets
// toSqlValue convert first. An integer field holding the string "12" therefore takes the slower
// path at the end, while one holding an int is bound at once.
void SqlRowWriter::bindField(int index, FieldTypeDef::FieldType type, const QVariant& value)
{
    if (!mStatement) {
        mQuery->bindValue(index, FieldTypeDef::toSqlValue(type, value));
        return;
    }
    if (!value.isValid() || value.isNull()) {
        bindNull(index);
        return;
    }
    // The types a record holds, written as toSqlValue converts them without a copy.
    const int held = value.userType();
    switch (type) {
    case FieldTypeDef::TypeId:
    case FieldTypeDef::TypeInt:
    case FieldTypeDef::TypeTimestamp:
    case FieldTypeDef::TypeDateTime:
        if (held == QMetaType::LongLong || held == QMetaType::Int) {
            bindInteger(index, value.toLongLong());
            return;
        }
        break;
    case FieldTypeDef::TypeBool:
        if (held == QMetaType::Bool) {
            bindInteger(index, value.toBool() ? 1 : 0);
            return;
        }
        break;
    case FieldTypeDef::TypeDouble:
        if (held == QMetaType::Double) {
            bindReal(index, value.toDouble());
            return;
        }
        break;
    case FieldTypeDef::TypeText:
    case FieldTypeDef::TypeVarchar:
        if (held == QMetaType::QString) {
            // The test on `held` is what allows this cast: it reads the variant's own QString,
            // where toString() would return another object.
            bindText(index, *static_cast<const QString*>(value.constData()));
            return;
        }
        break;
    case FieldTypeDef::TypeUndefined:
        break;
    }
    bindValue(index, FieldTypeDef::toSqlValue(type, value));
}

// On the SQLite path the outcome is settled first, then the statement is cleaned up whatever
// happened, and only then is a failure reported. lastInsertId() and changes() keep their earlier
// values when the run fails.
bool SqlRowWriter::exec(Errorable* error, const QString& context)
{
    if (!mStatement) {
        if (!SqlSession::exec(mQuery, error, context))
            return false;
        mLastInsertId = mQuery->lastInsertId().toLongLong();
        mChanges = mQuery->numRowsAffected();
        return true;
    }
    sqlite3* db = sqlite3_db_handle(mStatement);
    QString failure;
    int code = SQLITE_OK;
    bool interrupted = false;
    // Checked before the bind result and before any step, so nothing is written. Position 2 is
    // reported as "value 3", and the code stays SQLITE_OK because SQLite raised no error.
    if (mInvalidText >= 0) {
        failure = QStringLiteral("value %1 is text with an unpaired UTF-16 surrogate").arg(mInvalidText + 1);
    } else if (mBindResult != SQLITE_OK) {
        // Worded as Qt's driver words it.
        failure = QString::fromUtf8(sqlite3_errmsg(db)) + QStringLiteral(" Unable to bind parameters");
        code = mBindResult;
    } else {
        const int result = sqlite3_step(mStatement);
        interrupted = result == SQLITE_INTERRUPT;
        if (result == SQLITE_DONE || result == SQLITE_ROW) {
            // Both numbers belong to the connection, not to this statement, so they are read
            // before anything else can run on it. After an UPDATE the row id is still that of an
            // earlier INSERT.
            mLastInsertId = sqlite3_last_insert_rowid(db);
            mChanges = sqlite3_changes(db);
        } else {
            failure = QString::fromUtf8(sqlite3_errmsg(db)) + QStringLiteral(" Unable to fetch row");
            code = sqlite3_extended_errcode(db);
        }
    }
    // The error text and code were read above because these calls may change what the connection
    // reports. The bindings go before mTexts, whose bytes they point to.
    sqlite3_reset(mStatement);
    sqlite3_clear_bindings(mStatement);
    mTexts.clear();
    mInvalidText = -1;
    mBindResult = SQLITE_OK;
    if (failure.isEmpty())
        return true;
    // Cut short by a stop: the work logs its stop itself.
    if (interrupted) {
        if (error)
            error->setInterrupted(context + QStringLiteral(": ") + failure);
        return false;
    }
    return SqliteFailure::report(error, code, context + QStringLiteral(": ") + failure);
}
