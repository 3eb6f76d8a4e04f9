#pragma once
#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QSqlDatabase>
#include <QString>

#include <functional>

class Field;
class Table;
struct sqlite3;

// Collation keys kept beside the texts that lists sort by in the user's locale (Field::hasSortKey):
// the key of column c is in c_sortkey, a BLOB whose byte order (SQLite's BINARY) is the order of
// "c COLLATE LOCALE", with a plain index. A sort by it reads by index, with no collator called and
// no key made. The keys are made by the SQL function LOCALE_KEY, which every connection of this
// program has, by triggers on each insert and on each update of the text: every write keeps them
// in step, in its own transaction. The file stays readable and checkable by any SQLite tool (the
// index is a plain one); a tool without LOCALE_KEY can't write these tables' texts (the triggers
// fail) rather than leave a key out of step.
//
// The keys depend on the locale and on the collation's version: the table "sort_keys" names, per
// key column, the collation its keys were made in; the opening makes them again when it differs.
class SortKeys
{
public:
    static constexpr const char* KEY_FUNCTION = "LOCALE_KEY";
    static constexpr const char* STATE_TABLE = "sort_keys";

    // The name of the column holding `field`'s keys, and with its table.
    static QString keyColumn(const Field* field);
    static QString keyColumnWithTable(const Field* field);

    // Registers LOCALE_KEY(text) on `sqlite`, comparing as `locale`'s collation with numbers by
    // their value (as the collation LOCALE): NULL for NULL, a BLOB for anything else.
    static bool registerFunction(sqlite3* sqlite, const QLocale& locale);
    // The key LOCALE_KEY makes of `text` in `locale`.
    static QByteArray key(const QString& text, const QLocale& locale);
    // The collation the keys of this process are made in: the locale and the collation's version.
    static QString collationName(const QLocale& locale);

    // Whether the keyed fields of `tables` need their column, triggers, index or keys made
    // (`needed`); false with `problem` on a failure.
    static bool needsUpdate(const QSqlDatabase& db, const QList<const Table*>& tables, const QLocale& locale,
                            bool& needed, QString* problem);
    // Makes what needsUpdate() found missing, in a transaction of its own on `db`; `progress` is
    // told of each column keyed (done, total). False with `problem` on a failure or a stop (the
    // file then as before).
    static bool update(const QSqlDatabase& db, const QList<const Table*>& tables, const QLocale& locale,
                       const std::function<void(long long, long long)>& progress, QString* problem);
};
