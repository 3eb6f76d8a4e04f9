#include "SortKeys.h"

#include "Errorable.h"
#include "Field.h"
#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "NetSqlTableLocalized.h"
#include "SqlSession.h"
#include "SqliteQueryMultiThread.h"
#include "SqliteDialect.h"
#include "SystemTables.h"
#include "Table.h"
#include "TransactionSqlToken.h"

#include <QCryptographicHash>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <sqlite3.h>
#include <unicode/ucol.h>
#include <unicode/uvernum.h>

#include <algorithm>
#include <memory>
#include <utility>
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

// The collators of a connection (SORT_KEY's), by language code: a connection is used by one
// thread at a time.
struct Collators
{
    QHash<QString, UCollator*> byCode;
    QHash<QString, QString> names;
    ~Collators()
    {
        for (UCollator* collator : qAsConst(byCode))
            ucol_close(collator);
    }
    const UCollator* of(const QString& code)
    {
        auto known = byCode.constFind(code);
        if (known != byCode.constEnd())
            return *known;
        UCollator* collator = openCollator(SortKeys::localeOfLanguage(code));
        byCode.insert(code, collator);
        return collator;
    }
};

QString languageOf(sqlite3_value* value)
{
    const auto* code = static_cast<const QChar*>(sqlite3_value_text16(value));
    return code ? QString(code, sqlite3_value_bytes16(value) / 2) : QString();
}

void sortKey(sqlite3_context* context, int, sqlite3_value** values)
{
    if (sqlite3_value_type(values[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const QString language = languageOf(values[0]);
    const UCollator* collator = static_cast<Collators*>(sqlite3_user_data(context))->of(language);
    if (!collator) {
        sqlite3_result_error(context, "no collator for this language", -1);
        return;
    }
    const auto* text = static_cast<const UChar*>(sqlite3_value_text16(values[1]));
    const int bytes = sqlite3_value_bytes16(values[1]);
    const QByteArray key = keyOf(collator, text ? text : u"", bytes / 2);
    sqlite3_result_blob(context, key.constData(), key.size(), SQLITE_TRANSIENT);
}

// SORT_COLLATION(language code): the collation SORT_KEY keys that language's texts in.
void collationOf(sqlite3_context* context, int, sqlite3_value** values)
{
    const QString language = languageOf(values[0]);
    QHash<QString, QString>& names = static_cast<Collators*>(sqlite3_user_data(context))->names;
    auto known = names.constFind(language);
    if (known == names.constEnd())
        known = names.insert(language, SortKeys::collationName(SortKeys::localeOfLanguage(language)));
    sqlite3_result_text16(context, known->utf16(), known->size() * 2, SQLITE_TRANSIENT);
}

void deleteCollators(void* collators)
{
    delete static_cast<Collators*>(collators);
}

// The project's languages (system_lang): the SQL giving a language's code, and the first one's
// (the shop's default language).
struct Languages
{
    const Table* table = nullptr;
    QString code;
    QString id;
    QString position;
    QString codeOf(const QString& langColumn) const
    {
        if (!table)
            return QStringLiteral("NULL");
        return QStringLiteral("(SELECT ") + code + QStringLiteral(" FROM ") + table->sqlName() + QStringLiteral(" WHERE ")
            + id + QStringLiteral(" = ") + langColumn + QLatin1Char(')');
    }
    QString defaultCode() const
    {
        if (!table)
            return QStringLiteral("NULL");
        return QStringLiteral("(SELECT ") + code + QStringLiteral(" FROM ") + table->sqlName() + QStringLiteral(" ORDER BY ")
            + (position.isEmpty() ? QString() : QStringLiteral("COALESCE(") + position + QStringLiteral(", 0), ")) + id
            + QStringLiteral(" LIMIT 1)");
    }
};

Languages languagesOf(const QList<const Table*>& tables)
{
    Languages languages;
    for (const Table* table : tables) {
        if (table->sqlName() != TableLang::TABLE_NAME || !table->fieldId() || !table->getField(TableLang::F_LANG_CODE))
            continue;
        languages.table = table;
        languages.code = table->getField(TableLang::F_LANG_CODE)->sqlNameWithTable();
        languages.id = table->fieldId()->sqlNameWithTable();
        if (const Field* position = table->getField(NetSqlTable::FIELD_INDEX_POSITION_FOR_ORDERED_ELEMENT))
            languages.position = position->sqlNameWithTable();
    }
    return languages;
}

// A kept key: its table and column, the text of each row (in an UPDATE of the table), the row's
// id column, the SQL of the row's language code, the triggers of the file (name and statement),
// the columns of its index and the name its state is kept under.
struct Keyed
{
    const Table* table;
    QString column;
    QString text;
    QString row;
    QString languageCode;
    // A localized table's language column: its keys are made, and their collation kept, per language.
    QString language;
    QList<QPair<QString, QString>> triggers;
    QString indexColumns;
    QString stateName;
    // Keys made from another text (a new version of the program) are made again.
    QString textVersion;
    // A number kept as it is: no collation.
    bool numeric = false;
    // The triggers written as the previous version wrote them (their marks made with a conflict
    // clause): built so, their statements by name, to know them in a file.
    bool previousMarks = false;
    QHash<QString, QString> previousTriggers;
};

const QString& toMake()
{
    static const QString name = QLatin1String(SortKeys::TO_MAKE_TABLE);
    return name;
}

// The statements of a trigger marking the rows of `keyed` that `where` selects: their key cleared,
// their ids in the table of keys to make. A mark there already is removed and made again, as a
// REPLACE would (a connection of this program then makes the key at once), but without a conflict
// clause: the writing statement's own (UPDATE OR ABORT, INSERT OR FAIL) would apply to one in its
// trigger, and fail the write on a row marked already.
QString markRows(const Keyed& keyed, const QString& where)
{
    const SqliteDialect dialect;
    const QString table = dialect.quoted(keyed.table->sqlName());
    const QString key = dialect.quoted(keyed.column);
    const QString rows = QStringLiteral("SELECT '") + keyed.stateName + QStringLiteral("', ") + keyed.row
        + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ") + where + QStringLiteral("; ");
    const QString cleared = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + key + QStringLiteral(" = NULL WHERE ")
        + where + QStringLiteral(" AND ") + key + QStringLiteral(" IS NOT NULL; ");
    if (keyed.previousMarks)
        return cleared + QStringLiteral("INSERT OR REPLACE INTO ") + toMake() + QStringLiteral(" (name, row) ") + rows;
    return cleared + QStringLiteral("DELETE FROM ") + toMake() + QStringLiteral(" WHERE name = '") + keyed.stateName
        + QStringLiteral("' AND row IN (SELECT ") + keyed.row + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ")
        + where + QStringLiteral("); INSERT INTO ") + toMake() + QStringLiteral(" (name, row) ") + rows;
}

// Sets a kept column to `value`: as it is for a number, else its key in the row's language.
QString setKey(const Keyed& keyed, const QString& value)
{
    const SqliteDialect dialect;
    const QString set = QStringLiteral(" SET ") + dialect.quoted(keyed.column) + QStringLiteral(" = ");
    return keyed.numeric ? set + value
                         : set + QLatin1String(SortKeys::KEY_FUNCTION) + QLatin1Char('(') + keyed.languageCode
            + QStringLiteral(", ") + value + QLatin1Char(')');
}

Keyed fieldKey(const Table* table, const Field* field, const Languages& languages, bool previousMarks)
{
    const SqliteDialect dialect;
    Keyed keyed;
    keyed.previousMarks = previousMarks;
    keyed.table = table;
    keyed.column = SortKeys::keyColumn(field);
    keyed.text = dialect.quoted(field->sqlName());
    keyed.row = QStringLiteral("rowid");
    keyed.stateName = SortKeys::keyColumnWithTable(field);
    const QString name = table->sqlName() + QLatin1Char('_') + keyed.column + QLatin1Char('_');
    const QString tableName = dialect.quoted(table->sqlName());
    const QString key = dialect.quoted(keyed.column);
    const auto* localized = dynamic_cast<const NetSqlTableLocalized*>(table);
    QString columns = keyed.text;
    QString changed = QStringLiteral("NEW.") + keyed.text + QStringLiteral(" IS NOT OLD.") + keyed.text;
    if (localized) {
        keyed.language = localized->fieldLang()->sqlNameWithTable();
        keyed.languageCode = languages.codeOf(keyed.language);
        const QString lang = dialect.quoted(localized->fieldLang()->sqlName());
        columns += QStringLiteral(", ") + lang;
        changed += QStringLiteral(" OR NEW.") + lang + QStringLiteral(" IS NOT OLD.") + lang;
    } else {
        keyed.languageCode = languages.defaultCode();
    }
    const QString body = QStringLiteral(" BEGIN ") + markRows(keyed, QStringLiteral("rowid = NEW.rowid")) + QStringLiteral("END");
    // Each new row with a text (or a key, copied from elsewhere), each changed text.
    keyed.triggers << qMakePair(name + QStringLiteral("insert"), QStringLiteral("AFTER INSERT ON ") + tableName
                                    + QStringLiteral(" WHEN NEW.") + keyed.text + QStringLiteral(" IS NOT NULL OR NEW.")
                                    + key + QStringLiteral(" IS NOT NULL") + body)
                   << qMakePair(name + QStringLiteral("update"), QStringLiteral("AFTER UPDATE OF ") + columns
                                    + QStringLiteral(" ON ") + tableName + QStringLiteral(" WHEN ") + changed + body);
    // A localized table's keys are indexed within their language, each with its main row: a list
    // sorted by them reads its rows having a key in their order, and the others by id.
    if (localized)
        keyed.indexColumns = dialect.quoted(localized->fieldLang()->sqlName()) + QStringLiteral(", ") + key
            + QStringLiteral(", ") + dialect.quoted(localized->fieldMainId()->sqlName());
    else
        keyed.indexColumns = key;
    return keyed;
}

Keyed computedKey(const Table* table, const Table::ComputedSortKey& computed, const Languages& languages,
                  bool previousMarks)
{
    const SqliteDialect dialect;
    Keyed keyed;
    keyed.previousMarks = previousMarks;
    keyed.table = table;
    keyed.column = computed.column;
    keyed.numeric = computed.numeric;
    keyed.languageCode = languages.defaultCode();
    keyed.stateName = table->sqlName() + QLatin1Char('.') + keyed.column;
    const QString tableName = dialect.quoted(table->sqlName());
    const QString id = table->fieldId()->sqlNameWithTable();
    keyed.row = id;
    QString text = computed.expression;
    keyed.text = QLatin1Char('(') + text.replace(QStringLiteral("%id%"), id) + QLatin1Char(')');
    const QString name = table->sqlName() + QLatin1Char('_') + keyed.column + QLatin1Char('_');
    // The key of the row whose id is `row` (in a trigger: NEW's or OLD's): a number made at once,
    // a text marked.
    const auto update = [&](const QString& row) {
        if (!computed.numeric)
            return markRows(keyed, id + QStringLiteral(" = ") + row);
        QString ofRow = computed.expression;
        ofRow.replace(QStringLiteral("%id%"), row);
        return QStringLiteral("UPDATE ") + tableName + setKey(keyed, QLatin1Char('(') + ofRow + QLatin1Char(')'))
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
        const QString where = id + QStringLiteral(" IN (") + ofRows + QLatin1Char(')');
        if (!computed.numeric)
            return markRows(keyed, where);
        return QStringLiteral("UPDATE ") + tableName + setKey(keyed, keyed.text) + QStringLiteral(" WHERE ") + where
            + QStringLiteral("; ");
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
    keyed.textVersion = QString::fromLatin1(
        QCryptographicHash::hash(computed.expression.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
    return keyed;
}

QList<Keyed> keyedColumns(const QList<const Table*>& tables)
{
    const Languages languages = languagesOf(tables);
    QList<Keyed> keyed;
    const auto withPrevious = [](Keyed current, const Keyed& previous) {
        for (const auto& trigger : previous.triggers)
            current.previousTriggers.insert(trigger.first, trigger.second);
        return current;
    };
    for (const Table* table : tables) {
        for (const Field* field : table->fields()) {
            if (field->hasSortKey())
                keyed.append(withPrevious(fieldKey(table, field, languages, false), fieldKey(table, field, languages, true)));
        }
        if (table->fieldId()) {
            for (const Table::ComputedSortKey& computed : table->computedSortKeys())
                keyed.append(withPrevious(computedKey(table, computed, languages, false),
                                          computedKey(table, computed, languages, true)));
        }
    }
    return keyed;
}

QString indexName(const Keyed& keyed)
{
    return QStringLiteral("idx_") + keyed.table->sqlName() + QLatin1Char('_') + keyed.column;
}

// A part of a column's keys made in one collation: the rows of one language (`language` its id),
// or all of them (-1). Kept in the state table under `name` with `state`.
struct Part
{
    long long language = -1;
    QString name;
    QString state;
};

// What the file holds of the keys: the project's languages (id, code; the default one first), the
// triggers' statements, the indexes, the states, and whether rows wait for their key.
struct FileState
{
    QList<QPair<long long, QString>> languages;
    QHash<QString, QString> triggers;
    QSet<QString> indexes;
    QHash<QString, QString> states;
    QHash<QString, QSet<QString>> columns;
    bool toMakeTable = false;
    bool rowsToMake = false;
};

bool readFile(QSqlQuery& query, const QList<const Table*>& tables, FileState& file, QString* problem)
{
    const SqliteDialect dialect;
    const auto fail = [&](const QString& sql) {
        if (problem)
            *problem = query.lastError().text() + QStringLiteral(" in ") + sql;
        return false;
    };
    const QString master = QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type IN ('trigger', 'index', 'table')");
    if (!query.exec(master))
        return fail(master);
    QSet<QString> fileTables;
    while (query.next()) {
        const QString type = query.value(0).toString();
        if (type == QLatin1String("trigger"))
            file.triggers.insert(query.value(1).toString(), query.value(2).toString());
        else if (type == QLatin1String("index"))
            file.indexes.insert(query.value(1).toString());
        else
            fileTables.insert(query.value(1).toString());
    }
    for (const Table* table : tables) {
        if (!fileTables.contains(table->sqlName()))
            continue;
        const QString info = QStringLiteral("PRAGMA table_info(%1)").arg(dialect.quoted(table->sqlName()));
        if (!query.exec(info))
            return fail(info);
        QSet<QString>& columns = file.columns[table->sqlName()];
        while (query.next())
            columns.insert(query.value(1).toString());
    }
    const Languages languages = languagesOf(tables);
    if (languages.table && fileTables.contains(languages.table->sqlName())) {
        const QString sql = QStringLiteral("SELECT ") + languages.id + QStringLiteral(", ") + languages.code
            + QStringLiteral(" FROM ") + languages.table->sqlName() + QStringLiteral(" ORDER BY ")
            + (languages.position.isEmpty() ? QString() : QStringLiteral("COALESCE(") + languages.position + QStringLiteral(", 0), "))
            + languages.id;
        if (!query.exec(sql))
            return fail(sql);
        while (query.next())
            file.languages << qMakePair(query.value(0).toLongLong(), query.value(1).toString());
    }
    if (fileTables.contains(QLatin1String(SortKeys::STATE_TABLE))) {
        const QString sql = QStringLiteral("SELECT name, collation FROM ") + QLatin1String(SortKeys::STATE_TABLE);
        if (!query.exec(sql))
            return fail(sql);
        while (query.next())
            file.states.insert(query.value(0).toString(), query.value(1).toString());
    }
    file.toMakeTable = fileTables.contains(toMake());
    if (file.toMakeTable) {
        const QString sql = QStringLiteral("SELECT EXISTS (SELECT 1 FROM ") + toMake() + QLatin1Char(')');
        if (!query.exec(sql) || !query.next())
            return fail(sql);
        file.rowsToMake = query.value(0).toBool();
    }
    query.finish();
    return true;
}

// The parts of a column's keys and the state each is to have.
QList<Part> partsOf(const Keyed& keyed, const FileState& file)
{
    QList<Part> parts;
    const QString defaultCode = file.languages.isEmpty() ? QString() : file.languages.first().second;
    const QString version = keyed.textVersion.isEmpty() ? QString() : QStringLiteral(", text ") + keyed.textVersion;
    if (keyed.numeric) {
        // A number's order depends on no collation.
        parts << Part {-1, keyed.stateName, QStringLiteral("numeric") + version};
    } else if (keyed.language.isEmpty()) {
        parts << Part {-1, keyed.stateName + QStringLiteral(" default language"),
                       SortKeys::collationName(SortKeys::localeOfLanguage(defaultCode)) + version};
    } else {
        for (const auto& language : file.languages)
            parts << Part {language.first, keyed.stateName + QStringLiteral(" language ") + QString::number(language.first),
                           SortKeys::collationName(SortKeys::localeOfLanguage(language.second)) + version};
    }
    return parts;
}

// The family's part that keeps `keyed`'s keys: its triggers.
TriggerFamily columnFamily(const Keyed& keyed)
{
    TriggerFamily family;
    family.name = keyed.stateName;
    family.marksTable = toMake();
    family.triggers = keyed.triggers;
    return family;
}

// What a column's keys lack: its column, a trigger (or one of another statement), its index, the
// parts whose keys are in another collation.
struct Missing
{
    bool table = false;
    bool column = false;
    bool triggers = false;
    // A trigger of another version (but the previous one, whose marks are right): every key made
    // again.
    bool triggersChanged = false;
    bool index = false;
    QList<Part> parts;
    bool any() const { return column || triggers || index || !parts.isEmpty(); }
};

Missing findMissing(const Keyed& keyed, const FileState& file)
{
    Missing missing;
    const auto columns = file.columns.constFind(keyed.table->sqlName());
    if (columns == file.columns.constEnd())
        return missing;
    missing.table = true;
    missing.column = !columns->contains(keyed.column);
    missing.index = !keyed.indexColumns.isEmpty() && !file.indexes.contains(indexName(keyed));
    const TriggerFamily::Step step = columnFamily(keyed).stepOf(file.triggers, keyed.previousTriggers);
    missing.triggers = step != TriggerFamily::Step::InStep;
    missing.triggersChanged = step == TriggerFamily::Step::Changed;
    const bool all = missing.column || missing.triggersChanged;
    for (const Part& part : partsOf(keyed, file)) {
        if (all || file.states.value(part.name) != part.state)
            missing.parts << part;
    }
    return missing;
}

// A part never keyed whose rows are none (a new project's empty table, a language without texts)
// is no work: the first key this program makes records its collation (connectionTriggers()).
bool dropEmptyParts(QSqlQuery& query, const Keyed& keyed, const FileState& file, Missing& missing, QString* problem)
{
    if (missing.column || missing.triggersChanged)
        return true;
    const SqliteDialect dialect;
    for (auto part = missing.parts.begin(); part != missing.parts.end();) {
        if (file.states.contains(part->name)) {
            ++part;
            continue;
        }
        const QString sql = QStringLiteral("SELECT EXISTS (SELECT 1 FROM ") + dialect.quoted(keyed.table->sqlName())
            + (part->language < 0 ? QString() : QStringLiteral(" WHERE ") + keyed.language + QStringLiteral(" = ")
                                                     + QString::number(part->language))
            + QLatin1Char(')');
        if (!query.exec(sql) || !query.next()) {
            if (problem)
                *problem = query.lastError().text() + QStringLiteral(" in ") + sql;
            return false;
        }
        part = query.value(0).toBool() ? std::next(part) : missing.parts.erase(part);
    }
    query.finish();
    return true;
}

} // namespace sortkeys

using namespace sortkeys;

QString SortKeys::languageCodeSql(const QList<const Table*>& tables, const QString& langId)
{
    const Languages languages = languagesOf(tables);
    return langId.isEmpty() ? languages.defaultCode() : languages.codeOf(langId);
}

QString SortKeys::keyColumn(const Field* field)
{
    return field->sqlName() + QStringLiteral("_sortkey");
}

QString SortKeys::keyColumnWithTable(const Field* field)
{
    return field->sqlNameWithTable() + QStringLiteral("_sortkey");
}

bool SortKeys::registerFunction(sqlite3* sqlite)
{
    // SQLite deletes the collators with the connection, and when the registration fails.
    const int flags = SQLITE_UTF16 | SQLITE_DETERMINISTIC;
    return sqlite3_create_function_v2(sqlite, KEY_FUNCTION, 2, flags, new Collators, sortKey, nullptr, nullptr, deleteCollators)
            == SQLITE_OK
        && sqlite3_create_function_v2(sqlite, COLLATION_FUNCTION, 1, flags, new Collators, collationOf, nullptr, nullptr,
                                      deleteCollators)
        == SQLITE_OK;
}

QLocale SortKeys::localeOfLanguage(const QString& code)
{
    // "fr-fr", "fr_FR", "pt-br": a language and its country.
    const QStringList parts = code.trimmed().split(QRegularExpression(QStringLiteral("[-_]")), Qt::SkipEmptyParts);
    QString name = parts.value(0).toLower();
    if (parts.size() > 1)
        name += QLatin1Char('_') + parts.at(1).toUpper();
    const QLocale locale(name);
    return locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : locale;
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

bool SortKeys::needsUpdate(const QSqlDatabase& db, const QList<const Table*>& tables, bool& needed, QString* problem,
                           long long* rows, long long rowsAtMost)
{
    needed = false;
    if (rows)
        *rows = 0;
    QSqlQuery query(db);
    FileState file;
    if (!readFile(query, tables, file, problem))
        return false;
    const QList<Keyed> all = keyedColumns(tables);
    if (all.isEmpty())
        return true;
    needed = !file.toMakeTable || file.rowsToMake;
    // The rows to key or index, counted only when asked.
    QStringList counts;
    if (file.rowsToMake)
        counts << QStringLiteral("SELECT COUNT(*) FROM ") + toMake();
    const SqliteDialect dialect;
    for (const Keyed& keyed : all) {
        Missing missing = findMissing(keyed, file);
        if (!dropEmptyParts(query, keyed, file, missing, problem))
            return false;
        needed = needed || missing.any();
        const QString table = QStringLiteral("SELECT COUNT(*) FROM ") + dialect.quoted(keyed.table->sqlName());
        if (missing.index)
            counts << table;
        for (const Part& part : missing.parts)
            counts << table + (part.language < 0 ? QString() : QStringLiteral(" WHERE ") + keyed.language + QStringLiteral(" = ")
                                   + QString::number(part.language));
    }
    // A count up to a bound reads no more rows than that (a cold file's million rows take seconds).
    const QString bound = rowsAtMost < 0 ? QString() : QStringLiteral(" LIMIT ") + QString::number(rowsAtMost);
    for (QString count : (rows ? counts : QStringList())) {
        if (!bound.isEmpty())
            count = QStringLiteral("SELECT COUNT(*) FROM (SELECT 1") + count.mid(QStringLiteral("SELECT COUNT(*)").size()) + bound
                + QLatin1Char(')');
        if (!query.exec(count) || !query.next()) {
            if (problem)
                *problem = query.lastError().text() + QStringLiteral(" in ") + count;
            return false;
        }
        *rows += query.value(0).toLongLong();
        if (rowsAtMost >= 0 && *rows >= rowsAtMost)
            break;
    }
    return true;
}

bool SortKeys::update(const QSqlDatabase& db, const QList<const Table*>& tables,
                      const std::function<void(long long, long long)>& progress, long long* made, QString* problem)
{
    const SqliteDialect dialect;
    const QList<Keyed> all = keyedColumns(tables);
    if (made)
        *made = 0;
    if (all.isEmpty())
        return true;
    QSqlQuery query(db);
    const auto fail = [&](const QString& sql) {
        if (problem && !sql.isEmpty())
            *problem = query.lastError().text() + QStringLiteral(" in ") + sql;
        QSqlQuery rollback(db);
        rollback.exec(QStringLiteral("ROLLBACK"));
        return false;
    };
    const auto run = [&](const QString& sql) { return query.exec(sql) || fail(sql); };
    long long rows = 0;
    const auto count = [&](const QString& sql) {
        if (!run(sql))
            return false;
        rows += qMax(0, query.numRowsAffected());
        return true;
    };
    if (!run(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    if (!run(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + QLatin1String(STATE_TABLE)
             + QStringLiteral(" (name TEXT PRIMARY KEY, collation TEXT NOT NULL)"))
        || !run(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + toMake()
                + QStringLiteral(" (name TEXT NOT NULL, row INTEGER NOT NULL, PRIMARY KEY (name, row)) WITHOUT ROWID")))
        return false;
    FileState file;
    if (!readFile(query, tables, file, problem))
        return fail(QString());
    long long done = 0;
    for (const Keyed& keyed : all) {
        Missing missing = findMissing(keyed, file);
        if (!missing.table)
            continue;
        if (!dropEmptyParts(query, keyed, file, missing, problem))
            return fail(QString());
        const QString table = dialect.quoted(keyed.table->sqlName());
        if (missing.column && !run(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD COLUMN ")
                                   + dialect.quoted(keyed.column)
                                   + (keyed.numeric ? QStringLiteral(" NUMERIC") : QStringLiteral(" BLOB"))))
            return false;
        if (missing.triggers && !columnFamily(keyed).makeTriggers(query, &file.triggers, problem))
            return fail(QString());
        // Only the key column is written: no trigger of the texts fires.
        for (const Part& part : missing.parts) {
            const QString where = part.language < 0 ? QString()
                                                     : QStringLiteral(" WHERE ") + keyed.language + QStringLiteral(" = ")
                    + QString::number(part.language);
            if (!count(QStringLiteral("UPDATE ") + table + setKey(keyed, keyed.text) + where))
                return false;
            // Without a language yet, the first key this program makes records the default
            // language's collation (connectionTriggers()).
            if (!keyed.numeric && file.languages.isEmpty())
                continue;
            const QString state = QStringLiteral("INSERT OR REPLACE INTO ") + QLatin1String(STATE_TABLE)
                + QStringLiteral(" (name, collation) VALUES (?, ?)");
            query.prepare(state);
            query.addBindValue(part.name);
            query.addBindValue(part.state);
            if (!query.exec())
                return fail(state);
        }
        // The rows written by another program since.
        if (!keyed.numeric && file.rowsToMake
            && !count(QStringLiteral("UPDATE ") + table + setKey(keyed, keyed.text) + QStringLiteral(" WHERE ") + keyed.row
                      + QStringLiteral(" IN (SELECT row FROM ") + toMake() + QStringLiteral(" WHERE name = '")
                      + keyed.stateName + QStringLiteral("')")))
            return false;
        // Made after the keys: the index is then built at once rather than row by row.
        if (missing.index && !run(QStringLiteral("CREATE INDEX IF NOT EXISTS ") + dialect.quoted(indexName(keyed))
                                  + QStringLiteral(" ON ") + table + QStringLiteral(" (") + keyed.indexColumns
                                  + QStringLiteral(")")))
            return false;
        if (progress)
            progress(++done, all.size());
    }
    if (file.rowsToMake && !run(QStringLiteral("DELETE FROM ") + toMake()))
        return false;
    if (!run(QStringLiteral("COMMIT")))
        return false;
    if (made)
        *made = rows;
    return true;
}

QStringList SortKeys::connectionTriggers(const QList<const Table*>& tables)
{
    const SqliteDialect dialect;
    QStringList statements;
    for (const Keyed& keyed : keyedColumns(tables)) {
        if (keyed.numeric)
            continue;
        const QString table = dialect.quoted(keyed.table->sqlName());
        const QString ofRow = QStringLiteral(" WHERE ") + keyed.row + QStringLiteral(" = NEW.row; ");
        const QString version = keyed.textVersion.isEmpty() ? QString() : QStringLiteral(", text ") + keyed.textVersion;
        // The collation of a language keyed for the first time (a language added since the opening).
        const QString collation = QLatin1String(COLLATION_FUNCTION) + QLatin1Char('(') + keyed.languageCode
            + QStringLiteral(") || '") + version + QStringLiteral("'");
        const QString state = QStringLiteral("INSERT OR IGNORE INTO ") + QLatin1String(STATE_TABLE)
            + QStringLiteral(" (name, collation) ")
            + (keyed.language.isEmpty() ? QStringLiteral("VALUES ('") + keyed.stateName
                       + QStringLiteral(" default language', ") + collation + QStringLiteral("); ")
                                        : QStringLiteral("SELECT '") + keyed.stateName + QStringLiteral(" language ' || ")
                       + keyed.language + QStringLiteral(", ") + collation + QStringLiteral(" FROM ") + table + ofRow);
        // Fired by the file's own trigger naming the row: its key made, the row no longer named.
        statements << QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS ")
                + dialect.quoted(QStringLiteral("make_") + keyed.table->sqlName() + QLatin1Char('_') + keyed.column)
                + QStringLiteral(" AFTER INSERT ON main.") + toMake() + QStringLiteral(" WHEN NEW.name = '")
                + keyed.stateName + QStringLiteral("' BEGIN UPDATE ") + table + setKey(keyed, keyed.text) + ofRow + state
                + QStringLiteral("DELETE FROM ") + toMake() + QStringLiteral(" WHERE name = NEW.name AND row = NEW.row; END");
    }
    return statements;
}

bool SortKeys::makeMarked(const LocalSqlDatabase* database, const QList<const Table*>& tables, int rows, long long& made,
                          QString* problem, QSet<QString>* keyedTables)
{
    made = 0;
    // Without a kept key there is nothing to make (nor a table of rows to key).
    if (keyedColumns(tables).isEmpty())
        return true;
    QSqlQuery query(SqliteQueryMultiThread::connection(database));
    const auto fail = [&](const QString& sql) {
        if (problem)
            *problem = query.lastError().text() + QStringLiteral(" in ") + sql;
        return false;
    };
    // Looked at without the write lock: most of the time, nothing.
    const QString any = QStringLiteral("SELECT EXISTS (SELECT 1 FROM ") + toMake() + QLatin1Char(')');
    if (!query.exec(any) || !query.next())
        return fail(any);
    const bool marked = query.value(0).toBool();
    query.finish();
    if (!marked)
        return true;
    // Another program's write lock waited for unless the worker is asked to stop; rolled back
    // unless committed.
    TransactionSqlToken token(database, QStringLiteral("sort keys of rows written elsewhere"));
    if (!token.isActive()) {
        if (problem)
            *problem = token.failure();
        return false;
    }
    const QString read = QStringLiteral("SELECT name, row FROM ") + toMake() + QStringLiteral(" LIMIT ") + QString::number(rows);
    if (!query.exec(read))
        return fail(read);
    // The rows by key; ids read from the file, written back as numbers.
    QMap<QString, QStringList> byKey;
    while (query.next())
        byKey[query.value(0).toString()] << QString::number(query.value(1).toLongLong());
    QSet<QString> keyed;
    const SqliteDialect dialect;
    for (const Keyed& column : keyedColumns(tables)) {
        const auto marks = byKey.constFind(column.stateName);
        if (column.numeric || marks == byKey.constEnd())
            continue;
        const QString update = QStringLiteral("UPDATE ") + dialect.quoted(column.table->sqlName()) + setKey(column, column.text)
            + QStringLiteral(" WHERE ") + column.row + QStringLiteral(" IN (") + marks->join(QLatin1Char(',')) + QLatin1Char(')');
        if (!query.exec(update))
            return fail(update);
        made += qMax(0, query.numRowsAffected());
        keyed.insert(column.table->name());
    }
    // Every row read, a key's or not (a key the model no longer has).
    for (auto marks = byKey.constBegin(); marks != byKey.constEnd(); ++marks) {
        const QString remove = QStringLiteral("DELETE FROM ") + toMake() + QStringLiteral(" WHERE name = ? AND row IN (")
            + marks->join(QLatin1Char(',')) + QLatin1Char(')');
        query.prepare(remove);
        query.addBindValue(marks.key());
        if (!query.exec())
            return fail(remove);
    }
    query.finish();
    Errorable error;
    if (!token.commit(&error)) {
        made = 0;
        if (problem)
            *problem = error.errorMessage();
        return false;
    }
    if (keyedTables)
        keyedTables->unite(keyed);
    return true;
}

TriggerFamily SortKeys::family(const QList<const Table*>& tables)
{
    QList<TriggerFamily::Trigger> triggers;
    for (const Keyed& keyed : keyedColumns(tables))
        triggers += keyed.triggers;
    const auto pass = [tables](const LocalSqlDatabase* database, int part, const std::function<bool()>& stop,
                               TriggerFamily::Followed& followed) {
        long long made = 0;
        long long all = 0;
        QString problem;
        bool more = true;
        while (more && database->isOpen()) {
            if (!makeMarked(database, tables, part, made, &problem, &followed.everyRow)) {
                if (!stop())
                    LOG_STREAM(2) << "sort keys of the rows another program wrote not made: " << problem;
                break;
            }
            all += made;
            more = made > 0 && !stop();
        }
        if (all > 0)
            LOG_STREAM(1) << "sort keys of " << all << " rows another program wrote made";
    };
    return {QStringLiteral("sort keys"), toMake(), triggers, connectionTriggers(tables), pass};
}
