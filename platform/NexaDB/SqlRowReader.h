#pragma once
// Reads the rows of a statement prepared on a SQLite connection in place, through SQLite's own
// handle: each cell as SQLite holds it (an integer, a real, UTF-8 text), without Qt making a
// QVariant of every cell of every row. For long reads whose cells are written out at once (an
// export); value() gives a cell as Qt's SQLite driver would.
//
//     SqlRowReader rows(query);            // query prepared on the project's connection
//     if (!rows.exec({start, end})) ...    // values bound by position, parameters past them NULL
//     while (rows.next()) ... rows.integer(0), rows.utf8(1, &size) ...
//     if (rows.failed()) ... rows.errorMessage()
//
// The statement is reset when the reader is destroyed or runs it again (it then holds no read
// lock). The query stays the caller's, and must outlive the reader.

#include <QString>
#include <QVariant>
#include <QVariantList>

class QSqlQuery;
struct sqlite3_stmt;

class SqlRowReader
{
public:
    // What SQLite holds in a cell.
    enum Kind
    {
        Integer = 1,
        Real = 2,
        Text = 3,
        Blob = 4,
        Null = 5
    };

    explicit SqlRowReader(QSqlQuery* query);
    ~SqlRowReader();

    // Whether the query runs on SQLite (else exec() fails).
    bool isValid() const { return mStatement != nullptr; }
    bool exec(const QVariantList& values);
    // The next row; false at the end or on a failure (failed()).
    bool next();
    bool failed() const { return !mError.isEmpty(); }
    QString errorMessage() const { return mError; }

    int columnCount() const;
    Kind kind(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    // The cell's text in UTF-8 and its size in bytes, valid until the row changes or value()
    // reads the same cell (SQLite then turns it into UTF-16 in place).
    const char* utf8(int column, int* size) const;
    // The cell as Qt's SQLite driver reads it: integers as qlonglong, reals as double, texts as
    // QString, blobs as QByteArray, NULL as a null QString.
    QVariant value(int column) const;

    // Binds `value` at `index` (from 1) as Qt's SQLite driver does: reals as reals, bytes as a
    // blob, other numbers and booleans as integers, anything else as its text. SQLite's code.
    static int bind(sqlite3_stmt* statement, int index, const QVariant& value);
    // The statement behind a query of Qt's SQLite driver; null for another driver.
    static sqlite3_stmt* statementOf(const QSqlQuery* query);
    // A cell of `statement`'s current row, as value() gives it.
    static QVariant valueOf(sqlite3_stmt* statement, int column);

private:
    SqlRowReader(const SqlRowReader&) = delete;
    SqlRowReader& operator=(const SqlRowReader&) = delete;

    sqlite3_stmt* mStatement;
    QString mError;
};
