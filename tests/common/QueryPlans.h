#pragma once
// The statements that code runs on a SQLite connection of Qt (their texts, as prepared, captured
// by a trace hook while a StatementTexts records) and SQLite's plan for each (EXPLAIN QUERY
// PLAN, prepared on the same connection: its TEMP tables are those the statements saw).
// The test target links SQLite::SQLite3.
#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QStringList>
#include <QVariant>

#include <mutex>

#include <sqlite3.h>

// The SQLite handle of a Qt connection; null when it is not SQLite.
inline sqlite3* sqliteHandleOf(const QSqlDatabase& database)
{
    const QVariant handle = database.driver() ? database.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.data());
}

// The distinct texts of the statements run on a connection between start() and stop(), in the
// order first run.
class StatementTexts
{
public:
    explicit StatementTexts(sqlite3* handle) : mHandle(handle) {}
    ~StatementTexts() { stop(); }

    void start()
    {
        mTexts.clear();
        if (mHandle && sqlite3_trace_v2(mHandle, SQLITE_TRACE_STMT, &StatementTexts::traced, this) == SQLITE_OK)
            mTracing = true;
    }
    void stop()
    {
        if (mTracing)
            sqlite3_trace_v2(mHandle, 0, nullptr, nullptr);
        mTracing = false;
    }
    bool tracing() const { return mTracing; }
    const QStringList& texts() const { return mTexts; }

private:
    static int traced(unsigned, void* context, void* statement, void*)
    {
        auto* self = static_cast<StatementTexts*>(context);
        const QString text = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
        if (!self->mTexts.contains(text))
            self->mTexts << text;
        return 0;
    }

    sqlite3* mHandle;
    bool mTracing = false;
    QStringList mTexts;
};

// The distinct texts of the statements run on every connection opened while one lives (a
// reading thread's connection too), through SQLite's automatic extension.
class NewConnectionTexts
{
public:
    NewConnectionTexts()
    {
        std::lock_guard<std::mutex> lock(mutex());
        active() = this;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&NewConnectionTexts::opened));
    }
    ~NewConnectionTexts()
    {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&NewConnectionTexts::opened));
        std::lock_guard<std::mutex> lock(mutex());
        active() = nullptr;
    }
    QStringList texts() const
    {
        std::lock_guard<std::mutex> lock(mutex());
        return mTexts;
    }

private:
    static int opened(sqlite3* handle, const char**, const sqlite3_api_routines*)
    {
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, &NewConnectionTexts::traced, nullptr);
        return SQLITE_OK;
    }
    static int traced(unsigned, void*, void* statement, void*)
    {
        const QString text = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
        std::lock_guard<std::mutex> lock(mutex());
        if (active() && !active()->mTexts.contains(text))
            active()->mTexts << text;
        return 0;
    }
    static std::mutex& mutex()
    {
        static std::mutex instance;
        return instance;
    }
    static NewConnectionTexts*& active()
    {
        static NewConnectionTexts* instance = nullptr;
        return instance;
    }

    QStringList mTexts;
};

// SQLite's plan of `sql` on `handle`, one line per step ("SEARCH t USING INDEX i (a=?)"), its
// parameters left unbound; the error instead, starting with "error: ", when it can't be planned.
inline QStringList queryPlan(sqlite3* handle, const QString& sql)
{
    const QByteArray text = "EXPLAIN QUERY PLAN " + sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle, text.constData(), text.size(), &statement, nullptr) != SQLITE_OK) {
        const QString error = QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_finalize(statement);
        return {error};
    }
    QStringList lines;
    while (sqlite3_step(statement) == SQLITE_ROW)
        lines << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 3)));
    sqlite3_finalize(statement);
    return lines;
}
