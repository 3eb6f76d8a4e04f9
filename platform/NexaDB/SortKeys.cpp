#include "SortKeys.h"

#include "Field.h"
#include "NetSqlTableLocalized.h"
#include "SqliteDialect.h"
#include "Table.h"

#include <QCryptographicHash>
#include <QSet>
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

// A kept key: its table and column, the text of each row (in an UPDATE of the table), the
// triggers that make it on every write (name and statement), the columns of its index and the
// name its collation is kept under.
struct Keyed
{
    const Table* table;
    QString column;
    QString text;
    QList<QPair<QString, QString>> triggers;
    QString indexColumns;
    QString stateName;
    // Keys made from another text (a new version of the program) are made again.
    QString textVersion;
    // A number kept as it is: no collation.
    bool numeric = false;
};

QString makeKey(const QString& keyColumn, const QString& text)
{
    const SqliteDialect dialect;
    return QStringLiteral(" SET ") + dialect.quoted(keyColumn) + QStringLiteral(" = ") + QLatin1String(SortKeys::KEY_FUNCTION)
        + QLatin1Char('(') + text + QLatin1Char(')');
}

// Sets a kept column to `value`: as it is for a number, else its collation key.
QString setKey(bool numeric, const QString& keyColumn, const QString& value)
{
    const SqliteDialect dialect;
    return numeric ? QStringLiteral(" SET ") + dialect.quoted(keyColumn) + QStringLiteral(" = ") + value
                   : makeKey(keyColumn, value);
}

Keyed fieldKey(const Table* table, const Field* field)
{
    const SqliteDialect dialect;
    Keyed keyed;
    keyed.table = table;
    keyed.column = SortKeys::keyColumn(field);
    keyed.text = dialect.quoted(field->sqlName());
    const QString name = table->sqlName() + QLatin1Char('_') + keyed.column + QLatin1Char('_');
    const QString tableName = dialect.quoted(table->sqlName());
    // Each new row and each new text: its key in the same statement's transaction.
    const QString body = QStringLiteral(" BEGIN UPDATE ") + tableName
        + makeKey(keyed.column, QStringLiteral("NEW.") + keyed.text) + QStringLiteral(" WHERE rowid = NEW.rowid; END");
    keyed.triggers << qMakePair(name + QStringLiteral("insert"), QStringLiteral("AFTER INSERT ON ") + tableName + body)
                   << qMakePair(name + QStringLiteral("update"),
                                QStringLiteral("AFTER UPDATE OF ") + keyed.text + QStringLiteral(" ON ") + tableName + body);
    // A localized table's keys are indexed within their language, each with its main row: a list
    // sorted by them reads its rows having a key in their order, and the others by id.
    if (const auto* localized = dynamic_cast<const NetSqlTableLocalized*>(table))
        keyed.indexColumns = dialect.quoted(localized->fieldLang()->sqlName()) + QStringLiteral(", ")
            + dialect.quoted(keyed.column) + QStringLiteral(", ") + dialect.quoted(localized->fieldMainId()->sqlName());
    else
        keyed.indexColumns = dialect.quoted(keyed.column);
    keyed.stateName = SortKeys::keyColumnWithTable(field);
    return keyed;
}

Keyed computedKey(const Table* table, const Table::ComputedSortKey& computed)
{
    const SqliteDialect dialect;
    Keyed keyed;
    keyed.table = table;
    keyed.column = computed.column;
    keyed.numeric = computed.numeric;
    const QString tableName = dialect.quoted(table->sqlName());
    const QString id = table->fieldId()->sqlNameWithTable();
    QString text = computed.expression;
    keyed.text = QLatin1Char('(') + text.replace(QStringLiteral("%id%"), id) + QLatin1Char(')');
    const QString name = table->sqlName() + QLatin1Char('_') + keyed.column + QLatin1Char('_');
    // The key of the row whose id is `row` (in a trigger: NEW's or OLD's).
    const auto update = [&](const QString& row) {
        QString ofRow = computed.expression;
        ofRow.replace(QStringLiteral("%id%"), row);
        return QStringLiteral("UPDATE ") + tableName + setKey(computed.numeric, keyed.column, QLatin1Char('(') + ofRow + QLatin1Char(')'))
            + QStringLiteral(" WHERE ") + id + QStringLiteral(" = ") + row + QStringLiteral("; ");
    };
    const QString ownRow = QStringLiteral("NEW.") + table->fieldId()->sqlName();
    keyed.triggers << qMakePair(name + QStringLiteral("insert"), QStringLiteral("AFTER INSERT ON ") + tableName
                                    + QStringLiteral(" BEGIN ") + update(ownRow) + QStringLiteral("END"));
    if (!computed.ownColumns.isEmpty()) {
        QStringList columns;
        for (const QString& column : computed.ownColumns)
            columns << dialect.quoted(column);
        keyed.triggers << qMakePair(name + QStringLiteral("update"), QStringLiteral("AFTER UPDATE OF ")
                                        + columns.join(QStringLiteral(", ")) + QStringLiteral(" ON ") + tableName
                                        + QStringLiteral(" BEGIN ") + update(ownRow) + QStringLiteral("END"));
    }
    QList<QPair<const Table*, QString>> sources = computed.sourceRows;
    for (const auto& source : computed.sources)
        sources << qMakePair(source.first, QStringLiteral("%row%.") + source.second->sqlName());
    for (const auto& source : sources) {
        const QString sourceName = dialect.quoted(source.first->sqlName());
        const QString prefix = name + source.first->sqlName() + QLatin1Char('_');
        QString newRow = source.second;
        newRow.replace(QStringLiteral("%row%"), QStringLiteral("NEW"));
        QString oldRow = source.second;
        oldRow.replace(QStringLiteral("%row%"), QStringLiteral("OLD"));
        keyed.triggers << qMakePair(prefix + QStringLiteral("insert"), QStringLiteral("AFTER INSERT ON ") + sourceName
                                        + QStringLiteral(" BEGIN ") + update(newRow) + QStringLiteral("END"))
                       << qMakePair(prefix + QStringLiteral("update"), QStringLiteral("AFTER UPDATE ON ") + sourceName
                                        + QStringLiteral(" BEGIN ") + update(oldRow) + update(newRow) + QStringLiteral("END"))
                       << qMakePair(prefix + QStringLiteral("delete"), QStringLiteral("AFTER DELETE ON ") + sourceName
                                        + QStringLiteral(" BEGIN ") + update(oldRow) + QStringLiteral("END"));
    }
    // The keys of the rows a set names, each of its own text.
    const auto updateSet = [&](const QString& rows, const QString& row) {
        QString ofRows = rows;
        ofRows.replace(QStringLiteral("%row%"), row);
        return QStringLiteral("UPDATE ") + tableName + setKey(computed.numeric, keyed.column, keyed.text)
            + QStringLiteral(" WHERE ") + id + QStringLiteral(" IN (") + ofRows + QStringLiteral("); ");
    };
    for (const auto& source : computed.sourceSets) {
        const QString sourceName = dialect.quoted(source.table->sqlName());
        const QString prefix = name + source.table->sqlName() + QLatin1Char('_');
        QStringList columns;
        for (const QString& column : source.columns)
            columns << dialect.quoted(column);
        const QString of = columns.isEmpty() ? QString() : QStringLiteral("OF ") + columns.join(QStringLiteral(", ")) + QLatin1Char(' ');
        keyed.triggers << qMakePair(prefix + QStringLiteral("insert"), QStringLiteral("AFTER INSERT ON ") + sourceName
                                        + QStringLiteral(" BEGIN ") + updateSet(source.rows, QStringLiteral("NEW")) + QStringLiteral("END"))
                       << qMakePair(prefix + QStringLiteral("update"), QStringLiteral("AFTER UPDATE ") + of + QStringLiteral("ON ") + sourceName
                                        + QStringLiteral(" BEGIN ") + updateSet(source.rows, QStringLiteral("OLD"))
                                        + updateSet(source.rows, QStringLiteral("NEW")) + QStringLiteral("END"))
                       << qMakePair(prefix + QStringLiteral("delete"), QStringLiteral("AFTER DELETE ON ") + sourceName
                                        + QStringLiteral(" BEGIN ") + updateSet(source.rows, QStringLiteral("OLD")) + QStringLiteral("END"));
    }
    keyed.indexColumns = dialect.quoted(keyed.column);
    keyed.stateName = table->sqlName() + QLatin1Char('.') + keyed.column;
    keyed.textVersion = QString::fromLatin1(
        QCryptographicHash::hash(computed.expression.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
    return keyed;
}

QList<Keyed> keyedColumns(const QList<const Table*>& tables)
{
    QList<Keyed> keyed;
    for (const Table* table : tables) {
        for (const Field* field : table->fields()) {
            if (field->hasSortKey())
                keyed.append(fieldKey(table, field));
        }
        if (table->fieldId()) {
            for (const Table::ComputedSortKey& computed : table->computedSortKeys())
                keyed.append(computedKey(table, computed));
        }
    }
    return keyed;
}

QString indexName(const Keyed& keyed)
{
    return QStringLiteral("idx_") + keyed.table->sqlName() + QLatin1Char('_') + keyed.column;
}

QString stateOf(const Keyed& keyed, const QString& collation)
{
    // A number's order depends on no collation.
    const QString order = keyed.numeric ? QStringLiteral("numeric") : collation;
    return keyed.textVersion.isEmpty() ? order : order + QStringLiteral(", text ") + keyed.textVersion;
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
        if (query.value(1).toString() == keyed.column)
            missing.column = false;
    }
    if (!table) {
        missing = Missing();
        return true;
    }
    QSet<QString> objects;
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('trigger', 'index')")))
        return fail(QStringLiteral("sqlite_master"));
    while (query.next())
        objects.insert(query.value(0).toString());
    missing.index = !keyed.indexColumns.isEmpty() && !objects.contains(indexName(keyed));
    for (const auto& trigger : keyed.triggers)
        missing.triggers = missing.triggers || !objects.contains(trigger.first);
    missing.keys = true;
    if (query.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = '")
                   + QLatin1String(SortKeys::STATE_TABLE) + QLatin1Char('\''))
        && query.next()) {
        const QString state = QStringLiteral("SELECT collation FROM ") + QLatin1String(SortKeys::STATE_TABLE)
            + QStringLiteral(" WHERE name = ?");
        query.prepare(state);
        query.addBindValue(keyed.stateName);
        if (!query.exec())
            return fail(state);
        missing.keys = !query.next() || query.value(0).toString() != stateOf(keyed, collation);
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
    for (const Keyed& keyed : keyedColumns(tables)) {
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
    const QList<Keyed> all = keyedColumns(tables);
    long long done = 0;
    for (const Keyed& keyed : all) {
        Missing missing;
        if (!findMissing(query, keyed, collation, missing, problem))
            return fail(QString());
        const QString table = dialect.quoted(keyed.table->sqlName());
        if (missing.column && !run(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD COLUMN ")
                                   + dialect.quoted(keyed.column)
                                   + (keyed.numeric ? QStringLiteral(" NUMERIC") : QStringLiteral(" BLOB"))))
            return false;
        // Made again with the keys: their text may have changed.
        if (missing.triggers || missing.keys) {
            for (const auto& trigger : keyed.triggers) {
                if (!run(QStringLiteral("DROP TRIGGER IF EXISTS ") + dialect.quoted(trigger.first))
                    || !run(QStringLiteral("CREATE TRIGGER ") + dialect.quoted(trigger.first) + QLatin1Char(' ')
                            + trigger.second))
                    return false;
            }
        }
        if (missing.keys || missing.column) {
            // Only the key column is written: no trigger of the texts fires.
            if (!run(QStringLiteral("UPDATE ") + table + setKey(keyed.numeric, keyed.column, keyed.text)))
                return false;
            const QString state = QStringLiteral("INSERT OR REPLACE INTO ") + QLatin1String(STATE_TABLE)
                + QStringLiteral(" (name, collation) VALUES (?, ?)");
            query.prepare(state);
            query.addBindValue(keyed.stateName);
            query.addBindValue(stateOf(keyed, collation));
            if (!query.exec())
                return fail(state);
        }
        // Made after the keys: the index is then built at once rather than row by row.
        if (missing.index && !run(QStringLiteral("CREATE INDEX IF NOT EXISTS ") + dialect.quoted(indexName(keyed))
                                  + QStringLiteral(" ON ") + table + QStringLiteral(" (") + keyed.indexColumns
                                  + QStringLiteral(")")))
            return false;
        if (progress)
            progress(++done, all.size());
    }
    return run(QStringLiteral("COMMIT"));
}
