#include "SqliteQueryMultiThread.h"

#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "LongWork.h"
#include "SortKeys.h"
#include "TriggerFamily.h"

#include <QAtomicInteger>
#include <QByteArray>
#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>

#include <mutex>

#include <sqlite3.h>

#include <cmath>

namespace {

// SQLite counts the memory of every connection under one lock, which each of its allocations
// takes: threads reading on connections of their own waited on it. Set as the library loads,
// before SQLite starts (once started, it refuses the setting).
const int gMemoryNotCounted = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);

// The SQLite connection of an open QSQLITE database; null otherwise.
sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    const QVariant handle = db.isOpen() && db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// ---- connection registry ------------------------------------------------------------------

struct OpenConnection
{
    QString name;
    QSqlDatabase db; // kept so that another thread can close it (Qt looks names up per thread)
};

// Standard mutexes: a thread checker sees what they order (Qt's lock outside its view).
std::mutex& registryMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Connections by database prefix.
QHash<QString, QList<OpenConnection>>& registry()
{
    static QHash<QString, QList<OpenConnection>> connections;
    return connections;
}

quint64 threadSerial()
{
    static QAtomicInteger<quint64> counter;
    thread_local const quint64 serial = ++counter;
    return serial;
}

// Takes the named connection out of the registry and closes it.
void closeConnection(const QString& prefix, const QString& name)
{
    QSqlDatabase db;
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        auto it = registry().find(prefix);
        if (it == registry().end())
            return;
        for (int i = 0; i < it->size(); ++i) {
            if (it->at(i).name == name) {
                db = it->at(i).db;
                it->removeAt(i);
                break;
            }
        }
        if (it->isEmpty())
            registry().erase(it);
    }
    if (!db.isValid())
        return;
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

// Closes the connections a thread still holds when it ends.
struct ThreadConnections
{
    QList<QPair<QString, QString>> prefixAndNames;
    ~ThreadConnections()
    {
        for (const auto& entry : qAsConst(prefixAndNames))
            closeConnection(entry.first, entry.second);
    }
};

thread_local ThreadConnections tThreadConnections;

// What each connection of this thread runs on instead of the file's triggers, by name (set at
// each opening of the name, which only this thread opens).
struct FileTriggerCopies
{
    // Off once the connection first writes (useCopies()): a connection that only reads never
    // makes them.
    bool wanted = false;
    bool off = false;
    int schemaVersion = -1;
    QMap<QString, QString> copies;
};
thread_local QHash<QString, FileTriggerCopies> tFileTriggerCopies;

// Runs `sql` on `db`; false with the problem in `error`.
bool runOn(QSqlQuery& query, const QString& sql, QString* error)
{
    if (query.exec(sql))
        return true;
    if (error)
        *error = query.lastError().text() + QStringLiteral(" in ") + sql;
    return false;
}

// The copies `names` dropped from the connection of `query`.
void dropCopies(QSqlQuery& query, const QStringList& names)
{
    for (const QString& name : names)
        runOn(query, QStringLiteral("DROP TRIGGER IF EXISTS temp.\"%1\"").arg(QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\""))), nullptr);
}

// The connection `db` on the copies of the file's triggers, the file's own off.
bool useCopies(const LocalSqlDatabase* database, QSqlDatabase& db, FileTriggerCopies& state, QString* error)
{
    state.wanted = false;
    const LocalSqlDatabase::ConnectionTriggers triggers = database->connectionTriggers();
    if (!triggers.fileTriggersOff)
        return true;
    QSqlQuery query(db);
    if (!TriggerFamily::setFileTriggers(sqliteHandle(db), false)) {
        if (error)
            *error = QStringLiteral("the file's triggers can't be turned off");
        return false;
    }
    for (const QString& statement : triggers.copies) {
        if (!runOn(query, statement, error)) {
            dropCopies(query, triggers.copies.keys());
            TriggerFamily::setFileTriggers(sqliteHandle(db), true);
            return false;
        }
    }
    state.off = true;
    state.schemaVersion = triggers.schemaVersion;
    state.copies = triggers.copies;
    return true;
}

// The tick of the long work on this thread (SqliteQueryMultiThread::LongWorkTick).
thread_local const std::function<void()>* tLongWorkTick = nullptr;

// ---- SQL functions ------------------------------------------------------------------------

void sqlConcat(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (argc == 0) {
        sqlite3_result_error(context, "wrong number of arguments to function CONCAT()", -1);
        return;
    }
    QByteArray result;
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[i]));
        result.append(text, sqlite3_value_bytes(argv[i]));
    }
    sqlite3_result_text(context, result.constData(), result.size(), SQLITE_TRANSIENT);
}

// A number as decimal digits without exponent.
struct Decimal
{
    bool negative = false;
    QByteArray integer;  // at least one digit
    QByteArray fraction; // may be empty
};

// Reads "[+-]digits[.digits][e[+-]digits]"; false when the text is not such a number.
bool parseDecimal(const QByteArray& text, Decimal& out)
{
    static const QRegularExpression pattern(
        QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?(?:[eE]([+-]?\\d+))?$"));
    const QRegularExpressionMatch m = pattern.match(QString::fromLatin1(text));
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return false;
    QByteArray digits = m.captured(2).toLatin1() + m.captured(3).toLatin1();
    int pointPos = m.captured(2).size();
    if (!m.captured(4).isEmpty()) {
        bool ok = false;
        const int exponent = m.captured(4).toInt(&ok);
        if (!ok || std::abs(exponent) > 400)
            return false;
        pointPos += exponent;
    }
    if (pointPos < 0) {
        digits.prepend(QByteArray(-pointPos, '0'));
        pointPos = 0;
    } else if (pointPos > digits.size()) {
        digits.append(QByteArray(pointPos - digits.size(), '0'));
    }
    out.negative = m.captured(1) == QLatin1String("-");
    out.integer = digits.left(pointPos);
    out.fraction = digits.mid(pointPos);
    if (out.integer.isEmpty())
        out.integer = "0";
    return true;
}

// Adds one unit to the last digit of a digit string; false when it carries past the first.
bool incrementDigits(QByteArray& digits)
{
    for (int i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] == '9') {
            digits[i] = '0';
        } else {
            digits[i] = char(digits[i] + 1);
            return true;
        }
    }
    return false;
}

// MySQL's FORMAT(X, D): X rounded half away from zero to D decimals, thousands grouped with
// "," and "." as the decimal point.
QByteArray formatNumber(Decimal number, int decimals)
{
    QByteArray fraction = number.fraction;
    if (fraction.size() <= decimals)
        fraction.append(QByteArray(decimals + 1 - fraction.size(), '0'));
    const bool roundUp = fraction.at(decimals) >= '5';
    QByteArray kept = number.integer + fraction.left(decimals);
    if (roundUp && !incrementDigits(kept))
        kept.prepend('1');
    QByteArray integer = kept.left(kept.size() - decimals);
    const QByteArray decimalsText = kept.right(decimals);
    int firstDigit = 0;
    while (firstDigit < integer.size() - 1 && integer.at(firstDigit) == '0')
        ++firstDigit;
    integer = integer.mid(firstDigit);

    QByteArray grouped;
    for (int i = 0; i < integer.size(); ++i) {
        if (i > 0 && (integer.size() - i) % 3 == 0)
            grouped.append(',');
        grouped.append(integer.at(i));
    }
    const QByteArray allDigits = integer + decimalsText;
    const bool isZero = allDigits.count('0') == allDigits.size();
    QByteArray result;
    if (number.negative && !isZero)
        result.append('-');
    result.append(grouped);
    if (decimals > 0)
        result.append('.').append(decimalsText);
    return result;
}

void sqlFormat(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (argc != 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const int decimals = int(qBound<sqlite3_int64>(0, sqlite3_value_int64(argv[1]), 30));
    Decimal number;
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_INTEGER:
        parseDecimal(QByteArray::number(qlonglong(sqlite3_value_int64(argv[0]))), number);
        break;
    case SQLITE_FLOAT: {
        const double value = sqlite3_value_double(argv[0]);
        if (!std::isfinite(value)) {
            sqlite3_result_null(context);
            return;
        }
        // The shortest text that reads back as the same double: 1.005 rounds like MySQL's
        // decimal 1.005, not like the binary 1.00499999...
        parseDecimal(QString::number(value, 'g', QLocale::FloatingPointShortest).toLatin1(), number);
        break;
    }
    default: {
        // Text: its leading number, as MySQL converts it; 0 when there is none.
        const auto* raw = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        const QByteArray text = QByteArray(raw, sqlite3_value_bytes(argv[0])).trimmed();
        static const QRegularExpression leading(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
        const QRegularExpressionMatch m = leading.match(QString::fromLatin1(text));
        if (!m.hasMatch() || !parseDecimal(m.captured(0).toLatin1(), number))
            parseDecimal("0", number);
        break;
    }
    }
    const QByteArray result = formatNumber(number, decimals);
    sqlite3_result_text(context, result.constData(), result.size(), SQLITE_TRANSIENT);
}

// ---- collation ----------------------------------------------------------------------------

// The user's locale for comparing texts; the C locale compares code points (every accented
// capital after "Z"), so it gives way to the default collation of the languages.
// The collator of each connection, by its SQLite handle: it keeps the locale of the moment the
// connection opened.
std::mutex& collatorsMutex()
{
    static std::mutex mutex;
    return mutex;
}

QHash<const void*, QCollator*>& collators()
{
    static QHash<const void*, QCollator*> byConnection;
    return byConnection;
}

QCollator* localeCollator()
{
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    auto* collator = new QCollator(locale);
    collator->setNumericMode(true);
    return collator;
}

// Texts arrive in UTF-16 of the machine's byte order (SQLITE_UTF16); lengths are in bytes.
int compareLocale(void* collator, int size1, const void* text1, int size2, const void* text2)
{
    const QStringView first(static_cast<const QChar*>(text1), size1 / 2);
    const QStringView second(static_cast<const QChar*>(text2), size2 / 2);
    return static_cast<QCollator*>(collator)->compare(first, second);
}

void deleteCollator(void* collator)
{
    {
        std::lock_guard<std::mutex> lock(collatorsMutex());
        auto& known = collators();
        for (auto it = known.begin(); it != known.end();)
            it = it.value() == collator ? known.erase(it) : std::next(it);
    }
    delete static_cast<QCollator*>(collator);
}

QString uriOf(const QString& path, const char* query)
{
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(path, "/")) + QLatin1Char('?') +
           QLatin1String(query);
}

} // namespace

QString SqliteQueryMultiThread::connectionName(const LocalSqlDatabase* database)
{
    return database->connectionPrefix() + QStringLiteral("_t") + QString::number(threadSerial());
}

QSqlDatabase SqliteQueryMultiThread::openConnection(const LocalSqlDatabase* database, bool create, QString* errorText)
{
    const QString name = connectionName(database);
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase existing = QSqlDatabase::database(name, false);
        if (existing.isOpen())
            return existing;
        closeConnection(database->connectionPrefix(), name);
        if (QSqlDatabase::contains(name))
            QSqlDatabase::removeDatabase(name);
    }

    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // "mode=rw" never creates a file: a project file that went away is not made again empty.
        db.setDatabaseName(uriOf(database->filePath(), create ? "mode=rwc" : "mode=rw"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(BUSY_TIMEOUT_MS));
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("PRAGMA journal_mode = WAL")) || !query.next() ||
                query.value(0).toString().toLower() != QLatin1String("wal"))
                error = QStringLiteral("WAL journal mode refused: ") + query.lastError().text();
            else if (!query.exec(QStringLiteral("PRAGMA foreign_keys = OFF")))
                error = query.lastError().text();
            // The unique unid indexes take random keys: a page cache of 16 MiB (instead of
            // 2) keeps their pages in memory on large catalogues.
            else if (!query.exec(QStringLiteral("PRAGMA cache_size = -16384")))
                error = query.lastError().text();
            // Every save runs in a savepoint: its journal in memory rather than in a temporary
            // file written page by page. Set before the temporary triggers below: a change of it
            // drops them.
            else if (!query.exec(QStringLiteral("PRAGMA temp_store = MEMORY")))
                error = query.lastError().text();
            else if (!registerSqlFunctions(db))
                error = QStringLiteral("SQL functions not registered");
            else
                setUpTriggers(database, db, false, &error);
        }
        if (error.isEmpty()) {
            {
                std::lock_guard<std::mutex> lock(registryMutex());
                registry()[database->connectionPrefix()].append({name, db});
            }
            tThreadConnections.prefixAndNames.append(qMakePair(database->connectionPrefix(), name));
            return db;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    LOG_STREAM(2) << "can't open " << database->filePath() << ": " << error;
    if (errorText)
        *errorText = error;
    return QSqlDatabase();
}

bool SqliteQueryMultiThread::setUpTriggers(const LocalSqlDatabase* database, QSqlDatabase& db, bool copiesNow,
                                           QString* error)
{
    const LocalSqlDatabase::ConnectionTriggers triggers = database->connectionTriggers();
    QSqlQuery query(db);
    FileTriggerCopies& state = tFileTriggerCopies[db.connectionName()];
    dropCopies(query, state.copies.keys());
    state = FileTriggerCopies();
    if (!TriggerFamily::setFileTriggers(sqliteHandle(db), true)) {
        if (error)
            *error = QStringLiteral("the file's triggers can't be turned on");
        return false;
    }
    for (const QString& statement : triggers.families) {
        if (!runOn(query, statement, error))
            return false;
    }
    state.wanted = triggers.fileTriggersOff;
    return !copiesNow || !state.wanted || useCopies(database, db, state, error);
}

void SqliteQueryMultiThread::followFileTriggers(const LocalSqlDatabase* database)
{
    const QString name = connectionName(database);
    const auto state = tFileTriggerCopies.find(name);
    if (state == tFileTriggerCopies.end() || (!state->off && !state->wanted) || !QSqlDatabase::contains(name))
        return;
    QSqlDatabase db = QSqlDatabase::database(name, false);
    sqlite3* sqlite = sqliteHandle(db);
    // In a transaction, copies made would go with its rollback.
    if (!sqlite || !sqlite3_get_autocommit(sqlite))
        return;
    QString problem;
    if (!state->off && !useCopies(database, db, *state, &problem)) {
        LOG_STREAM(LogUtils::LevelAnomaly) << "the file's triggers stay on for this connection's writes: " << problem;
        return;
    }
    if (!state->off)
        return;
    const int version = TriggerFamily::schemaVersion(sqlite);
    if (version < 0 || version == state->schemaVersion)
        return;
    QSqlQuery query(db);
    QMap<QString, QString> copies;
    bool read = TriggerFamily::fileTriggerCopies(query, database->connectionTriggers().othersOnly, copies, &problem);
    QStringList gone;
    for (auto copy = state->copies.constBegin(); copy != state->copies.constEnd(); ++copy) {
        if (!read || copies.value(copy.key()) != copy.value())
            gone << copy.key();
    }
    dropCopies(query, gone);
    int made = 0;
    for (auto copy = copies.constBegin(); read && copy != copies.constEnd(); ++copy) {
        if (state->copies.value(copy.key()) != copy.value()) {
            read = runOn(query, copy.value(), &problem);
            ++made;
        }
    }
    if (!read) {
        // The file's triggers on again for this connection and those opened next.
        dropCopies(query, copies.keys() + state->copies.keys());
        TriggerFamily::setFileTriggers(sqlite, true);
        LOG_STREAM(LogUtils::LevelAnomaly) << "the file's triggers back on for this program's writes: " << problem;
        state->off = false;
        state->copies.clear();
        database->followFileTriggers({}, version, false);
        return;
    }
    if (made > 0 || !gone.isEmpty())
        LOG_STREAM(LogUtils::LevelInfo) << "another program changed the triggers of " << database->filePath() << ": "
                                        << gone.size() << " copies dropped, " << made << " made";
    state->copies = copies;
    state->schemaVersion = version;
    database->followFileTriggers(copies, version, true);
}

void SqliteQueryMultiThread::fileTriggersBackOn(const LocalSqlDatabase* database)
{
    const QString name = connectionName(database);
    const auto state = tFileTriggerCopies.find(name);
    if (state == tFileTriggerCopies.end() || !QSqlDatabase::contains(name))
        return;
    QSqlDatabase db = QSqlDatabase::database(name, false);
    QSqlQuery query(db);
    dropCopies(query, state->copies.keys());
    if (state->off)
        TriggerFamily::setFileTriggers(sqliteHandle(db), true);
    tFileTriggerCopies.erase(state);
}

sqlite3* SqliteQueryMultiThread::handle(const QSqlDatabase& db)
{
    return sqliteHandle(db);
}

QSqlDatabase SqliteQueryMultiThread::connection(const LocalSqlDatabase* database)
{
    if (!database || !database->isOpen()) {
        LOG_STREAM(2) << "no open database for a connection";
        return QSqlDatabase();
    }
    const QString name = connectionName(database);
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            return db;
    }
    return openConnection(database, false, nullptr);
}

bool SqliteQueryMultiThread::initQuery(QSqlQuery& query, const LocalSqlDatabase* database)
{
    QSqlDatabase db = connection(database);
    if (!db.isOpen())
        return false;
    followFileTriggers(database);
    query = QSqlQuery(db);
    return true;
}

void SqliteQueryMultiThread::closeThreadConnexion(const LocalSqlDatabase* database)
{
    if (!database)
        return;
    const QString name = connectionName(database);
    closeConnection(database->connectionPrefix(), name);
    tThreadConnections.prefixAndNames.removeAll(qMakePair(database->connectionPrefix(), name));
}

void SqliteQueryMultiThread::closeAllConnexions(const LocalSqlDatabase* database)
{
    if (!database)
        return;
    QStringList names;
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        for (const OpenConnection& c : registry().value(database->connectionPrefix()))
            names << c.name;
    }
    for (const QString& name : qAsConst(names))
        closeConnection(database->connectionPrefix(), name);
    tThreadConnections.prefixAndNames.removeAll(qMakePair(database->connectionPrefix(), connectionName(database)));
}

void SqliteQueryMultiThread::stopWithLongWork(const QSqlDatabase& db, bool on)
{
    sqlite3* sqlite = sqliteHandle(db);
    if (!sqlite)
        return;
    // Every few thousand virtual machine steps: well under a millisecond.
    const int steps = 4000;
    if (on)
        sqlite3_progress_handler(sqlite, steps,
                                 [](void*) {
                                     if (tLongWorkTick)
                                         (*tLongWorkTick)();
                                     return LongWork::stopRequested() ? 1 : 0;
                                 },
                                 nullptr);
    else
        sqlite3_progress_handler(sqlite, 0, nullptr, nullptr);
}

SqliteQueryMultiThread::LongWorkTick::LongWorkTick(std::function<void()> tick)
    : mTick(std::move(tick))
    , mOuter(tLongWorkTick)
{
    tLongWorkTick = &mTick;
}

SqliteQueryMultiThread::LongWorkTick::~LongWorkTick()
{
    tLongWorkTick = mOuter;
}

bool SqliteQueryMultiThread::registerSqlFunctions(QSqlDatabase& db)
{
    sqlite3* sqlite = sqliteHandle(db);
    if (!sqlite)
        return false;
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    if (sqlite3_create_function_v2(sqlite, "CONCAT", -1, flags, nullptr, sqlConcat, nullptr, nullptr, nullptr) !=
            SQLITE_OK ||
        sqlite3_create_function_v2(sqlite, "FORMAT", 2, flags, nullptr, sqlFormat, nullptr, nullptr, nullptr) !=
            SQLITE_OK)
        return false;
    // Each connection has its own collator: a connection is used by one thread at a time.
    // SQLite frees it with the connection, but not when the registration fails.
    QCollator* collator = localeCollator();
    if (sqlite3_create_collation_v2(sqlite, LOCALE_COLLATION, SQLITE_UTF16, collator, compareLocale, deleteCollator) !=
        SQLITE_OK) {
        delete collator;
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(collatorsMutex());
        collators().insert(sqlite, collator);
    }
    return SortKeys::registerFunction(sqlite);
}

QCollator* SqliteQueryMultiThread::newLocaleCollator(const QSqlDatabase& db)
{
    if (const void* sqlite = sqliteHandle(db)) {
        std::lock_guard<std::mutex> lock(collatorsMutex());
        if (const QCollator* collator = collators().value(sqlite))
            return new QCollator(*collator);
    }
    return localeCollator();
}
