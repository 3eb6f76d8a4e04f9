#pragma once
#include "TriggerFamily.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class Field;
class LocalSqlDatabase;
class Table;
struct sqlite3;

// Collation keys kept beside the texts that lists sort by (Field::hasSortKey): the key of column c
// is in c_sortkey, a BLOB whose byte order (SQLite's BINARY) is the order of the text in its
// language's collation, with a plain index. A sort by it reads by index, with no collator called.
//
// Each text is keyed in its own language's collation: a localized table's texts in their row's
// language (system_lang's code), the other texts in the shop's default language (the first of
// system_lang). The desktop's locale plays no part: a project opened under another locale keeps
// its keys.
//
// The file's triggers use nothing but plain SQL, so that any SQLite program can write the keyed
// texts: a write of a keyed text (or of a row a computed text comes from) clears the key and
// names the row in the table "sort_keys_to_make". This program's connections make those keys at
// once, in the writing statement (temporary triggers of their own, connectionTriggers()); the rows
// another program wrote are keyed at the next opening (update()), and, while the project is open,
// by the watcher of outside writes (OutsideWritesWatcher, through family()). Until then their key is NULL: a list sorts them as rows without
// a key. Numbers kept for sorts are plain SQL, made by the file's
// triggers themselves.
//
// The table "sort_keys" names, per key column and language, the collation its keys were made in
// (locale, collation and ICU versions); the opening makes them again when it differs.
class SortKeys
{
public:
    // SORT_KEY(language code, text): the key of `text` in that language's collation, NULL for NULL.
    static constexpr const char* KEY_FUNCTION = "SORT_KEY";
    // SORT_COLLATION(language code): the collation (collationName()) SORT_KEY keys it in.
    static constexpr const char* COLLATION_FUNCTION = "SORT_COLLATION";
    static constexpr const char* STATE_TABLE = "sort_keys";
    // The rows whose key is to be made: (key's name, row).
    static constexpr const char* TO_MAKE_TABLE = "sort_keys_to_make";

    // The name of the column holding `field`'s keys, and with its table.
    static QString keyColumn(const Field* field);
    static QString keyColumnWithTable(const Field* field);
    // The SQL of the language code SORT_KEY takes for a text of `tables`' model: that of the
    // language whose id the SQL `langId` gives, or, when `langId` is empty, the shop's default one.
    static QString languageCodeSql(const QList<const Table*>& tables, const QString& langId);

    // Registers SORT_KEY and SORT_COLLATION on `sqlite`: each language's collator opened once per
    // connection.
    static bool registerFunction(sqlite3* sqlite);
    // The locale whose collation keys the texts of language `code` ("fr-fr"); an unknown or empty
    // code gives en_US.
    static QLocale localeOfLanguage(const QString& code);
    // The key SORT_KEY makes of `text` in `locale`.
    static QByteArray key(const QString& text, const QLocale& locale);
    // The collation keys are made in: the locale and the collation's and ICU's versions.
    static QString collationName(const QLocale& locale);

    // Whether the keyed fields of `tables` need their column, triggers, index or keys made
    // (`needed`), and, when asked, how many rows that keys or indexes (`rows`), counted up to
    // `rowsAtMost` only (-1: all); false with `problem` on a failure.
    static bool needsUpdate(const QSqlDatabase& db, const QList<const Table*>& tables, bool& needed, QString* problem,
                            long long* rows = nullptr, long long rowsAtMost = -1);
    // Makes what needsUpdate() found missing, and the keys of the rows written by another program,
    // in a transaction of its own on `db`; `progress` is told of each step (done, total); `made`
    // counts the rows keyed. False with `problem` on a failure or a stop (the file then as before).
    static bool update(const QSqlDatabase& db, const QList<const Table*>& tables,
                       const std::function<void(long long, long long)>& progress, long long* made, QString* problem);
    // The statements giving a connection of this program the temporary triggers that make the keys
    // of its own writes at once; run once the file is up to date (update()).
    static QStringList connectionTriggers(const QList<const Table*>& tables);
    // The sort keys' trigger family: rows named in TO_MAKE_TABLE, their keys made by the pass.
    static TriggerFamily family(const QList<const Table*>& tables);
    // Makes the keys of at most `rows` rows another program marked, on the calling thread's
    // connection to `database` in a transaction of its own (none when no row is marked; another
    // program's write lock waited for as a TransactionSqlToken waits); `made` counts them,
    // `keyedTables` (when given) is told the tables keyed (logical names) once committed. False
    // with `problem` on a failure.
    static bool makeMarked(const LocalSqlDatabase* database, const QList<const Table*>& tables, int rows, long long& made,
                           QString* problem, QSet<QString>* keyedTables = nullptr);
};
