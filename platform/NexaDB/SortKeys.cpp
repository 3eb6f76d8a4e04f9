#include "SortKeys.h"

#include "Field.h"
#include "NetSqlTableLocalized.h"
#include "SqliteDialect.h"
#include "Table.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <sqlite3.h>
#include <unicode/ucol.h>
#include <unicode/uvernum.h>

#include <memory>
#include <vector>

// Named: a unity build joins the unnamed namespaces of several files.
namespace sortkeys {

// As QCollator sets ICU's collator for a locale with numbers by their value (the collation LOCALE).
UCollator* openCollator(const QLocale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray name = locale.bcp47Name().replace(QLatin1Char('-'), QLatin1Char('_')).toLatin1();
    UCollator* collator = ucol_open(name.constData(), &status);
    if (U_FAILURE(status))
        return nullptr;
    ucol_setAttribute(collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    ucol_setAttribute(collator, UCOL_STRENGTH, UCOL_DEFAULT_STRENGTH, &status);
    ucol_setAttribute(collator, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
    ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    if (U_FAILURE(status)) {
        ucol_close(collator);
        return nullptr;
    }
    return collator;
}

// The key without ICU's closing zero byte.
QByteArray keyOf(const UCollator* collator, const UChar* text, int32_t length)
{
    uint8_t buffer[256];
    int32_t size = ucol_getSortKey(collator, text, length, buffer, sizeof buffer);
    if (size <= int32_t(sizeof buffer))
        return QByteArray(reinterpret_cast<const char*>(buffer), qMax(0, size - 1));
    std::vector<uint8_t> large(static_cast<size_t>(size));
    size = ucol_getSortKey(collator, text, length, large.data(), size);
    return QByteArray(reinterpret_cast<const char*>(large.data()), qMax(0, size - 1));
}

void localeKey(sqlite3_context* context, int, sqlite3_value** values)
{
    if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = static_cast<const UChar*>(sqlite3_value_text16(values[0]));
    const int bytes = sqlite3_value_bytes16(values[0]);
    const auto* collator = static_cast<const UCollator*>(sqlite3_user_data(context));
    const QByteArray key = keyOf(collator, text ? text : u"", bytes / 2);
    sqlite3_result_blob(context, key.constData(), key.size(), SQLITE_TRANSIENT);
}

void closeCollator(void* collator)
{
    ucol_close(static_cast<UCollator*>(collator));
}

struct Keyed
{
    const Table* table;
    const Field* field;
};

QList<Keyed> keyedFields(const QList<const Table*>& tables)
{
    QList<Keyed> keyed;
    for (const Table* table : tables) {
        for (const Field* field : table->fields()) {
            if (field->hasSortKey())
                keyed.append({table, field});
        }
    }
    return keyed;
}

QString triggerName(const Keyed& keyed, const char* event)
{
    return keyed.table->sqlName() + QLatin1Char('_') + SortKeys::keyColumn(keyed.field) + QLatin1Char('_')
        + QLatin1String(event);
}

QString indexName(const Keyed& keyed)
{
    return QStringLiteral("idx_") + keyed.table->sqlName() + QLatin1Char('_') + SortKeys::keyColumn(keyed.field);
}

// A localized table is read whole for a sort (joined to its main table's rows): no index serves it.
bool indexed(const Keyed& keyed)
{
    return !dynamic_cast<const NetSqlTableLocalized*>(keyed.table);
}

// What a column's keys lack: its column, a trigger, its index, keys in this collation.
struct Missing
{
    bool column = false;
    bool triggers = false;
    bool index = false;
    bool keys = false;
    bool any() const { return column || triggers || index || keys; }
};

bool findMissing(QSqlQuery& query, const Keyed& keyed, const QString& collation, Missing& missing, QString* problem)
{
    const SqliteDialect dialect;
    const auto fail = [&](const QString& sql) {
        if (problem)
            *problem = query.lastError().text() + QStringLiteral(" in ") + sql;
        return false;
    };
    const QString info = QStringLiteral("PRAGMA table_info(%1)").arg(dialect.quoted(keyed.table->sqlName()));
    if (!query.exec(info))
        return fail(info);
    bool table = false;
    missing.column = true;
    while (query.next()) {
        table = true;
        if (query.value(1).toString() == SortKeys::keyColumn(keyed.field))
            missing.column = false;
    }
    if (!table) {
        missing = Missing();
        return true;
    }
    const QString objects = QStringLiteral("SELECT name FROM sqlite_master WHERE name IN (?, ?, ?)");
    query.prepare(objects);
    query.addBindValue(triggerName(keyed, "insert"));
    query.addBindValue(triggerName(keyed, "update"));
    query.addBindValue(indexName(keyed));
    if (!query.exec())
        return fail(objects);
    int triggers = 0;
    missing.index = indexed(keyed);
    while (query.next()) {
        if (query.value(0).toString() == indexName(keyed))
            missing.index = false;
        else
            ++triggers;
    }
    missing.triggers = triggers < 2;
    const QString state = QStringLiteral("SELECT collation FROM ") + QLatin1String(SortKeys::STATE_TABLE)
        + QStringLiteral(" WHERE name = ?");
    missing.keys = true;
    if (query.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = '")
                   + QLatin1String(SortKeys::STATE_TABLE) + QLatin1Char('\''))
        && query.next()) {
        query.prepare(state);
        query.addBindValue(SortKeys::keyColumnWithTable(keyed.field));
        if (!query.exec())
            return fail(state);
        missing.keys = !query.next() || query.value(0).toString() != collation;
    }
    query.finish();
    return true;
}

} // namespace sortkeys

using namespace sortkeys;

QString SortKeys::keyColumn(const Field* field)
{
    return field->sqlName() + QStringLiteral("_sortkey");
}

QString SortKeys::keyColumnWithTable(const Field* field)
{
    return field->sqlNameWithTable() + QStringLiteral("_sortkey");
}

bool SortKeys::registerFunction(sqlite3* sqlite, const QLocale& locale)
{
    UCollator* collator = openCollator(locale);
    if (!collator)
        return false;
    // SQLite closes the collator with the connection, and when the registration fails.
    return sqlite3_create_function_v2(sqlite, KEY_FUNCTION, 1, SQLITE_UTF16 | SQLITE_DETERMINISTIC, collator, localeKey,
                                      nullptr, nullptr, closeCollator)
        == SQLITE_OK;
}

QByteArray SortKeys::key(const QString& text, const QLocale& locale)
{
    const std::unique_ptr<UCollator, void (*)(UCollator*)> collator(openCollator(locale), ucol_close);
    if (!collator)
        return QByteArray();
    return keyOf(collator.get(), reinterpret_cast<const UChar*>(text.utf16()), text.size());
}

QString SortKeys::collationName(const QLocale& locale)
{
    UVersionInfo version = {};
    if (UCollator* collator = openCollator(locale)) {
        ucol_getVersion(collator, version);
        ucol_close(collator);
    }
    QStringList parts;
    for (uint8_t part : version)
        parts << QString::number(part);
    return locale.bcp47Name() + QStringLiteral(" numeric, collation ") + parts.join(QLatin1Char('.'))
        + QStringLiteral(", ICU " U_ICU_VERSION);
}

bool SortKeys::needsUpdate(const QSqlDatabase& db, const QList<const Table*>& tables, const QLocale& locale,
                           bool& needed, QString* problem)
{
    needed = false;
    const QString collation = collationName(locale);
    QSqlQuery query(db);
    for (const Keyed& keyed : keyedFields(tables)) {
        Missing missing;
        if (!findMissing(query, keyed, collation, missing, problem))
            return false;
        needed = needed || missing.any();
    }
    return true;
}

bool SortKeys::update(const QSqlDatabase& db, const QList<const Table*>& tables, const QLocale& locale,
                      const std::function<void(long long, long long)>& progress, QString* problem)
{
    const SqliteDialect dialect;
    const QString collation = collationName(locale);
    QSqlQuery query(db);
    const auto fail = [&](const QString& sql) {
        if (problem)
            *problem = query.lastError().text() + QStringLiteral(" in ") + sql;
        QSqlQuery rollback(db);
        rollback.exec(QStringLiteral("ROLLBACK"));
        return false;
    };
    const auto run = [&](const QString& sql) { return query.exec(sql) || fail(sql); };
    if (!run(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    if (!run(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + QLatin1String(STATE_TABLE)
             + QStringLiteral(" (name TEXT PRIMARY KEY, collation TEXT NOT NULL)")))
        return false;
    const QList<Keyed> all = keyedFields(tables);
    long long done = 0;
    for (const Keyed& keyed : all) {
        Missing missing;
        if (!findMissing(query, keyed, collation, missing, problem))
            return fail(QString());
        const QString table = dialect.quoted(keyed.table->sqlName());
        const QString text = dialect.quoted(keyed.field->sqlName());
        const QString key = dialect.quoted(keyColumn(keyed.field));
        const QString make = QStringLiteral(" SET ") + key + QStringLiteral(" = ") + QLatin1String(KEY_FUNCTION)
            + QStringLiteral("(");
        if (missing.column && !run(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD COLUMN ") + key
                                   + QStringLiteral(" BLOB")))
            return false;
        if (missing.triggers) {
            // Each new row and each new text: its key in the same statement's transaction.
            const QString body = QStringLiteral(" BEGIN UPDATE ") + table + make + QStringLiteral("NEW.") + text
                + QStringLiteral(") WHERE rowid = NEW.rowid; END");
            if (!run(QStringLiteral("CREATE TRIGGER IF NOT EXISTS ") + dialect.quoted(triggerName(keyed, "insert"))
                     + QStringLiteral(" AFTER INSERT ON ") + table + body)
                || !run(QStringLiteral("CREATE TRIGGER IF NOT EXISTS ") + dialect.quoted(triggerName(keyed, "update"))
                        + QStringLiteral(" AFTER UPDATE OF ") + text + QStringLiteral(" ON ") + table + body))
                return false;
        }
        if (missing.keys || missing.column) {
            // Only the key column is written: no trigger of the texts fires.
            if (!run(QStringLiteral("UPDATE ") + table + make + text + QStringLiteral(")")))
                return false;
            const QString state = QStringLiteral("INSERT OR REPLACE INTO ") + QLatin1String(STATE_TABLE)
                + QStringLiteral(" (name, collation) VALUES (?, ?)");
            query.prepare(state);
            query.addBindValue(keyColumnWithTable(keyed.field));
            query.addBindValue(collation);
            if (!query.exec())
                return fail(state);
        }
        // Made after the keys: the index is then built at once rather than row by row.
        if (missing.index && !run(QStringLiteral("CREATE INDEX IF NOT EXISTS ") + dialect.quoted(indexName(keyed))
                                  + QStringLiteral(" ON ") + table + QStringLiteral(" (") + key + QStringLiteral(")")))
            return false;
        if (progress)
            progress(++done, all.size());
    }
    return run(QStringLiteral("COMMIT"));
}
