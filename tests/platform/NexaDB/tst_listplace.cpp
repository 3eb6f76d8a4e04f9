// The merchant's place in a list without a window: rows merged into ranges, a selection of some
// documents or of every row but some restored in a list read again in another order, and counted.
#include "TestMain.h"

#include "ListPlace.h"

#include <QtTest>

#include <algorithm>
#include <numeric>
#include <random>

Q_DECLARE_METATYPE(ListPlace::RowRanges)

namespace {

const DocumentID::TypeDocument TYPE = 101;

DocumentID doc(long long id)
{
    return DocumentID(TYPE, id);
}

// The row of each document of `order` (the list's order).
QHash<DocumentID, int> rowsOf(const QVector<long long>& order)
{
    QHash<DocumentID, int> rows;
    for (int row = 0; row < order.size(); ++row)
        rows.insert(doc(order.at(row)), row);
    return rows;
}

ListPlace::RowRanges ranges(std::initializer_list<std::pair<int, int>> pairs)
{
    ListPlace::RowRanges made;
    for (const auto& pair : pairs)
        made.append({pair.first, pair.second});
    return made;
}

} // namespace

class TestListPlaceAlone : public QObject
{
    Q_OBJECT
private slots:
    void rowsMergeIntoRanges_data();
    void rowsMergeIntoRanges();
    void selectionRestoredInAnotherOrder_data();
    void selectionRestoredInAnotherOrder();
    void largeSelectionMakesFewRangesWhenItsRowsFollow();
    void placeTakenKeepsThePicks();
    void rowsBeyondComeAsTheyAreFetched();
};

void TestListPlaceAlone::rowsMergeIntoRanges_data()
{
    QTest::addColumn<QVector<int>>("rows");
    QTest::addColumn<ListPlace::RowRanges>("expected");
    QTest::newRow("none") << QVector<int>() << ListPlace::RowRanges();
    QTest::newRow("one") << QVector<int> {7} << ranges({{7, 7}});
    QTest::newRow("consecutive, any order, repeated") << QVector<int> {3, 1, 2, 2, 0} << ranges({{0, 3}});
    QTest::newRow("gaps") << QVector<int> {9, 1, 2, 5, 6, 7} << ranges({{1, 2}, {5, 7}, {9, 9}});
    QTest::newRow("not listed left out") << QVector<int> {-1, 4, -1, 5} << ranges({{4, 5}});
}

void TestListPlaceAlone::rowsMergeIntoRanges()
{
    QFETCH(QVector<int>, rows);
    QFETCH(ListPlace::RowRanges, expected);
    const ListPlace::RowRanges made = ListPlace::rangesOf(rows);
    QCOMPARE(made, expected);
    // The same from ranges of one row each, and from overlapping ones.
    ListPlace::RowRanges single;
    for (int row : rows) {
        if (row >= 0)
            single.append({row, row});
    }
    QCOMPARE(ListPlace::normalized(single), expected);
    QCOMPARE(ListPlace::normalized(made + made), expected);
    int count = 0;
    for (int row = -1; row <= 12; ++row) {
        const bool in = rows.contains(row) && row >= 0;
        QCOMPARE(ListPlace::contains(made, row), in);
        count += in ? 1 : 0;
    }
    QCOMPARE(ListPlace::countOf(made), count);
}

void TestListPlaceAlone::selectionRestoredInAnotherOrder_data()
{
    QTest::addColumn<bool>("allBut");
    QTest::addColumn<QVector<long long>>("ids");
    QTest::addColumn<QVector<long long>>("newOrder");
    QTest::addColumn<ListPlace::RowRanges>("expected");
    const QVector<long long> reversed {60, 50, 40, 30, 20, 10};
    QTest::newRow("documents, reversed") << false << QVector<long long> {10, 20, 50} << reversed << ranges({{1, 1}, {4, 5}});
    QTest::newRow("documents, some gone") << false << QVector<long long> {10, 99, 30} << reversed << ranges({{3, 3}, {5, 5}});
    QTest::newRow("every row") << true << QVector<long long>() << reversed << ranges({{0, 5}});
    QTest::newRow("every row but two") << true << QVector<long long> {10, 40} << reversed << ranges({{0, 1}, {3, 4}});
    QTest::newRow("every row but the first and last")
        << true << QVector<long long> {60, 10} << reversed << ranges({{1, 4}});
    QTest::newRow("every row but one gone") << true << QVector<long long> {99} << reversed << ranges({{0, 5}});
    QTest::newRow("every row of an empty list") << true << QVector<long long>() << QVector<long long>()
                                                << ListPlace::RowRanges();
}

void TestListPlaceAlone::selectionRestoredInAnotherOrder()
{
    QFETCH(bool, allBut);
    QFETCH(QVector<long long>, ids);
    QFETCH(QVector<long long>, newOrder);
    QFETCH(ListPlace::RowRanges, expected);
    QList<DocumentID> documents;
    for (long long id : ids)
        documents << doc(id);
    ListPlace place;
    if (allBut)
        place.selectAllBut(documents);
    else
        place.selectIds(documents);
    QVERIFY(place.hasSelection());
    QCOMPARE(place.isAllBut(), allBut);
    QVERIFY(place.isPlaced());
    const ListPlace::RowRanges rows = place.selectedRows(newOrder.size(), rowsOf(newOrder));
    QCOMPARE(rows, expected);
    place.clear();
    QVERIFY(!place.hasSelection() && !place.isPlaced());
    QVERIFY(place.selectedRows(newOrder.size(), rowsOf(newOrder)).isEmpty());
}

// A keyword search's whole result (every tenth product of a large list) selected: the search
// cleared, it is as many ranges as rows apart; searched again, one range; with a few left out,
// one more range for each.
void TestListPlaceAlone::largeSelectionMakesFewRangesWhenItsRowsFollow()
{
    const int listed = 100000;
    QVector<long long> everyProduct(listed);
    std::iota(everyProduct.begin(), everyProduct.end(), 1);
    QVector<long long> found;
    QList<DocumentID> foundIds;
    for (long long id = 10; id <= listed; id += 10) {
        found << id;
        foundIds << doc(id);
    }
    std::mt19937 shuffle(7);
    std::shuffle(foundIds.begin(), foundIds.end(), shuffle);
    ListPlace place;
    place.selectIds(foundIds);

    const ListPlace::RowRanges cleared = place.selectedRows(listed, rowsOf(everyProduct));
    QCOMPARE(cleared.size(), found.size());
    QCOMPARE(ListPlace::countOf(cleared), found.size());
    QVERIFY(ListPlace::contains(cleared, 9) && !ListPlace::contains(cleared, 10));

    const ListPlace::RowRanges searched = place.selectedRows(found.size(), rowsOf(found));
    QCOMPARE(searched, ranges({{0, found.size() - 1}}));

    // Sorted the other way, every row but three (one of them the last).
    std::reverse(found.begin(), found.end());
    place.selectAllBut({doc(found.at(0)), doc(found.at(500)), doc(found.at(501))});
    const ListPlace::RowRanges sorted = place.selectedRows(found.size(), rowsOf(found));
    QCOMPARE(sorted, ranges({{1, 499}, {502, found.size() - 1}}));
    QCOMPARE(ListPlace::countOf(sorted), found.size() - 3);
}

// The place taken for a request is replaced by another (setPlace) without losing the order in
// which the merchant picked the documents selected.
void TestListPlaceAlone::placeTakenKeepsThePicks()
{
    ListPlace place;
    place.picked(doc(3));
    place.picked(doc(1));
    place.picked(doc(3));
    place.picked(doc(2));
    QCOMPARE(place.pickOrder(), (QVector<DocumentID> {doc(3), doc(1), doc(2)}));

    ListPlace taken;
    taken.top = doc(9);
    taken.topRow = 40;
    taken.selectIds({doc(9)});
    taken.picked(doc(8));
    place.setPlace(taken);
    QCOMPARE(place.top, doc(9));
    QCOMPARE(place.topRow, 40);
    QCOMPARE(place.selectionIds(), QList<DocumentID> {doc(9)});
    QCOMPARE(place.pickOrder(), (QVector<DocumentID> {doc(3), doc(1), doc(2)}));

    place.unpicked({doc(1), doc(7)});
    QCOMPARE(place.pickOrder(), (QVector<DocumentID> {doc(3), doc(2)}));
    QVERIFY(place.isPicked(doc(2)) && !place.isPicked(doc(1)));
    place.clear();
    QVERIFY(place.hasPicks());
    place.clearPicks();
    QVERIFY(!place.hasPicks() && place.pickOrder().isEmpty());
}

// A selection split at the rows a view has fetched: the rows beyond are counted, handed over page
// by page as the view fetches them, and kept through a new place taken.
void TestListPlaceAlone::rowsBeyondComeAsTheyAreFetched()
{
    ListPlace place;
    const ListPlace::RowRanges before = place.keepBeyond(ranges({{2, 3}, {98, 130}, {150, 150}, {290, 400}}), 100);
    QCOMPARE(before, ranges({{2, 3}, {98, 99}}));
    QCOMPARE(place.rowsBeyond(), ranges({{100, 130}, {150, 150}, {290, 400}}));
    QCOMPARE(place.rowsBeyondCount(), 31 + 1 + 111);

    // The next page (rows 100 to 199), then one holding none, then one cutting a range.
    QCOMPARE(place.takeRowsBeyond(100, 199), ranges({{100, 130}, {150, 150}}));
    QCOMPARE(place.rowsBeyondCount(), 111);
    QVERIFY(place.takeRowsBeyond(200, 289).isEmpty());
    QCOMPARE(place.takeRowsBeyond(290, 389), ranges({{290, 389}}));
    QCOMPARE(place.rowsBeyond(), ranges({{390, 400}}));

    ListPlace taken;
    taken.selectIds({doc(1)});
    place.setPlace(taken);
    QCOMPARE(place.rowsBeyondCount(), 11);
    place.clear();
    QCOMPARE(place.rowsBeyondCount(), 11);
    place.setRowsBeyond({});
    QVERIFY(place.rowsBeyond().isEmpty() && place.rowsBeyondCount() == 0);
}

TM_REGISTER_TEST(TestListPlaceAlone);
#include "tst_listplace.moc"
