#include "TestMain.h"

#include "Document.h"
#include "DocumentFilteringRequester.h"
#include "Errorable.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "ListReader.h"
#include "LocalSqlDatabase.h"
#include "ModelDatabase.h"
#include "NetSqlDatabase.h"
#include "NetSqlRecord.h"
#include "NetSqlTableLocalized.h"
#include "SortKeys.h"
#include "SystemTables.h"
#include "TransactionSqlToken.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const int DOC_READ_ITEM = 102;
const int ITEMS = 230;

} // namespace

// Items with a reference, a grade of few values (some none) and a note on the main table, and a
// per-language name.
class ReaderModel : public NetSqlDatabase
{
public:
    ReaderModel()
    {
        auto* item = new NetSqlTable("item", this);
        (new Field(item, "reference", FieldTypeDef::TypeVarchar, 32))->setSortKey(true);
        new Field(item, "grade", FieldTypeDef::TypeInt);
        new Field(item, "note", FieldTypeDef::TypeText);
        auto* localized = new NetSqlTableLocalized("item", this);
        (new Field(localized, "loc_name", FieldTypeDef::TypeVarchar, 128))->setSortKey(true);
    }

    bool initializeDocuments() override
    {
        DocumentInfos::initSystemDocumentDefs(this);
        documentInfos() << (DocumentDef(DOC_READ_ITEM, getNsTable("item"))
                            << DocumentField("loc_name", getNsTableLocalized("item"))
                            << DocumentField("reference", getNsTable("item")));
        return true;
    }
};

// The items of one grade, as a merchant's criterion filters them.
class GradeRequester : public DocumentFilteringRequester
{
public:
    explicit GradeRequester(const QString& condition)
        : DocumentFilteringRequester(nullptr, SynchroConstant::SQL_FORMAT_LOCAL, nullptr), mCondition(condition)
    {
    }
    void computeAdvancedSearchWhere(AdvancedSearchProperties* properties, const DocumentDef* definition,
                                    QList<long long> ids, QString& where) override
    {
        DocumentFilteringRequester::computeAdvancedSearchWhere(properties, definition, ids, where);
        if (!mCondition.isEmpty())
            where = where.trimmed().isEmpty() ? mCondition : where + QStringLiteral(" AND ") + mCondition;
    }

private:
    const QString mCondition;
};

// The reading of a list's ids on a real file, without a window: the pages by key, by groups of a
// key of few values, by a kept key's index; the split of a sort no index serves; the plan read
// back; the filtered reads that say whether a write concerns the list.
class TestListReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void pagesFollowTheOrder_data();
    void pagesFollowTheOrder();
    void planReadBack_data();
    void planReadBack();
    void filteredReads_data();
    void filteredReads();
    void pageValuesFollowTheIds();
    void columnRequests_data();
    void columnRequests();
    void rowRangesOfIds_data();
    void rowRangesOfIds();

private:
    // A reader of the items sorted by `sort` in `lang`, filtered by `condition`, its request built.
    std::unique_ptr<ListReader> makeReader(const ListReader::Sort& sort, long long lang, const QString& condition = {});
    // The ids of the items in that order, as one statement sorts them.
    QVector<long long> sortedBySql(ListReader& reader);
    const Field* field(const QString& name) const;

    QTemporaryDir mDir;
    ReaderModel mModel;
    std::unique_ptr<LocalSqlDatabase> mDb;
    std::unique_ptr<GradeRequester> mRequester;
    QObject mReceiver;
    long long mLang1 = -1;
    long long mLang2 = -1;
    QVector<long long> mItems;
};

const Field* TestListReader::field(const QString& name) const
{
    const Field* found = mModel.getNsTable("item")->getField(name);
    return found ? found : mModel.getNsTableLocalized("item")->getField(name);
}

void TestListReader::initTestCase()
{
    QVERIFY(mDir.isValid());
    QVERIFY(openModelDatabase(mModel, mDir.filePath("reader.db"), mDb));
    mLang1 = addModelLang(mModel, mDb.get(), "fr-fr");
    mLang2 = addModelLang(mModel, mDb.get(), "en-gb");
    QVERIFY(mLang1 >= 0 && mLang2 >= 0);
    GlobalNexaDBEventDispatcher::setCurrentIdLang(mLang1);
    TransactionSqlToken token(mDb.get());
    for (int i = 0; i < ITEMS; ++i) {
        // Names and references in an order other than the ids'; every item named in the first
        // language, one in three in the second; equal names and grades repeated.
        Document doc(mDb.get(), DOC_READ_ITEM, mLang1);
        doc.setValue("loc_name", QString("Item %1").arg((i * 37) % 200, 3, 10, QChar('0')));
        doc.setValue("reference", QString("REF-%1").arg((i * 53) % ITEMS, 3, 10, QChar('0')));
        if (i % 9)
            doc.setValue("grade", i % 4);
        doc.setValue("note", QString("note %1").arg(i % 5));
        if (i % 3 == 0) {
            doc.setIdLang(mLang2);
            doc.setValue("loc_name", QString("Name %1").arg((i * 11) % 50, 2, 10, QChar('0')));
        }
        QVERIFY(doc.saveAndMarkAsUpdated());
        mItems << doc.sqlId();
    }
    QVERIFY(token.commit());
    // The grade's index, as the program makes for a sort by a column of few values.
    QVERIFY(modelExec(mDb.get(), "CREATE INDEX item_grade ON item (" + field("grade")->sqlName() + ")"));
}

void TestListReader::cleanupTestCase()
{
    GlobalNexaDBEventDispatcher::setCurrentIdLang(-1);
    mDb->close();
}

std::unique_ptr<ListReader> TestListReader::makeReader(const ListReader::Sort& sort, long long lang,
                                                       const QString& condition)
{
    mRequester.reset(new GradeRequester(condition));
    std::unique_ptr<ListReader> reader(new ListReader);
    reader->setDatabase(mDb.get());
    reader->setTypeDocument(DOC_READ_ITEM);
    reader->setRequester(mRequester.get());
    reader->setLangId(lang);
    reader->setSort(sort);
    reader->setReceiver(&mReceiver, {});
    if (!reader->buildBase())
        return nullptr;
    return reader;
}

QVector<long long> TestListReader::sortedBySql(ListReader& reader)
{
    const DocumentFilteringRequester::ListSql& base = reader.base();
    const QString direction = reader.sort().descending ? " DESC" : " ASC";
    QString sql = "SELECT " + base.mainIdColumn + " FROM" + base.tablesAndMain + base.localizedJoin + base.where
        + " ORDER BY ";
    if (!reader.sort().order.isEmpty())
        sql += reader.sort().order + direction + ", ";
    sql += base.mainIdColumn + direction;
    QSqlQuery query(mDb->database());
    query.prepare(sql);
    query.addBindValue(reader.effectiveLangId());
    for (const QVariant& value : base.whereValues)
        query.addBindValue(value);
    QVector<long long> ids;
    if (!query.exec())
        qWarning() << sql << query.lastError().text();
    while (query.next())
        ids << query.value(0).toLongLong();
    return ids;
}

void TestListReader::pagesFollowTheOrder_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("keyed");
    QTest::addColumn<bool>("fewValues");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<bool>("secondLanguage");
    // How the pages are read: by a kept key's index alone, by groups of values, every id at once.
    QTest::addColumn<bool>("keyPaged");
    QTest::addColumn<bool>("groupPaged");
    QTest::addColumn<bool>("wholeRead");

    QTest::newRow("by id") << QString() << false << false << false << false << false << false << false;
    QTest::newRow("by id, descending") << QString() << false << false << true << false << false << false << false;
    // Equal grades and NULL ones: the rows of the last key after its id, then the next keys, NULL
    // first ascending and last descending.
    QTest::newRow("grade by its index") << "grade" << false << false << false << false << false << false << false;
    QTest::newRow("grade by its index, descending") << "grade" << false << false << true << false << false << false << false;
    QTest::newRow("grade by groups of its values") << "grade" << false << true << false << false << false << true << false;
    QTest::newRow("grade by groups, descending") << "grade" << false << true << true << false << false << true << false;
    // A column no index sorts: every id read at once, sorted by its keys.
    QTest::newRow("note, no index") << "note" << false << false << false << false << false << false << true;
    QTest::newRow("note, no index, descending") << "note" << false << false << true << false << false << false << true;
    // Every item named: the name key's index alone gives the pages.
    QTest::newRow("name, every item named") << "loc_name" << true << false << false << false << true << false << false;
    QTest::newRow("name, every item named, descending") << "loc_name" << true << false << true << false << true << false << false;
    // Items without a name in the language: the named ones by the key's index, the others by
    // id, split, read at once.
    QTest::newRow("name, some unnamed") << "loc_name" << true << false << false << true << false << false << true;
    QTest::newRow("name, some unnamed, descending") << "loc_name" << true << false << true << true << false << false << true;
}

void TestListReader::pagesFollowTheOrder()
{
    QFETCH(QString, column);
    QFETCH(bool, keyed);
    QFETCH(bool, fewValues);
    QFETCH(bool, descending);
    QFETCH(bool, secondLanguage);
    QFETCH(bool, keyPaged);
    QFETCH(bool, groupPaged);
    QFETCH(bool, wholeRead);

    ListReader::Sort sort;
    if (!column.isEmpty())
        sort.order = keyed ? SortKeys::keyColumnWithTable(field(column)) : field(column)->sqlNameWithTable();
    if (fewValues)
        sort.source = field(column)->sqlNameWithTable();
    sort.descending = descending;
    std::unique_ptr<ListReader> reader = makeReader(sort, secondLanguage ? mLang2 : mLang1);
    QVERIFY(reader);
    const QVector<long long> expected = sortedBySql(*reader);
    QCOMPARE(expected.size(), ITEMS);

    // Page after page, as a list fetches them, until a short one.
    for (int page = 0; page <= ITEMS / ListReader::PAGE_SIZE + 1; ++page) {
        QVector<long long> ids;
        QVariant key = reader->lastKey();
        QVERIFY2(reader->readNextIds(ListReader::PAGE_SIZE, ids, key), qPrintable(reader->lastError()));
        reader->appendIds(ids, key);
        if (ids.size() < ListReader::PAGE_SIZE)
            break;
    }
    QCOMPARE(reader->ids(), expected);
    QCOMPARE(reader->isKeyPagedRead(), keyPaged);
    QCOMPARE(reader->isGroupPaged(), groupPaged);
    QCOMPARE(reader->isSortedIdsRead(), wholeRead);
    if (wholeRead)
        QCOMPARE(reader->sortedIds(), expected);
    // Counted: every row of the list.
    reader->setTotal(-1);
    reader->countRows();
    QCOMPARE(reader->total(), ITEMS);
    // Found at their rows.
    const long long last = expected.last();
    QCOMPARE(reader->rowOfDocument(DocumentID(DOC_READ_ITEM, last)), ITEMS - 1);
    QCOMPARE(reader->rowsOfDocuments({DocumentID(DOC_READ_ITEM, expected.first()), DocumentID(DOC_READ_ITEM, last)}),
             (QHash<DocumentID, int> {{DocumentID(DOC_READ_ITEM, expected.first()), 0}, {DocumentID(DOC_READ_ITEM, last), ITEMS - 1}}));
}

void TestListReader::planReadBack_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("says");

    const QString item = mModel.getNsTable("item")->sqlName();
    const QString id = mModel.getNsTable("item")->syncId()->sqlName();
    const QString grade = field("grade")->sqlName();
    const QString note = field("note")->sqlName();
    QTest::newRow("sorted by a column no index holds") << "SELECT " + id + " FROM " + item + " ORDER BY " + note
                                                     << "TEMP B-TREE" << true;
    QTest::newRow("sorted by id") << "SELECT " + id + " FROM " + item + " ORDER BY " + id << "TEMP B-TREE" << false;
    QTest::newRow("sorted by an indexed column") << "SELECT " + id + " FROM " + item + " ORDER BY " + grade + ", " + id
                                                 << "TEMP B-TREE" << false;
    QTest::newRow("lowest value by its index") << "SELECT MIN(" + grade + ") FROM " + item + " WHERE " + grade + " > ?"
                                               << "COVERING INDEX" << true;
    QTest::newRow("lowest value of a column no index holds")
        << "SELECT MIN(" + note + ") FROM " + item + " WHERE " + note + " > ?" << "COVERING INDEX" << false;
}

void TestListReader::planReadBack()
{
    QFETCH(QString, sql);
    QFETCH(QString, step);
    QFETCH(bool, says);
    std::unique_ptr<ListReader> reader = makeReader({}, mLang1);
    QVERIFY(reader);
    const QByteArray stepText = step.toLatin1();
    bool found = !says;
    QVERIFY2(reader->planSays(sql, QVariantList {QVariant(0)}.mid(0, sql.count('?')), QLatin1String(stepText.constData()), found),
             qPrintable(reader->lastError()));
    QCOMPARE(found, says);
    // Asked once: the answer kept even when the plan would change.
    QVERIFY(modelExec(mDb.get(), "DROP INDEX item_grade"));
    const auto restore = qScopeGuard([this]() {
        modelExec(mDb.get(), "CREATE INDEX item_grade ON item (" + field("grade")->sqlName() + ")");
    });
    bool again = !says;
    QVERIFY(reader->planSays(sql, QVariantList {QVariant(0)}.mid(0, sql.count('?')), QLatin1String(stepText.constData()), again));
    QCOMPARE(again, says);
    // A statement that can't be read back fails, its error kept.
    bool broken = false;
    QVERIFY(!reader->planSays("SELECT nothing FROM nowhere", {}, QLatin1String(stepText.constData()), broken));
    QVERIFY(!reader->lastError().isEmpty());
}

void TestListReader::filteredReads_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("item");
    // The item's grade when the write is seen (-1: unchanged).
    QTest::addColumn<int>("gradeNow");
    QTest::addColumn<bool>("text");
    QTest::addColumn<bool>("concerned");

    const QString grade = "item.int_grade = 2";
    // Item 2 has grade 2, item 1 grade 1.
    QTest::newRow("a listed item") << grade << 2 << -1 << false << true;
    QTest::newRow("an item the filter leaves out") << grade << 1 << -1 << false << false;
    QTest::newRow("an item the filter takes now") << grade << 1 << 2 << false << true;
    QTest::newRow("the text of a listed item") << grade << 2 << -1 << true << true;
    QTest::newRow("the text of an item left out") << grade << 1 << -1 << true << false;
    QTest::newRow("rows not known") << grade << -1 << -1 << false << true;
    QTest::newRow("a list of every item") << QString() << 1 << -1 << false << true;
}

void TestListReader::filteredReads()
{
    QFETCH(QString, filter);
    QFETCH(int, item);
    QFETCH(int, gradeNow);
    QFETCH(bool, text);
    QFETCH(bool, concerned);

    QCOMPARE(field("grade")->sqlNameWithTable(), QString("item.int_grade"));
    std::unique_ptr<ListReader> reader = makeReader({}, mLang1, filter);
    QVERIFY(reader);
    QCOMPARE(reader->isFiltered(), !filter.isEmpty());
    const QVector<long long> expected = sortedBySql(*reader);
    QVector<long long> ids;
    QVariant key;
    QVERIFY(reader->readNextIds(-1, ids, key));
    reader->appendIds(ids, key);
    QCOMPARE(reader->ids(), expected);
    reader->setTotal(-1);
    reader->countRows();
    QCOMPARE(reader->total(), expected.size());

    QVector<long long> changed;
    QString table = mModel.getNsTable("item")->sqlName();
    if (item >= 0) {
        const long long id = mItems.at(item);
        changed << id;
        if (text) {
            const NetSqlTableLocalized* localized = mModel.getNsTableLocalized("item");
            table = localized->name();
            changed = {modelScalar(mDb.get(), "SELECT " + localized->syncId()->sqlName() + " FROM " + localized->sqlName()
                                                  + " WHERE " + localized->fieldMainId()->sqlName() + " = " + QString::number(id)
                                                  + " AND " + localized->fieldLang()->sqlName() + " = " + QString::number(mLang1))
                           .toLongLong()};
        }
    }
    const auto restore = qScopeGuard([&]() {
        if (gradeNow >= 0)
            modelExec(mDb.get(), "UPDATE item SET int_grade = " + QString::number(item % 4) + " WHERE "
                                     + mModel.getNsTable("item")->syncId()->sqlName() + " = " + QString::number(mItems.at(item)));
    });
    if (gradeNow >= 0)
        QVERIFY(modelExec(mDb.get(), "UPDATE item SET int_grade = " + QString::number(gradeNow) + " WHERE "
                                         + mModel.getNsTable("item")->syncId()->sqlName() + " = " + QString::number(mItems.at(item))));
    QCOMPARE(reader->isConcernedBy(table, changed), concerned);
}

// A page's values: the fields shown (and the id), in the order of the ids asked, a row gone left out.
void TestListReader::pageValuesFollowTheIds()
{
    std::unique_ptr<ListReader> reader = makeReader({}, mLang1);
    QVERIFY(reader);
    QVector<ListReader::RowValues> values;
    QVERIFY2(reader->readValues({mItems.at(5), mItems.last() + 1000, mItems.at(2)}, {"loc_name", "grade"}, values),
             qPrintable(reader->lastError()));
    QCOMPARE(values.size(), 2);
    QCOMPARE(values.at(0).id, DocumentID(DOC_READ_ITEM, mItems.at(5)));
    QCOMPARE(values.at(1).id, DocumentID(DOC_READ_ITEM, mItems.at(2)));
    QCOMPARE(values.at(0).value("loc_name").toString(), QString("Item 185"));
    QCOMPARE(values.at(0).value("grade").toInt(), 1);
    QCOMPARE(values.at(1).value("grade").toInt(), 2);
    // Fields no column shows are not read.
    QVERIFY(!values.at(0).value("note").isValid());
    QVERIFY(!values.at(0).value("reference").isValid());
    // The rows of a page share the names of their values.
    QCOMPARE(values.at(0).names, values.at(1).names);
}

void TestListReader::columnRequests_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("fieldName");
    // Whether it runs for a page at once (else row by row).
    QTest::addColumn<bool>("byPage");
    // What it gives item 2 (of grade 2) and item 9 (of no grade).
    QTest::addColumn<QString>("itemTwo");
    QTest::addColumn<QString>("itemNine");

    QTest::newRow("by the row's id") << "select %id% * 10" << QString() << true << QString::number(mItems.at(2) * 10)
                                     << QString::number(mItems.at(9) * 10);
    QTest::newRow("given a whole-number field") << "select %result% + 1" << "grade" << true << "3" << QString();
    QTest::newRow("naming the main table itself")
        << "select item.int_grade from item where item." + mModel.getNsTable("item")->syncId()->sqlName() + " = %id%"
        << QString() << true << "2" << QString();
    // A text is bound as NULL (integers only), row by row.
    QTest::newRow("given a text field") << "select coalesce(%result%, 'none')" << "reference" << false << "none" << "none";
}

void TestListReader::columnRequests()
{
    QFETCH(QString, request);
    QFETCH(QString, fieldName);
    QFETCH(bool, byPage);
    QFETCH(QString, itemTwo);
    QFETCH(QString, itemNine);
    std::unique_ptr<ListReader> reader = makeReader({}, mLang1);
    QVERIFY(reader);
    const QVector<long long> ids {mItems.at(1), mItems.at(2), mItems.at(3), mItems.at(9)};
    QVariantList bound;
    for (long long id : ids)
        bound << id;
    QHash<long long, QVariant> byId;
    QCOMPARE(reader->readPageRequest(request, fieldName, bound, byId), byPage);
    // Row by row, each row gives what the page gave it.
    ListReader::RowRequest rowRequest(mDb.get(), request);
    QVector<ListReader::RowValues> values;
    QVERIFY(reader->readValues(ids, {"grade", "reference"}, values));
    QCOMPARE(values.size(), ids.size());
    QHash<long long, QString> given;
    for (const ListReader::RowValues& row : values) {
        const QVariant alone = rowRequest.run(row.id.sqlId(), fieldName.isEmpty() ? QVariant() : row.value(fieldName));
        if (byPage)
            QCOMPARE(byId.value(row.id.sqlId()).toString(), alone.toString());
        given.insert(row.id.sqlId(), alone.toString());
    }
    QCOMPARE(given.value(mItems.at(2)), itemTwo);
    QCOMPARE(given.value(mItems.at(9)), itemNine);
}

void TestListReader::rowRangesOfIds_data()
{
    // Sorted by a column no index serves (every id read at once) or by the grade's index (the ids
    // of the pages read only).
    QTest::addColumn<bool>("everyIdRead");
    // The rows of the list whose ids are asked for (any order, repeats), and an id not listed.
    QTest::addColumn<QVector<int>>("rows");
    QTest::addColumn<bool>("notListed");
    // The ranges found, as first, last, first, last...
    QTest::addColumn<QVector<int>>("ranges");

    QTest::newRow("a run") << false << QVector<int> {3, 4, 5, 6} << false << QVector<int> {3, 6};
    QTest::newRow("runs and gaps") << false << QVector<int> {99, 0, 50, 2, 3} << false << QVector<int> {0, 0, 2, 3, 50, 50, 99, 99};
    QTest::newRow("any order, repeated") << false << QVector<int> {7, 5, 6, 5} << true << QVector<int> {5, 7};
    QTest::newRow("only ids not listed") << false << QVector<int> {} << true << QVector<int> {};
    // The page read ends at row 99: the rows after it are known when every id is read only.
    QTest::newRow("beyond the ids read") << false << QVector<int> {98, 99, 100, 101} << false << QVector<int> {98, 99};
    QTest::newRow("beyond the ids read, every id read")
        << true << QVector<int> {229, 98, 99, 100, 101} << true << QVector<int> {98, 101, 229, 229};
    QTest::newRow("every row, every id read") << true << QVector<int> {} << false << QVector<int> {0, ITEMS - 1};
}

// The rows of a set of ids in a list read a page at a time, as ranges, and back to the ids.
void TestListReader::rowRangesOfIds()
{
    QFETCH(bool, everyIdRead);
    QFETCH(QVector<int>, rows);
    QFETCH(bool, notListed);
    QFETCH(QVector<int>, ranges);

    ListReader::Sort sort;
    sort.order = field(everyIdRead ? "note" : "grade")->sqlNameWithTable();
    std::unique_ptr<ListReader> reader = makeReader(sort, mLang1);
    QVERIFY(reader);
    const QVector<long long> order = sortedBySql(*reader);
    QCOMPARE(order.size(), ITEMS);
    QVector<long long> page;
    QVariant key;
    QVERIFY2(reader->readNextIds(ListReader::PAGE_SIZE, page, key), qPrintable(reader->lastError()));
    reader->appendIds(page, key);
    QCOMPARE(reader->ids(), order.mid(0, ListReader::PAGE_SIZE));
    QCOMPARE(reader->isAllIdsRead(), everyIdRead);

    if (rows.isEmpty() && !notListed) {
        for (int row = 0; row < ITEMS; ++row)
            rows << row;
    }
    QVector<long long> ids;
    for (int row : qAsConst(rows))
        ids << order.at(row);
    if (notListed)
        ids << mItems.last() + 1000;
    ListPlace::RowRanges expected;
    for (int at = 0; at + 1 < ranges.size(); at += 2)
        expected.append({ranges.at(at), ranges.at(at + 1)});
    const ListPlace::RowRanges found = reader->listIds().rowRangesOf(ids, reader->isAllIdsRead());
    QCOMPARE(found.size(), expected.size());
    for (int at = 0; at < found.size(); ++at) {
        QCOMPARE(found.at(at).first, expected.at(at).first);
        QCOMPARE(found.at(at).last, expected.at(at).last);
    }
    // Back to the ids, in the rows' order.
    QVector<long long> inOrder;
    for (const ListPlace::RowRange& range : expected)
        inOrder += order.mid(range.first, range.count());
    QCOMPARE(reader->listIds().idsOfRows(found, reader->isAllIdsRead()), inOrder);
}

TM_REGISTER_TEST(TestListReader);
#include "tst_listreader.moc"
