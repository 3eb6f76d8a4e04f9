// Combinations in memory: signature keys, the list by key, the cartesian generation with its
// 64-bit count and limit, and the difference between stored and edited lists.
#include "TestMain.h"

#include "CombinationComputation.h"
#include "CombinationHelper.h"
#include "CombinationList.h"

#include <QtTest>

namespace {

// The ids keep the order given, so a test can tell that order from the sorted order of the key.
// The reference is set only when one is passed. Tests use it as a marker to see which of two
// combinations with the same key a list holds.
AttrCombination combination(const QList<qint64>& ids, const QString& reference = QString())
{
    AttrCombination result;
    result.mIdsAttributes = ids;
    if (!reference.isEmpty())
        result.mDocumentCombination.setDeclinaisonReference(reference);
    return result;
}

// Appends the attributes in the order given, and generation follows that order: group(1, {3, 1})
// is expected to yield "3" before "1".
AttrGroup group(qint64 id, const QList<qint64>& attributes)
{
    AttrGroup result;
    result.mIdGroup = id;
    for (qint64 attribute : attributes)
        result.mAttributes << attribute;
    return result;
}

// A group of `size` attributes (ids from 1), for counts only.
AttrGroup groupOfSize(int size)
{
    // The group id is left unset and the attribute ids repeat from one group to the next. Two such
    // groups of 100 both hold 1 to 100, so picking (1, 2) and (2, 1) would give the same key
    // "1_2". Only sizes can be tested with these groups.
    AttrGroup result;
    for (int i = 1; i <= size; ++i)
        result.mAttributes << i;
    return result;
}

// Keeps the order and any duplicates or empty keys, so comparing the result with an expected list
// checks sequence and number as well as content.
QStringList keys(const QList<AttrCombination>& combinations)
{
    QStringList result;
    for (const AttrCombination& c : combinations)
        result.append(c.signatureKey());
    return result;
}

QStringList keys(const CombinationList& list)
{
    return keys(list.list());
}

// The result of append is ignored, and append refuses a key already present. Callers must pass
// distinct keys, otherwise the list is silently shorter than the input.
CombinationList listOf(const QList<AttrCombination>& combinations)
{
    CombinationList list;
    for (const AttrCombination& c : combinations)
        list.append(c);
    return list;
}

} // namespace

using GroupsList = QList<AttrGroup>;
// QtTest stores each column value in a QVariant, so addColumn and QFETCH need this type declared
// as a metatype. KeyList is a plain QStringList, which Qt already knows.
Q_DECLARE_METATYPE(GroupsList)
using KeyList = QStringList;

// QtTest pairs each slot with the one of the same name ending in _data and runs it once per row; a
// slot without such a partner runs once. The tests share no members, so each builds its own lists
// and can be run alone.
class TestCombinationModel : public QObject
{
    Q_OBJECT
private slots:
    void signatureKey_data();
    void signatureKey();
    void appendAndUpdate();
    void listOrderAndLookups();
    void tempIdsAndFiles();
    void generation_data();
    void generation();
    void count_data();
    void count();
    void generationAboveLimitRefused();
    void difference_data();
    void difference();
};

void TestCombinationModel::signatureKey_data()
{
    QTest::addColumn<QList<qint64>>("ids");
    QTest::addColumn<QString>("key");
    // A text sort would put "12" before "5" and give "12_5"; the expected key has the ids ordered
    // as numbers.
    QTest::newRow("sorted numerically") << QList<qint64>{12, 5} << "5_12";
    QTest::newRow("group order ignored") << QList<qint64>{5, 12} << "5_12";
    QTest::newRow("single") << QList<qint64>{7} << "7";
    QTest::newRow("empty") << QList<qint64>{} << "";
    QTest::newRow("duplicates kept") << QList<qint64>{3, 3} << "3_3";
    // 5000000000 does not fit in 32 bits, so a narrowed id would change the key. It also comes
    // after 9 as a number, though its text sorts before "9".
    QTest::newRow("64-bit ids") << QList<qint64>{5000000000LL, 9} << "9_5000000000";
}

void TestCombinationModel::signatureKey()
{
    QFETCH(QList<qint64>, ids);
    QFETCH(QString, key);
    QCOMPARE(combination(ids).signatureKey(), key);
    // toString is expected to give the same text as the key, for the empty combination too.
    QCOMPARE(combination(ids).toString(), key);
}

void TestCombinationModel::appendAndUpdate()
{
    CombinationList list;
    QVERIFY(list.append(combination({12, 5}, QStringLiteral("first"))));
    // Ids 5 and 12 in the other order give the same key "5_12", so append returns false and the
    // stored entry stays "first".
    QVERIFY(!list.append(combination({5, 12}, QStringLiteral("second"))));
    AttrCombination stored;
    QVERIFY(list.getCombination(QStringLiteral("5_12"), stored));
    QCOMPARE(stored.mDocumentCombination.declinaisonReference(), QStringLiteral("first"));

    // Unlike append, update replaces the entry under an existing key. The reference becomes
    // "second" and the count stays at 1.
    QVERIFY(list.update(combination({5, 12}, QStringLiteral("second"))));
    QVERIFY(list.getCombination(QStringLiteral("5_12"), stored));
    QCOMPARE(stored.mDocumentCombination.declinaisonReference(), QStringLiteral("second"));
    QCOMPARE(list.count(), 1);

    // update also inserts; an empty key is refused by update and accepted by append.
    QVERIFY(list.update(combination({8})));
    QVERIFY(!list.update(combination({})));
    QCOMPARE(list.count(), 2);
    QVERIFY(list.append(combination({})));
    // The empty key sorts before all others, so the combination without ids comes first although
    // it was added last.
    QCOMPARE(keys(list), (QStringList{QString(), QStringLiteral("5_12"), QStringLiteral("8")}));

    QVERIFY(list.removeByCombinationKey(QStringLiteral("8")));
    // A second removal of the same key finds nothing and returns false.
    QVERIFY(!list.removeByCombinationKey(QStringLiteral("8")));
    list.clear();
    QCOMPARE(list.count(), 0);
}

void TestCombinationModel::listOrderAndLookups()
{
    const CombinationList list = listOf({combination({9, 20}), combination({10, 20})});
    // Text order of the keys, not numeric.
    QCOMPARE(keys(list), (QStringList{QStringLiteral("10_20"), QStringLiteral("9_20")}));

    // Filled beforehand so that a failed lookup can be seen to leave the output argument as it
    // was, both ids and reference.
    AttrCombination out = combination({1}, QStringLiteral("untouched"));
    QVERIFY(!list.getCombination(QStringLiteral("1_2"), out));
    QCOMPARE(out.signatureKey(), QStringLiteral("1"));
    QCOMPARE(out.mDocumentCombination.declinaisonReference(), QStringLiteral("untouched"));

    QVERIFY(!list.hasDefaultDeclinaison());
    AttrCombination byDefault = combination({4});
    byDefault.mDocumentCombination.setDefaultDeclinaison(true);
    // One flagged combination is enough, wherever it stands: here the flagged key "4" comes after
    // the unflagged "3".
    QVERIFY(listOf({combination({3}), byDefault}).hasDefaultDeclinaison());
}

void TestCombinationModel::tempIdsAndFiles()
{
    AttrCombination withFiles = combination({2});
    withFiles.mTempId = VolatilTempID(6000000000LL);
    // Stored as 7000000001 then 11, out of numeric order, to show that the relation keeps the
    // order of the files. The large ids would be damaged by a 32-bit conversion.
    withFiles.mFilesTempIds << VolatilTempID(7000000001LL) << VolatilTempID(11);
    AttrCombination withoutFiles = combination({1});
    withoutFiles.mTempId = VolatilTempID(5);
    const CombinationList list = listOf({withFiles, withoutFiles});

    // One pair of combination id and file id per file. The combination with key "1" comes first in
    // the list but has no files, so it adds no pair.
    const QList<QPair<qint64, qint64>> expected{{6000000000LL, 7000000001LL}, {6000000000LL, 11}};
    QCOMPARE(list.listTempIDRelationWithFiles(), expected);
    QVERIFY(listOf({withoutFiles}).listTempIDRelationWithFiles().isEmpty());

    AttrCombination found;
    QVERIFY(list.findByTempId(6000000000LL, found));
    QCOMPARE(found.signatureKey(), QStringLiteral("2"));
    // A copy carries every member.
    QCOMPARE(found.mFilesTempIds, withFiles.mFilesTempIds);
    // Adding 2^32 leaves the low 32 bits unchanged, so a lookup that narrowed the ids would
    // wrongly find the combination with id 6000000000.
    QVERIFY(!list.findByTempId(6000000000LL + (qint64(1) << 32), found));
}

void TestCombinationModel::generation_data()
{
    QTest::addColumn<GroupsList>("groups");
    QTest::addColumn<KeyList>("combinations");
    // Sizes S=1, M=2; colours red=10, blue=20.
    QTest::newRow("two by two, last group fastest")
        << GroupsList{group(1, {1, 2}), group(2, {10, 20})}
        << KeyList{QStringLiteral("1,10"), QStringLiteral("1,20"), QStringLiteral("2,10"), QStringLiteral("2,20")};
    // The ids stay in group order, "20,1", whereas the signature key of the same combination would
    // be "1_20". This is why the test joins the raw ids rather than reading keys.
    QTest::newRow("ids in group order") << GroupsList{group(2, {20}), group(1, {1, 2})}
                                        << KeyList{QStringLiteral("20,1"), QStringLiteral("20,2")};
    QTest::newRow("one group") << GroupsList{group(1, {3, 1})} << KeyList{QStringLiteral("3"), QStringLiteral("1")};
    // The number of combinations is the product of the group sizes, 2 x 0 x 1 = 0, so one empty
    // group cancels the others.
    QTest::newRow("empty group yields nothing") << GroupsList{group(1, {1, 2}), group(2, {}), group(3, {5})} << KeyList{};
    QTest::newRow("no group: one combination without ids") << GroupsList{} << KeyList{QString()};
}

void TestCombinationModel::generation()
{
    QFETCH(GroupsList, groups);
    QFETCH(KeyList, combinations);
    // The output starts with an unrelated combination, 99, to show that generation appends and
    // does not clear. Taking it off below leaves only the generated ones to compare.
    QList<AttrCombination> out{combination({99})};
    QVERIFY(CombinationHelper().computeAllCombinations(groups, out));
    // Appended after what was there.
    QCOMPARE(out.takeFirst().signatureKey(), QStringLiteral("99"));
    QStringList ids;
    for (const AttrCombination& c : qAsConst(out)) {
        QStringList parts;
        for (qint64 id : c.mIdsAttributes)
            parts.append(QString::number(id));
        ids.append(parts.join(QLatin1Char(',')));
        // Generation marks no combination as the default one.
        QVERIFY(!c.mDocumentCombination.isDefaultDeclinaison());
    }
    QCOMPARE(ids, combinations);
}

void TestCombinationModel::count_data()
{
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<qint64>("count");
    // The count for no group is 0, although generation from no group yields one combination
    // without ids. The two differ in this case only among the rows tested.
    QTest::newRow("no group") << QList<int>{} << qint64(0);
    QTest::newRow("2 x 3 x 4") << QList<int>{2, 3, 4} << qint64(24);
    QTest::newRow("an empty group") << QList<int>{5, 0, 7} << qint64(0);
    QTest::newRow("benchmark shape") << QList<int>{8, 5, 10, 10} << qint64(4000);
    // 2,000 x 2,000 x 1,000 wraps a 32-bit int.
    QTest::newRow("beyond 32 bits") << QList<int>{2000, 2000, 1000} << qint64(4000000000LL);
    // Three groups give 10^15, which still fits, but the fourth gives 10^20 and the fifth 10^25,
    // beyond the 64-bit maximum of about 9.2 x 10^18. The count then stays at that maximum instead
    // of wrapping to a small or negative number that would pass the limit.
    QTest::newRow("beyond 64 bits saturates")
        << QList<int>{100000, 100000, 100000, 100000, 100000} << std::numeric_limits<qint64>::max();
}

void TestCombinationModel::count()
{
    QFETCH(QList<int>, sizes);
    QFETCH(qint64, count);
    GroupsList groups;
    for (int size : sizes)
        groups.append(groupOfSize(size));
    QCOMPARE(CombinationHelper().computeCountCombinations(groups), count);
}

void TestCombinationModel::generationAboveLimitRefused()
{
    const CombinationHelper helper;
    // At the limit: generated.
    QList<AttrCombination> out;
    QString message;
    // 100 x 100 = 10,000 is exactly the limit, which is therefore inclusive; 101 x 100 = 10,100
    // below is refused.
    QVERIFY(helper.checkCountCombinations({groupOfSize(100), groupOfSize(100)}, &message));
    QVERIFY(message.isEmpty());
    QVERIFY(helper.computeAllCombinations({groupOfSize(100), groupOfSize(100)}, out));
    QCOMPARE(out.count(), int(CombinationHelper::MAX_COMBINATIONS));

    // One over, and far over 32 bits: refused with a message naming the limit; nothing added.
    const QList<GroupsList> tooMany{{groupOfSize(101), groupOfSize(100)},
                                    {groupOfSize(2000), groupOfSize(2000), groupOfSize(1000)}};
    for (const GroupsList& groups : tooMany) {
        QVERIFY(!helper.checkCountCombinations(groups, &message));
        // The number is formatted with the default locale, as the message is expected to do, so
        // digit grouping such as "10,000" matches.
        QVERIFY2(message.contains(QLocale().toString(CombinationHelper::MAX_COMBINATIONS)), qPrintable(message));
        QList<AttrCombination> refused{combination({1})};
        // Generation checks the limit itself, so a caller that skips checkCountCombinations is
        // refused too. The one combination already in the output must remain alone.
        QVERIFY(!helper.computeAllCombinations(groups, refused));
        QCOMPARE(refused.count(), 1);
    }
}

void TestCombinationModel::difference_data()
{
    QTest::addColumn<KeyList>("stored");
    QTest::addColumn<KeyList>("edited");
    QTest::addColumn<KeyList>("added");
    QTest::addColumn<KeyList>("removed");
    QTest::addColumn<KeyList>("updated");
    // Keys are single ids here ("1" is the combination of attribute 1).
    QTest::newRow("a,b against b,c") << KeyList{"1", "2"} << KeyList{"2", "3"} << KeyList{"3"} << KeyList{"1"}
                                     << KeyList{"2"};
    QTest::newRow("all new") << KeyList{} << KeyList{"1", "2"} << KeyList{"1", "2"} << KeyList{} << KeyList{};
    QTest::newRow("all removed") << KeyList{"1", "2"} << KeyList{} << KeyList{} << KeyList{"1", "2"} << KeyList{};
    // Updated means that the key is in both lists, not that the content differs, so an unedited
    // combination is listed there too.
    QTest::newRow("unchanged") << KeyList{"1", "2"} << KeyList{"1", "2"} << KeyList{} << KeyList{} << KeyList{"1", "2"};
    // Results come in text order of the keys, whatever the input order: "100" before "30" and "10"
    // before "9".
    QTest::newRow("key order") << KeyList{"9", "10"} << KeyList{"30", "100"} << KeyList{"100", "30"}
                               << KeyList{"10", "9"} << KeyList{};
}

void TestCombinationModel::difference()
{
    QFETCH(KeyList, stored);
    QFETCH(KeyList, edited);
    QFETCH(KeyList, added);
    QFETCH(KeyList, removed);
    QFETCH(KeyList, updated);
    CombinationList storedList;
    // The reference records which list a combination came from, as the keys alone cannot tell the
    // two sides apart.
    for (const QString& key : stored)
        storedList.append(combination({key.toLongLong()}, QStringLiteral("stored")));
    CombinationList editedList;
    for (const QString& key : edited)
        editedList.append(combination({key.toLongLong()}, QStringLiteral("edited")));

    CombinationComputation computation;
    // The computation is given the addresses of both lists, so they must outlive each call to
    // computeDifference.
    computation.mOldList = &storedList;
    computation.mNewList = &editedList;
    // Twice: the outputs are emptied first.
    for (int run = 0; run < 2; ++run) {
        computation.computeDifference();
        QCOMPARE(keys(computation.mNewCombinations), added);
        QCOMPARE(keys(computation.mRemovedCombinations), removed);
        QCOMPARE(keys(computation.mUpdatedCombinations), updated);
    }
    // For a key in both lists the edited combination is the one returned, so saving the updated
    // ones writes the new values and not the stored ones.
    for (const AttrCombination& c : qAsConst(computation.mUpdatedCombinations))
        QCOMPARE(c.mDocumentCombination.declinaisonReference(), QStringLiteral("edited"));
}

TM_REGISTER_TEST(TestCombinationModel);
#include "tst_combination_model.moc"
