// The watcher of outside writes as a unit, on a real file and without a window: another
// program's write goes in, and the watcher's pass brings out the sort keys, the change-log
// entries, the keyword index rows and one notice to the windows.
#include "ConditionWait.h"
#include "TestMain.h"
#include "ModelDatabase.h"

#include "ChangeLogWriter.h"
#include "ChangeMarks.h"
#include "DanglingRows.h"
#include "Document.h"
#include "FullTextIndexerRequester.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "NetSqlTableLocalized.h"
#include "OutsideWritesWatcher.h"
#include "SortKeys.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Named: the tests of this folder are built as one unit.
namespace outsidewrites {

const int DOC_WATCHED_ITEM = 102;

// Items with a keyed reference, a stock neither keyed nor indexed, and a keyed, indexed name per
// language.
class ItemModel : public NetSqlDatabase
{
public:
    ItemModel()
    {
        auto* item = new NetSqlTable("item", this);
        (new Field(item, "reference", FieldTypeDef::TypeVarchar, 32))->setSortKey(true);
        new Field(item, "stock", FieldTypeDef::TypeInt);
        auto* localized = new NetSqlTableLocalized("item", this);
        (new Field(localized, "loc_name", FieldTypeDef::TypeVarchar, 128))->setSortKey(true);
    }

    bool initializeDocuments() override
    {
        DocumentInfos::initSystemDocumentDefs(this);
        documentInfos() << (DocumentDef(DOC_WATCHED_ITEM, getNsTable("item")) << DocumentField("loc_name", getNsTableLocalized("item"))
                                                                       << DocumentField("reference", getNsTable("item")));
        return true;
    }
};

} // namespace outsidewrites

using namespace outsidewrites;

class TestOutsideWritesWatcher : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void passFollowsAnotherProgram_data();
    void passFollowsAnotherProgram();

private:
    QVariant scalar(const QString& sql) const { return modelScalar(mDb.get(), sql); }
    QString column(const QString& table, const QString& field) const
    {
        return mModel->getTable(table)->getField(field)->sqlName();
    }
    // The first text whose sort key is not its own, else empty.
    QString keysOutOfStep() const;

    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<ItemModel> mModel;
    std::unique_ptr<LocalSqlDatabase> mDb;
    long long mLang = -1;
};

void TestOutsideWritesWatcher::init()
{
    mDir.reset(new QTemporaryDir);
    mModel.reset(new ItemModel);
    QVERIFY(openModelDatabase(*mModel, mDir->filePath("shop.db"), mDb));
    mLang = addModelLang(*mModel, mDb.get(), "fr-fr");
    QVERIFY(mLang >= 0);
}

void TestOutsideWritesWatcher::cleanup()
{
    if (mDb)
        mDb->close();
    mDb.reset();
    mModel.reset();
    mDir.reset();
}

QString TestOutsideWritesWatcher::keysOutOfStep() const
{
    const QLocale locale = SortKeys::localeOfLanguage("fr-fr");
    for (const Table* table : QList<const Table*> {mModel->getTable("item"), mModel->getNsTableLocalized("item")}) {
        for (const Field* field : table->fields()) {
            if (!field->hasSortKey())
                continue;
            QSqlQuery query(mDb->database());
            if (!query.exec("SELECT " + field->sqlName() + ", " + SortKeys::keyColumn(field) + " FROM " + table->sqlName()))
                return query.lastQuery();
            while (query.next()) {
                const QVariant key = query.value(1);
                if (query.value(0).isNull() ? !key.isNull()
                                            : key.toByteArray() != SortKeys::key(query.value(0).toString(), locale))
                    return query.value(0).toString();
            }
        }
    }
    return QString();
}

void TestOutsideWritesWatcher::passFollowsAnotherProgram_data()
{
    // %item% is the id of the item written, %lang% the language's; %ref%, %stock%, %name%, %fk%
    // and %langfk% the columns.
    QTest::addColumn<QStringList>("statements");
    // The change-log entries the pass records: "table operation" (1 update, 2 removal), sorted.
    QTest::addColumn<QStringList>("logged");
    // The item's keyword index row after the pass: a word it holds, empty when it has none.
    QTest::addColumn<QString>("indexed");
    // The notice to the windows: the item alone, or every row (a key made, a text removed).
    QTest::addColumn<bool>("everyRow");

    QTest::newRow("a stock changed") << QStringList {"UPDATE item SET %stock% = 7 WHERE sqlid_reserved_id = %item%"}
                                     << QStringList {"item 1"} << "fleurie" << false;
    QTest::newRow("a name renamed")
        << QStringList {"UPDATE item_loc SET %name% = 'Écharpe rouge' WHERE %fk% = %item%"} << QStringList {"item_loc 1"}
        << "echarpe rouge" << true;
    QTest::newRow("a reference renamed") << QStringList {"UPDATE item SET %ref% = 'Z-9' WHERE sqlid_reserved_id = %item%"}
                                         << QStringList {"item 1"} << "z-9" << true;
    QTest::newRow("an item removed with its names")
        << QStringList {"BEGIN", "DELETE FROM item_loc WHERE %fk% = %item%", "DELETE FROM item WHERE sqlid_reserved_id = %item%",
                        "COMMIT"}
        << QStringList {"item 2", "item_loc 2"} << QString() << true;
}

void TestOutsideWritesWatcher::passFollowsAnotherProgram()
{
    QFETCH(QStringList, statements);
    QFETCH(QStringList, logged);
    QFETCH(QString, indexed);
    QFETCH(bool, everyRow);

    Document doc(mDb.get(), DOC_WATCHED_ITEM, mLang);
    doc.setValue("reference", "A-1");
    doc.setValue("stock", 3);
    doc.setValue("loc_name", "Fleurie");
    QVERIFY(doc.saveAndMarkAsUpdated());
    const long long item = doc.sqlId();
    // The program's own entries acknowledged: only the pass's are left.
    QList<ChangeLogWriter::Entry> own;
    QVERIFY(ChangeLogWriter::readPending(mDb.get(), 1000, own));
    QVERIFY(!own.isEmpty());
    QVERIFY(ChangeLogWriter::acknowledge(mDb.get(), own));

    QObject listener;
    QList<QPair<QString, QVector<long long>>> notices;
    connect(GlobalNexaDBEventDispatcher::instance(), &GlobalNexaDBEventDispatcher::tableDatasChanged, &listener,
            [&notices](const QString& table, const QVector<long long>& ids) { notices << qMakePair(table, ids); });
    const NetSqlTableLocalized* localized = mModel->getNsTableLocalized("item");
    for (QString& sql : statements) {
        sql.replace("%item%", QString::number(item))
            .replace("%ref%", column("item", "reference"))
            .replace("%stock%", column("item", "stock"))
            .replace("%name%", localized->getField("loc_name")->sqlName())
            .replace("%fk%", localized->fieldMainId()->sqlName());
    }
    QCOMPARE(otherProgramRuns(mDir->filePath("shop.db"), statements), QString());

    // One pass: every mark gone, then one notice of the item's tables.
    const QString marksLeft = QString("SELECT (SELECT COUNT(*) FROM %1) + (SELECT COUNT(*) FROM %2) + (SELECT COUNT(*) FROM %3)")
                                  .arg(QLatin1String(SortKeys::TO_MAKE_TABLE), QLatin1String(ChangeMarks::TABLE),
                                       FullTextIndexerRequester::TO_INDEX_TABLE);
    TM_TRY_VERIFY(!notices.isEmpty());
    QCOMPARE(scalar(marksLeft).toInt(), 0);
    QTest::qWait(OutsideWritesWatcher::LOOK_EVERY_MS + 500);
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.first().first, QString("item"));
    QCOMPARE(notices.first().second, everyRow ? QVector<long long>() : QVector<long long> {item});

    QCOMPARE(keysOutOfStep(), QString());
    QList<ChangeLogWriter::Entry> entries;
    QVERIFY(ChangeLogWriter::readPending(mDb.get(), 1000, entries));
    QStringList written;
    for (const ChangeLogWriter::Entry& entry : entries) {
        written << entry.table + " " + QString::number(entry.operation);
        // A removed row keeps the unique id the shop knows it by.
        QVERIFY(!entry.unid.isEmpty());
    }
    written.sort();
    QCOMPARE(written, logged);
    const QVariant text = scalar("SELECT COUNT(*) FROM " + FullTextIndexerRequester::TABLE_NAME + " WHERE rowid = "
                                 + QString::number(FullTextIndexerRequester::rowIdOf(DOC_WATCHED_ITEM, item)));
    QCOMPARE(text.toInt(), indexed.isEmpty() ? 0 : 1);
    if (!indexed.isEmpty())
        QVERIFY(scalar("SELECT " + FullTextIndexerRequester::COLUMN_TEXT + " FROM " + FullTextIndexerRequester::TABLE_NAME
                       + " WHERE rowid = " + QString::number(FullTextIndexerRequester::rowIdOf(DOC_WATCHED_ITEM, item)))
                    .toString()
                    .contains(indexed));
    QCOMPARE(danglingRowsOf(mDb.get()), QStringList());
}

TM_REGISTER_TEST(TestOutsideWritesWatcher);

#include "tst_outside_writes_watcher.moc"
