/*
 * Works on the sqlite3_stmt that Qt's SQLite driver keeps inside a prepared QSqlQuery. statementOf
 * fetches that handle, exec resets it and binds the values, and next steps it row by row, after
 * which the cell readers look at the current row. The error text in mError is the failure state
 * itself: exec clears it and next refuses to go on while it is set. The static bind and valueOf do
 * the same work for code that holds a bare statement, such as SqlSession::readRows.
 */
#include "SqlRowReader.h"

#include <QAtomicInt>
#include <QByteArray>
#include <QSqlQuery>
#include <QSqlResult>

#include <sqlite3.h>

// kind() casts SQLite's type code straight to Kind, so a differing number would mislabel cells
// without an error.
static_assert(SqlRowReader::Integer == SQLITE_INTEGER && SqlRowReader::Real == SQLITE_FLOAT
                  && SqlRowReader::Text == SQLITE_TEXT && SqlRowReader::Blob == SQLITE_BLOB && SqlRowReader::Null == SQLITE_NULL,
              "the kinds are SQLite's");

sqlite3_stmt* SqlRowReader::statementOf(const QSqlQuery* query)
{
    const QVariant handle = query && query->result() ? query->result()->handle() : QVariant();
    if (!handle.isValid())
        return nullptr;
    // The driver registers the handle's type once: its id is then compared, not its name
    // (looked up under a lock at every call).
    static QAtomicInt statementType(QMetaType::UnknownType);
    const int type = handle.userType();
    // Two threads may both get past this test at first; they compare the same name and store the
    // same id.
    if (type != statementType.loadRelaxed()) {
        if (qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
            return nullptr;
        statementType.storeRelaxed(type);
    }
    // The variant holds the pointer as its value, so constData() is the address of that pointer.
    return *static_cast<sqlite3_stmt* const*>(handle.constData());
}

int SqlRowReader::bind(sqlite3_stmt* statement, int index, const QVariant& value)
{
    if (value.isNull())
        return sqlite3_bind_null(statement, index);
    const int type = value.userType();
    if (type == QMetaType::Double || type == QMetaType::Float)
        return sqlite3_bind_double(statement, index, value.toDouble());
    if (type == QMetaType::QByteArray) {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, as the local array is gone
        // before the statement runs. The text below is bound likewise.
        return sqlite3_bind_blob(statement, index, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
    }
    // Strings are kept out because "007" would convert to 7 and lose its zeros. A boolean passes
    // and is stored as 1 or 0.
    if (type != QMetaType::QString && value.canConvert<qlonglong>()) {
        bool integer = false;
        const qlonglong number = value.toLongLong(&integer);
        if (integer)
            return sqlite3_bind_int64(statement, index, number);
    }
    const QString text = value.toString();
    return sqlite3_bind_text16(statement, index, text.utf16(), text.size() * int(sizeof(QChar)), SQLITE_TRANSIENT);
}

QVariant SqlRowReader::valueOf(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, column);
    case SQLITE_NULL:
        return QVariant(QVariant::String);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                          sqlite3_column_bytes(statement, column));
    default: {
        // Read as stored (UTF-8): SQLite's conversion to UTF-16 copies the text byte by byte
        // into a buffer of its own first.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
    }
    }
}

SqlRowReader::SqlRowReader(QSqlQuery* query)
    : mStatement(statementOf(query))
{
}

SqlRowReader::~SqlRowReader()
{
    if (mStatement)
        sqlite3_reset(mStatement);
}

// Only binds: the statement first runs at next(), so an error in running it shows there. Values
// beyond the statement's parameters are ignored.
bool SqlRowReader::exec(const QVariantList& values)
{
    mError.clear();
    if (!mStatement) {
        mError = QStringLiteral("not a SQLite statement");
        return false;
    }
    sqlite3_reset(mStatement);
    sqlite3_clear_bindings(mStatement);
    const int parameters = sqlite3_bind_parameter_count(mStatement);
    for (int i = 0; i < values.size() && i < parameters; ++i) {
        if (bind(mStatement, i + 1, values.at(i)) != SQLITE_OK) {
            mError = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(mStatement)));
            return false;
        }
    }
    return true;
}

// Stop at the first false: the end resets the statement but keeps its bindings, so a further call
// would start again from the first row.
bool SqlRowReader::next()
{
    if (!mStatement || failed())
        return false;
    const int result = sqlite3_step(mStatement);
    if (result == SQLITE_ROW)
        return true;
    if (result != SQLITE_DONE)
        mError = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(mStatement)));
    // Done: no read lock is kept meanwhile.
    sqlite3_reset(mStatement);
    return false;
}

int SqlRowReader::columnCount() const
{
    return mStatement ? sqlite3_column_count(mStatement) : 0;
}

// Like the other cell readers, does no check of its own: call it only after next() returned true.
SqlRowReader::Kind SqlRowReader::kind(int column) const
{
    return Kind(sqlite3_column_type(mStatement, column));
}

qint64 SqlRowReader::integer(int column) const
{
    return sqlite3_column_int64(mStatement, column);
}

double SqlRowReader::real(int column) const
{
    return sqlite3_column_double(mStatement, column);
}

const char* SqlRowReader::utf8(int column, int* size) const
{
    // The text is asked for before its size, since this call may convert the cell and the size
    // must be that of the UTF-8 form. A NULL cell gives "" and size 0.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(mStatement, column));
    *size = sqlite3_column_bytes(mStatement, column);
    return text ? text : "";
}

QVariant SqlRowReader::value(int column) const
{
    return valueOf(mStatement, column);
}
