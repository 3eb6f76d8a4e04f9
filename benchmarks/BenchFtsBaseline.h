#pragma once
// The baseline of a keyword index's build: a plain FTS5 build of the texts the index holds.
#include "FullTextIndexerRequester.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

inline bool benchExec(QSqlQuery& query, const QString& sql)
{
    if (query.exec(sql))
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(sql.left(200)), qPrintable(query.lastError().text()));
    return false;
}

// The plain FTS5 build of the index's texts: copied to a table of their own first (not timed),
// then one statement fills a new FTS5 table of the same tokenizer, committed. Milliseconds; -1
// on failure.
inline double plainFtsBuildMs(const QSqlDatabase& db)
{
    QSqlQuery query(db);
    const QString index = FullTextIndexerRequester::TABLE_NAME;
    const QString text = FullTextIndexerRequester::COLUMN_TEXT;
    if (!benchExec(query, QStringLiteral("CREATE TABLE bench_texts AS SELECT rowid AS id, %1 AS t FROM %2").arg(text, index)))
        return -1;
    QElapsedTimer timer;
    timer.start();
    if (!benchExec(query, QStringLiteral("BEGIN IMMEDIATE"))
        || !benchExec(query, QStringLiteral("CREATE VIRTUAL TABLE bench_plain USING fts5(t, tokenize = 'trigram case_sensitive 0')"))
        || !benchExec(query, QStringLiteral("INSERT INTO bench_plain (rowid, t) SELECT id, t FROM bench_texts"))
        || !benchExec(query, QStringLiteral("COMMIT")))
        return -1;
    const double ms = timer.nsecsElapsed() / 1e6;
    benchExec(query, QStringLiteral("DROP TABLE bench_plain"));
    benchExec(query, QStringLiteral("DROP TABLE bench_texts"));
    return ms;
}

