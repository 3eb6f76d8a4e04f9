#pragma once
// A benchmark's baseline: the statements a piece of our code runs on one SQLite connection and
// on the lists' reading threads' connections (ListIdReader), captured with a trace hook (each
// execution with the values bound to it, in the order they ran), then replayed through the
// SQLite C API alone on the one connection: each distinct text prepared once, bound, stepped
// to its end with every column read, finalized. What the replay costs is what the engine does
// for that work without our layers (nor the hand-over to a reading thread).
//
//     StatementCapture capture(handle);
//     capture.start(); ...the work...; capture.stop();
//     const double ms = replayStatements(handle, capture.statements());
#include "ListIdReader.h"

#include <QByteArray>
#include <QDataStream>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <QVector>

#include <sqlite3.h>

#include <cctype>
#include <cstdio>
#include <mutex>

// The SQLite handle of a Qt connection; null when it is not SQLite.
inline sqlite3* sqliteHandle(const QSqlDatabase& database)
{
    const QVariant handle = database.driver() ? database.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.data());
}

// One execution: the statement's text with its parameters, and the values bound to them (by
// position: each parameter name of a text appears once, as Qt's driver names them).
struct CapturedStatement
{
    QByteArray sql;
    // Literals as sqlite3_expanded_sql() writes them: NULL, integers, reals, 'text', x'blob'.
    QVector<QByteArray> values;
};

// Captured statements handed from one benchmark process to another: `out << statements`.
inline QDataStream& operator<<(QDataStream& out, const CapturedStatement& statement)
{
    return out << statement.sql << statement.values;
}

inline QDataStream& operator>>(QDataStream& in, CapturedStatement& statement)
{
    return in >> statement.sql >> statement.values;
}

namespace statement_replay_detail {

// Skips a quoted token or comment of `sql` at `i` (copied as is); false when none starts there.
inline bool skipQuotedOrComment(const QByteArray& sql, int& i)
{
    const char c = sql.at(i);
    if (c == '\'' || c == '"' || c == '`' || c == '[') {
        const char close = c == '[' ? ']' : c;
        for (++i; i < sql.size(); ++i) {
            if (sql.at(i) == close) {
                if (close != ']' && i + 1 < sql.size() && sql.at(i + 1) == close) {
                    ++i;
                    continue;
                }
                ++i;
                return true;
            }
        }
        return true;
    }
    if (c == '-' && i + 1 < sql.size() && sql.at(i + 1) == '-') {
        while (i < sql.size() && sql.at(i) != '\n')
            ++i;
        return true;
    }
    if (c == '/' && i + 1 < sql.size() && sql.at(i + 1) == '*') {
        const int end = sql.indexOf("*/", i + 2);
        i = end < 0 ? sql.size() : end + 2;
        return true;
    }
    return false;
}

// The literal sqlite3_expanded_sql() wrote at `j` of `expanded`; `j` moves past it.
inline QByteArray readLiteral(const QByteArray& expanded, int& j)
{
    const int start = j;
    if (j < expanded.size() && expanded.at(j) == '\'') {
        skipQuotedOrComment(expanded, j);
    } else if (j + 1 < expanded.size() && (expanded.at(j) == 'x' || expanded.at(j) == 'X') && expanded.at(j + 1) == '\'') {
        ++j;
        skipQuotedOrComment(expanded, j);
    } else if (expanded.mid(j, 4) == "NULL") {
        j += 4;
    } else if (expanded.mid(j, 8) == "zeroblob") {
        j = expanded.indexOf(')', j) + 1;
    } else {
        while (j < expanded.size() && (std::isdigit(static_cast<unsigned char>(expanded.at(j))) || expanded.at(j) == '-'
                                       || expanded.at(j) == '+' || expanded.at(j) == '.' || expanded.at(j) == 'e'
                                       || expanded.at(j) == 'E' || expanded.at(j) == 'I' || expanded.at(j) == 'n'
                                       || expanded.at(j) == 'f'))
            ++j;
    }
    return expanded.mid(start, j - start);
}

inline bool isNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The values of the parameters ('?') of `sql`, read from its expanded text; false when the
// two texts do not line up.
inline bool splitValues(const QByteArray& sql, const QByteArray& expanded, QVector<QByteArray>& values)
{
    int i = 0;
    int j = 0;
    while (i < sql.size()) {
        const int before = i;
        if (skipQuotedOrComment(sql, i)) {
            if (expanded.mid(j, i - before) != sql.mid(before, i - before))
                return false;
            j += i - before;
            continue;
        }
        // Parameters: ?, ?NNN, or named (:a, @a, $a) as Qt's driver writes '?' over.
        const char c = sql.at(i);
        if (c == '?' || ((c == ':' || c == '@' || c == '$') && i + 1 < sql.size() && isNameChar(sql.at(i + 1)))) {
            ++i;
            while (i < sql.size() && isNameChar(sql.at(i)))
                ++i;
            values << readLiteral(expanded, j);
            continue;
        }
        if (j >= expanded.size() || expanded.at(j) != sql.at(i))
            return false;
        ++i;
        ++j;
    }
    return j == expanded.size();
}

inline int traceCallback(unsigned type, void* context, void* statement, void* text)
{
    if (type != SQLITE_TRACE_STMT)
        return 0;
    // Statements run by triggers are reported as comments: the replay runs their trigger too.
    if (static_cast<const char*>(text)[0] == '-' && static_cast<const char*>(text)[1] == '-')
        return 0;
    auto* capture = static_cast<std::pair<std::mutex, QVector<CapturedStatement>>*>(context);
    auto* stmt = static_cast<sqlite3_stmt*>(statement);
    CapturedStatement captured;
    captured.sql = sqlite3_sql(stmt);
    // Reading threads' transactions interleave on the one replaying connection: their statements
    // are replayed without them.
    if (captured.sql == "BEGIN" || captured.sql == "COMMIT" || captured.sql == "ROLLBACK")
        return 0;
    char* expanded = sqlite3_expanded_sql(stmt);
    if (!expanded || !splitValues(captured.sql, QByteArray(expanded), captured.values))
        std::fprintf(stderr, "statement not captured whole: %s\n", captured.sql.constData());
    sqlite3_free(expanded);
    std::lock_guard<std::mutex> lock(capture->first);
    capture->second.append(captured);
    return 0;
}

inline void bindLiteral(sqlite3_stmt* statement, int index, const QByteArray& literal)
{
    if (literal.isEmpty() || literal == "NULL") {
        sqlite3_bind_null(statement, index);
    } else if (literal.startsWith('\'')) {
        const QByteArray text = literal.mid(1, literal.size() - 2).replace("''", "'");
        sqlite3_bind_text(statement, index, text.constData(), text.size(), SQLITE_TRANSIENT);
    } else if (literal.startsWith("x'") || literal.startsWith("X'")) {
        const QByteArray blob = QByteArray::fromHex(literal.mid(2, literal.size() - 3));
        sqlite3_bind_blob(statement, index, blob.constData(), blob.size(), SQLITE_TRANSIENT);
    } else if (literal.startsWith("zeroblob(")) {
        sqlite3_bind_zeroblob(statement, index, literal.mid(9, literal.size() - 10).toInt());
    } else if (literal.contains('.') || literal.contains('e') || literal.contains('E') || literal.contains('I')) {
        sqlite3_bind_double(statement, index, literal.toDouble());
    } else {
        sqlite3_bind_int64(statement, index, literal.toLongLong());
    }
}

} // namespace statement_replay_detail

// Records every statement run on `handle` between start() and stop().
class StatementCapture
{
public:
    explicit StatementCapture(sqlite3* handle) : mHandle(handle) {}
    ~StatementCapture() { stop(); }

    void start()
    {
        mCaptured.second.clear();
        sqlite3_trace_v2(mHandle, SQLITE_TRACE_STMT, statement_replay_detail::traceCallback, &mCaptured);
        auto* captured = &mCaptured;
        ListIdReader::setConnectionHook([captured](sqlite3* reading, bool taken) {
            if (taken)
                sqlite3_trace_v2(reading, SQLITE_TRACE_STMT, statement_replay_detail::traceCallback, captured);
            else
                sqlite3_trace_v2(reading, 0, nullptr, nullptr);
        });
        mTracing = true;
    }
    // Only a capture still tracing touches its handle: the connection may be closed by then.
    void stop()
    {
        if (mTracing) {
            sqlite3_trace_v2(mHandle, 0, nullptr, nullptr);
            ListIdReader::setConnectionHook(nullptr);
        }
        mTracing = false;
    }
    const QVector<CapturedStatement>& statements() const { return mCaptured.second; }

private:
    sqlite3* mHandle;
    bool mTracing = false;
    std::pair<std::mutex, QVector<CapturedStatement>> mCaptured;
};

// Runs `statements` in order on `handle`; milliseconds taken, -1 when one fails.
inline double replayStatements(sqlite3* handle, const QVector<CapturedStatement>& statements)
{
    QElapsedTimer timer;
    timer.start();
    QHash<QByteArray, sqlite3_stmt*> prepared;
    bool ok = true;
    long long checksum = 0;
    for (const CapturedStatement& captured : statements) {
        sqlite3_stmt*& statement = prepared[captured.sql];
        if (!statement && sqlite3_prepare_v2(handle, captured.sql.constData(), captured.sql.size(), &statement, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "replay: %s in %s\n", sqlite3_errmsg(handle), captured.sql.constData());
            ok = false;
            break;
        }
        sqlite3_reset(statement);
        for (int i = 0; i < captured.values.size(); ++i)
            statement_replay_detail::bindLiteral(statement, i + 1, captured.values.at(i));
        int result;
        const int columns = sqlite3_column_count(statement);
        while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(statement, c)) {
                case SQLITE_INTEGER: checksum += sqlite3_column_int64(statement, c); break;
                case SQLITE_FLOAT: checksum += static_cast<long long>(sqlite3_column_double(statement, c)); break;
                case SQLITE_TEXT: checksum += sqlite3_column_bytes16(statement, c) > 0 ? *static_cast<const char*>(sqlite3_column_text16(statement, c)) : 0; break;
                case SQLITE_BLOB: checksum += sqlite3_column_bytes(statement, c); break;
                default: break;
                }
            }
        }
        if (result != SQLITE_DONE) {
            std::fprintf(stderr, "replay: %s in %s\n", sqlite3_errmsg(handle), captured.sql.constData());
            ok = false;
            break;
        }
    }
    for (sqlite3_stmt* statement : qAsConst(prepared))
        sqlite3_finalize(statement);
    const double ms = timer.nsecsElapsed() / 1e6;
    // Keeps the reads from being optimised away.
    if (checksum == 42)
        std::fprintf(stderr, " ");
    return ok ? ms : -1;
}
