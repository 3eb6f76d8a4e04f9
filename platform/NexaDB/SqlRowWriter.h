#pragma once
// Runs a statement that writes (INSERT, UPDATE, DELETE) through SQLite's own handle, its values
// bound by position, without Qt keeping a named QVariant of each value. Values are bound as
// Qt's SQLite driver binds them, so the same types and bytes are stored; a text that is not
// valid UTF-16 is refused before the statement runs, as SqlSession::exec refuses it. A query
// of another driver is run through Qt.
//
//     SqlRowWriter row(query);                    // prepared by the session
//     row.bindInteger(0, id);                     // positions from 0, as QSqlQuery's
//     row.bindField(1, field->type(), value);     // as FieldTypeDef::toSqlValue converts it
//     if (!row.exec(error, context)) ...
//     row.lastInsertId(), row.changes()
//
// The statement is reset after it runs, its values cleared. The query must outlive the writer.

#include "FieldTypeDef.h"

#include <QByteArray>
#include <QString>
#include <QVarLengthArray>
#include <QVariant>

class Errorable;
class QSqlQuery;
struct sqlite3_stmt;

class SqlRowWriter
{
public:
    explicit SqlRowWriter(QSqlQuery* query);
    ~SqlRowWriter();

    void bindNull(int index);
    void bindInteger(int index, qint64 value);
    void bindReal(int index, double value);
    void bindText(int index, const QString& text); // a null text as NULL
    // Text already in valid UTF-8, bound as it is: `utf8` must not change until exec() has run.
    void bindUtf8(int index, const QByteArray& utf8);
    // As Qt's SQLite driver binds a QVariant.
    void bindValue(int index, const QVariant& value);
    // A value of a field of `type`, as FieldTypeDef::toSqlValue gives it to the driver.
    void bindField(int index, FieldTypeDef::FieldType type, const QVariant& value);

    // Runs the statement; false (error recorded as "context: message") when it fails.
    bool exec(Errorable* error, const QString& context);
    // After exec: the row id of the last insert and the number of rows changed.
    qint64 lastInsertId() const { return mLastInsertId; }
    int changes() const { return mChanges; }

private:
    SqlRowWriter(const SqlRowWriter&) = delete;
    SqlRowWriter& operator=(const SqlRowWriter&) = delete;

    QSqlQuery* mQuery;
    sqlite3_stmt* mStatement;
    // UTF-8 of the bound texts, bound in place until the statement has run.
    QVarLengthArray<QByteArray, 8> mTexts;
    int mInvalidText = -1; // first position with text that is not valid UTF-16
    int mBindResult = 0;
    qint64 mLastInsertId = -1;
    int mChanges = 0;
};
