#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>

class Table;

// For each kept key of a localized table (SortKeys) and each language: how many rows of the
// main table have no key in that language (no row in it, or a row not keyed, or keyed NULL),
// kept in the table "sort_key_gaps" by triggers on both tables. A list sorted by the key whose
// count is zero reads its rows in the order of the key's index alone, a page at a time.
// The counts of the languages known at the opening are made there (a language added later has
// none until the next opening: unknown).
class SortKeyGaps
{
public:
    static constexpr const char* TABLE = "sort_key_gaps";

    // The count of `keyColumn` (SortKeys::keyColumnWithTable) in `lang`, -1 when not kept.
    static long long count(const QSqlDatabase& db, const QString& keyColumn, long long lang);

    // Whether the triggers or a language's count are missing (`needed`); false with `problem`
    // on a failure.
    static bool needsUpdate(const QSqlDatabase& db, const QList<const Table*>& tables, bool& needed, QString* problem);
    // Makes the triggers and the counts missing, in a transaction of its own on `db`; false with
    // `problem` on a failure or a stop (the file then as before).
    static bool update(const QSqlDatabase& db, const QList<const Table*>& tables,
                       const std::function<void(long long, long long)>& progress, QString* problem);
};
