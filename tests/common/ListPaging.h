#pragma once
// Reading every row of a list view (DBViewModel) the way the user does: by scrolling.
#include "ConditionWait.h"
#include "DBViewModel.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QSet>
#include <QTableView>
#include <QtTest>

// Whether the list's read (its ids, on its reading thread) has ended, waited for as long as a
// loaded machine may need: until then its rows are the former request's.
inline bool listReadDone(const DBViewModel* rows)
{
    return QTest::qWaitFor([rows] { return !rows->isReading(); }, CONDITION_WAIT_MS);
}

// Scrolls `table` to its end until its model has no more rows to fetch (at most 20 times).
inline void scrollToEnd(QTableView* table)
{
    QScrollBar* bar = table->verticalScrollBar();
    for (int i = 0; i < 20 && table->model()->canFetchMore(QModelIndex()); ++i) {
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
    }
}

// Fetches every row of `rows`; fails when a row is missing or a document shows twice.
inline void checkRowsUnique(DBViewModel* rows)
{
    QVERIFY(rows->totalRowCount() == 0 || rows->ensureRowFetched(rows->totalRowCount() - 1));
    QCOMPARE(rows->rowCount(), rows->totalRowCount());
    QSet<long long> ids;
    for (int row = 0; row < rows->rowCount(); ++row)
        ids.insert(rows->documentId(row).sqlId());
    QCOMPARE(ids.size(), rows->rowCount());
}
