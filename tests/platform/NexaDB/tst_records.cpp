/*
 * Runs the record layer on real SQLite files in temporary folders: documents and single records
 * are saved, changed, linked and removed, then the tables, the change log and the full-text index
 * are read with plain SQL. RecordsModel declares a small schema; RecordsFixture opens it, adds two
 * languages and offers the queries the tests share, so a test that opens one has its own database
 * and an empty change log. Transactions tie the parts together: a save nests in the
 * TransactionSqlToken already open, and its rows, log entries and index rows are kept or dropped
 * together. Several tests interfere from outside, with triggers, dropped tables, a lock held
 * elsewhere or a stop during a statement, and check both the error and what is left.
 */
#include "TestMain.h"
#include "ModelDatabase.h"
#include "tst_records.h"

#include "Document.h"
#include "DocumentID.h"
#include "DocumentSingle.h"
#include "Errorable.h"
#include "FullTextIndexerRequester.h"
#include "HeldWriteLock.h"
#include "SqliteFailure.h"
#include "GenericDocumentManager.h"
#include "LogUtils.h"
#include "LongWork.h"
#include "LocalSqlDatabase.h"
#include "NetSqlDatabase.h"
#include "NetSqlRecord.h"
#include "NetSqlTableLocalized.h"
#include "RelationRecord.h"
#include "RelationRecordComputation.h"
#include "SqlRowWriter.h"
#include "SqlSession.h"
#include "SqliteQueryMultiThread.h"
#include "SystemTables.h"
#include "TableRelation.h"
#include "TableResourceFile.h"
#include "TransactionSqlToken.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// The numbers are the first half of a document's id as text: row 42 of the products is "101:42".
const int DOC_RECORD_PRODUCT = 101;
const int DOC_RECORD_COMBINATION = 104;
const int DOC_PARAMS = 114;

// A small shop: products with a localized table, categories linked to products through a
// relation, product files, combinations keyed to a product and a one-row settings table.
class RecordsModel : public NetSqlDatabase
{
public:
    RecordsModel()
    {
        auto* category = new NetSqlTable("category", this);
        category->addFieldIndexForOrderedElement();
        auto* categoryLocalized = new NetSqlTableLocalized("category", this);
        new Field(categoryLocalized, "loc_name", FieldTypeDef::TypeVarchar, 128);

        auto* product = new NetSqlTable("product", this);
        // Searchable with the products' names (the full-text index).
        (new Field(product, "reference", FieldTypeDef::TypeVarchar, 32))->setEnabledIndexationFT(2, 1);
        new Field(product, "price", FieldTypeDef::TypeDouble);
        new Field(product, "stock_enabled", FieldTypeDef::TypeBool);
        // A product outlives its category: when the category goes, the link is emptied and the
        // product's row stays.
        product->addFieldForeignKeyOnTable("category", ForeignKey::ON_DELETE(ForeignKey::SET_NULL));
        auto* localized = new NetSqlTableLocalized("product", this);
        new Field(localized, "loc_name", FieldTypeDef::TypeVarchar, 128);
        new TableResourceFile(this, "product");
        // The relation has its own table, rel_product_category, which
        // relationCommitWritesOnlyDifference() reads by that name. The order product, category
        // also decides which side is link_id1.
        new TableRelation(this, product, category, true);

        auto* combination = new NetSqlTable("combination", this);
        new Field(combination, "reference", FieldTypeDef::TypeVarchar, 32);
        combination->addFieldForeignKeyOnTable("product", 0);
        // Combinations have an order of their own; relatedDocumentsAndSingleDocument() saves them
        // out of order and expects them back in order.
        combination->addFieldIndexForOrderedElement();

        // Gets no document definition below and has no localized table, so the tests use it for
        // records saved on their own.
        auto* stock = new NetSqlTable("stock_prod", this);
        new Field(stock, "stock_physical", FieldTypeDef::TypeInt);
        stock->addFieldForeignKeyOnTable("product", 0);

        auto* params = new NetSqlTable("shop_params", this);
        new Field(params, "currency", FieldTypeDef::TypeVarchar, 3);
    }

    bool initializeDocuments() override
    {
        DocumentInfos::initSystemDocumentDefs(this);
        // The product's name comes from its localized table, so a product is one main row and one
        // row per language. Combination and settings are defined by their main table alone.
        documentInfos() << (DocumentDef(DOC_RECORD_PRODUCT, getNsTable("product"))
                            << DocumentField("loc_name", getNsTableLocalized("product")));
        documentInfos() << DocumentDef(DOC_RECORD_COMBINATION, getNsTable("combination"));
        documentInfos() << DocumentDef(DOC_PARAMS, getNsTable("shop_params"));
        return true;
    }
};

// An open database of the model in a temporary folder, with two languages.
struct RecordsFixture
{
    // Members are destroyed from the last to the first: the database goes before the model it was
    // opened with, and the folder goes when nothing uses its files any more. Keep dir first and db
    // after model.
    QTemporaryDir dir;
    RecordsModel model;
    std::unique_ptr<LocalSqlDatabase> db;
    // Both stay -1 until open() has added the languages, and open() fails if either is still
    // negative.
    long long lang1 = -1;
    long long lang2 = -1;

    bool open()
    {
        if (!openModelDatabase(model, dir.filePath("shop.db"), db))
            return false;
        lang1 = addLang("fr-fr");
        lang2 = addLang("en-gb");
        // Drops what the setting-up has logged, so the tests can expect exact counts, such as 3
        // entries after the first product.
        clearChangeLog();
        return lang1 >= 0 && lang2 >= 0;
    }

    long long addLang(const QString& code) { return addModelLang(model, db.get(), code); }

    QVariant scalar(const QString& sql) const { return modelScalar(db.get(), sql); }

    bool exec(const QString& sql) const { return modelExec(db.get(), sql); }

    int count(const QString& table, const QString& where = QString()) const
    {
        return scalar("SELECT COUNT(*) FROM " + table + (where.isEmpty() ? QString() : " WHERE " + where)).toInt();
    }

    // Pending operation recorded for a row (0 when none).
    int pendingOperation(const QString& table, long long rowId) const
    {
        // MAX makes one value of whatever entries the row has, and COALESCE turns the NULL of no
        // entry into 0. It would hide a second entry, so a test that cares about duplicates has to
        // count them separately.
        return scalar(QString("SELECT COALESCE(MAX(int_operation), 0) FROM system_change_log "
                              "WHERE vc_128_table_name = '%1' AND int_row_id = %2")
                          .arg(table)
                          .arg(rowId))
            .toInt();
    }

    void clearChangeLog() const { exec("DELETE FROM system_change_log"); }

    Document newProduct(const QString& reference, const QString& name1, const QString& name2)
    {
        Document product(db.get(), DOC_RECORD_PRODUCT, lang1);
        product.setValue("reference", reference);
        product.setValue("price", 12.5);
        product.setValue("stock_enabled", true);
        product.setValue("loc_name", name1);
        // "loc_name" is set for the document's current language, so name2 needs the switch to
        // lang2. The language is set back afterwards, and callers can rely on a new product being
        // in lang1. Nothing is saved here.
        product.setIdLang(lang2);
        product.setValue("loc_name", name2);
        product.setIdLang(lang1);
        return product;
    }

    Document newCategory(const QString& name)
    {
        Document category(db.get(), DocumentInfos::DOCUMENT_CATEGORY, lang1);
        category.setValue("loc_name", name);
        return category;
    }
};

} // namespace

void TestRecords::documentIdText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("type");
    QTest::addColumn<qlonglong>("sqlId");
    QTest::newRow("stored") << "101:42" << true << 101 << 42LL;
    // -1 is the id of a document that is not stored yet. Such text can be read and written back,
    // but the id it gives is not valid.
    QTest::newRow("unsaved") << "101:-1" << true << 101 << -1LL;
    // A refused text leaves both parts at -1, even the half that could have been read, such as the
    // 101 here.
    QTest::newRow("no id") << "101:" << false << -1 << -1LL;
    QTest::newRow("no type") << ":42" << false << -1 << -1LL;
    QTest::newRow("words") << "product 42" << false << -1 << -1LL;
}

void TestRecords::documentIdText()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, type);
    QFETCH(qlonglong, sqlId);
    DocumentID id;
    QCOMPARE(id.fromString(text), valid);
    QCOMPARE(id.typeDocument(), type);
    QCOMPARE(id.sqlId(), sqlId);
    if (valid)
        QCOMPARE(id.toString(), text);
    // Reading the text and naming a stored row are two questions: for "101:-1" fromString() gives
    // true and isValid() gives false.
    QCOMPARE(id.isValid(), valid && sqlId >= 0);
}

void TestRecords::documentRoundTripsTwoLanguages()
{
    RecordsFixture f;
    QVERIFY(f.open());
    Document product = f.newProduct("REF-1", "Chaise", "Chair");
    Errorable error;
    QVERIFY2(product.saveAndMarkAsUpdated(&error), qPrintable(error.errorMessages()));
    QVERIFY(product.sqlId() >= 0);
    // The save brings the object up to date with its row: it has an id, a unid and a creation
    // time, and no longer counts as changed.
    QVERIFY(!product.modified());
    QVERIFY(!product.mainRecord().unid().isEmpty());
    QVERIFY(product.value(NetSqlTable::RESERVED_TIME_CREATION).toLongLong() > 0);
    // Localized values live in the localized table, one row per language.
    QCOMPARE(f.count("product_loc", QString("sqlid_fk_product_id = %1").arg(product.sqlId())), 2);

    // Reopening drops every cached statement of the old connection.
    f.db->close();
    Errorable openError;
    QVERIFY2(f.db->open(false, &openError), qPrintable(openError.errorMessage()));

    // A new object, so each value below comes from the file and not from what `product` still
    // holds in memory.
    Document loaded(f.db.get(), DOC_RECORD_PRODUCT, f.lang1);
    QVERIFY(loaded.load(product.sqlId()));
    QCOMPARE(loaded.id(), product.id());
    QCOMPARE(loaded.valueString("reference"), QString("REF-1"));
    QCOMPARE(loaded.value("price").toDouble(), 12.5);
    QVERIFY(loaded.boolValue("stock_enabled", false));
    // No value can be -7 by chance, so this shows that an unknown field gives the caller's default
    // instead of 0.
    QCOMPARE(loaded.intValue("no_such_field", -7), -7LL);
    QCOMPARE(loaded.valueString("loc_name"), QString("Chaise"));
    QCOMPARE(loaded.mainRecord().unid(), product.mainRecord().unid());
    loaded.setIdLang(f.lang2); // loads the other language on demand
    QCOMPARE(loaded.valueString("loc_name"), QString("Chair"));
    // Fetching a second language is no edit. If it counted as one, merely looking at a translation
    // would cause a save.
    QVERIFY(!loaded.modified());

    // Edits in two languages are kept apart and saved together.
    loaded.setValue("loc_name", "Armchair");
    // The language is switched while "Armchair" is still unsaved; the edit has to wait in the
    // document until the save writes both languages.
    loaded.setIdLang(f.lang1);
    loaded.setValue("loc_name", "Fauteuil");
    QVERIFY(loaded.saveAndMarkAsUpdated());
    Document again(f.db.get(), DOC_RECORD_PRODUCT, f.lang2);
    QVERIFY(again.load(product.sqlId()));
    // Loads both languages at once, so localizedValue() can give the lang1 name while the document
    // stays in lang2.
    QVERIFY(again.loadLocalizedDatas({f.lang1, f.lang2}));
    QCOMPARE(again.valueString("loc_name"), QString("Armchair"));
    QCOMPARE(again.localizedValue("loc_name", f.lang1).toString(), QString("Fauteuil"));

    // A copy is independent.
    Document copy;
    copy.copyDoc(again);
    copy.setValue("reference", "REF-2");
    // If the copy shared its data with the original, the new reference would show up here.
    QCOMPARE(again.valueString("reference"), QString("REF-1"));
}

void TestRecords::changeLogKeepsOnePendingEntryPerRow()
{
    RecordsFixture f;
    QVERIFY(f.open());
    Document product = f.newProduct("REF-1", "Chaise", "Chair");
    QVERIFY(product.saveAndMarkAsUpdated());
    const long long id = product.sqlId();
    // The main row and its two localized rows.
    QCOMPARE(f.count("system_change_log"), 3);
    // The first save of a new row is logged as an update too, so this is the value to expect for a
    // product that has just been made.
    QCOMPARE(f.pendingOperation("product", id), int(TableChangeLog::OPERATION_UPDATE));

    // The price belongs to the main row and the name to the localized row of lang1. Both rows have
    // an entry already, so the count stays at 3.
    product.setValue("price", 13.0);
    product.setValue("loc_name", "Tabouret");
    QVERIFY(product.saveAndMarkAsUpdated());
    QVERIFY(product.saveAndMarkAsUpdated()); // nothing changed: nothing written
    QCOMPARE(f.count("system_change_log"), 3);
    QCOMPARE(f.count("system_change_log", QString("vc_128_table_name = 'product' AND int_row_id = %1").arg(id)), 1);

    QList<long long> localizedIds;
    // The ids of the localized rows are read now because the removal deletes the rows, while their
    // entries in the log go on naming them.
    QSqlQuery query(f.db->database());
    QVERIFY(query.exec(QString("SELECT sqlid_reserved_id FROM product_loc WHERE sqlid_fk_product_id = %1").arg(id)));
    while (query.next())
        localizedIds << query.value(0).toLongLong();
    QCOMPARE(localizedIds.size(), 2);

    QVERIFY(product.removeAndMarkAsTrashed());
    // A removed document is unsaved again, with the id -1, which is why the second removal below
    // has nothing to remove and fails.
    QCOMPARE(product.sqlId(), -1LL);
    QCOMPARE(f.count("product"), 0);
    QCOMPARE(f.count("product_loc"), 0);
    // The removal replaced the pending updates, one entry per row still.
    QCOMPARE(f.count("system_change_log"), 3);
    QCOMPARE(f.pendingOperation("product", id), int(TableChangeLog::OPERATION_TRASH));
    for (long long localizedId : localizedIds)
        QCOMPARE(f.pendingOperation("product_loc", localizedId), int(TableChangeLog::OPERATION_TRASH));
    QVERIFY(!product.removeAndMarkAsTrashed()); // not stored any more
}

void TestRecords::failedSaveLeavesNothing()
{
    RecordsFixture f;
    QVERIFY(f.open());
    // The localized row fails after the main row and its change entry were written.
    QVERIFY(f.exec("CREATE TRIGGER refuse_loc BEFORE INSERT ON product_loc BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    Document product = f.newProduct("REF-1", "Chaise", "Chair");
    Errorable error;
    QVERIFY(!product.saveAndMarkAsUpdated(&error));
    QVERIFY(error.errorMessage().contains("refused"));
    // The main row had been written before the refusal. Its id and unid have to be taken back from
    // the object as well, or the next save would try to update a row that the rollback has
    // removed.
    QCOMPARE(product.sqlId(), -1LL);
    QVERIFY(product.mainRecord().unid().isEmpty());
    QVERIFY(product.modified());
    QCOMPARE(f.count("product"), 0);
    QCOMPARE(f.count("system_change_log"), 0);

    // The document is intact: once the cause is gone it saves as new.
    QVERIFY(f.exec("DROP TRIGGER refuse_loc"));
    // Only an insert of the main row and of both localized rows can succeed here, so the failed
    // save must not have marked any part of the document as written.
    QVERIFY(product.saveAndMarkAsUpdated());
    QCOMPARE(f.count("product"), 1);

    // An update that fails on its localized row leaves the stored main row as it was.
    f.clearChangeLog();
    QVERIFY(f.exec("CREATE TRIGGER refuse_loc_update BEFORE UPDATE ON product_loc BEGIN SELECT RAISE(ABORT, 'no'); END"));
    // Two edits on purpose: the reference changes the main row, and the name brings the localized
    // update that the trigger refuses. REF-1 in the table then shows that the first write was
    // undone.
    product.setValue("reference", "REF-CHANGED");
    product.setValue("loc_name", "Banc");
    QVERIFY(!product.saveAndMarkAsUpdated());
    QCOMPARE(f.scalar("SELECT vc_32_reference FROM product").toString(), QString("REF-1"));
    QCOMPARE(f.count("system_change_log"), 0);
    QVERIFY(product.modified());

    // A record (no localized row) whose table is gone fails cleanly too.
    NetSqlRecord stock(f.model.getNsTable("stock_prod"), f.db.get());
    stock.setValue("stock_physical", 5);
    // The table goes after the record has been made and filled, so it is the save that meets the
    // missing table.
    QVERIFY(f.exec("DROP TABLE stock_prod"));
    QVERIFY(!stock.saveAndMarkAsUpdated());
    QCOMPARE(stock.sqlId(), -1LL);
    QCOMPARE(f.count("system_change_log"), 0);
}

void TestRecords::textIsStoredFaithfullyOrRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // The two halves of one emoji, U+1F600. Text is valid UTF-16 only when the high half comes
    // directly before the low one; alone or swapped they stand for no character.
    const QChar high(0xD83D);
    const QChar low(0xDE00);
    const struct {
        const char* name;
        QString inner;
        bool valid;
    } kinds[] = {
        {"lone high", QString(high), false},
        {"lone low", QString(low), false},
        {"reversed pair", QString(low) + high, false},
        {"valid pair", QString(high) + low, true},
    };
    // Four kinds at three places give twelve rows. The place counts because a conversion can spoil
    // the character before the surrogate, the one after it, or the end of the text.
    for (const auto& kind : kinds) {
        QTest::addRow("%s at start", kind.name) << kind.inner + "Chair" << kind.valid;
        QTest::addRow("%s in the middle", kind.name) << "Ch" + kind.inner + "air" << kind.valid;
        QTest::addRow("%s at end", kind.name) << "Chair" + kind.inner << kind.valid;
    }
}

// Text that is not valid UTF-16 can't be stored as it is: the save is refused whole, never
// stored with the character next to the surrogate changed.
void TestRecords::textIsStoredFaithfullyOrRefused()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    RecordsFixture f;
    QVERIFY(f.open());

    // A new product: its localized row comes after the main row and its change entry.
    Document product = f.newProduct("REF-1", text, "Chair");
    Errorable error;
    // The save has to succeed exactly when the text is valid; a save that goes through with a
    // replacement character would fail here as well.
    QCOMPARE(product.saveAndMarkAsUpdated(&error), valid);
    if (valid) {
        // Looked at twice: in the table by plain SQL and through a new document. The saved object
        // itself would prove nothing, as it still holds the text it was given.
        QCOMPARE(f.scalar(QString("SELECT vc_128_loc_name FROM product_loc WHERE sqlid_fk_system_lang_id = %1")
                              .arg(f.lang1))
                     .toString(),
                 text);
        Document loaded(f.db.get(), DOC_RECORD_PRODUCT, f.lang1);
        QVERIFY(loaded.load(product.sqlId()));
        QCOMPARE(loaded.valueString("loc_name"), text);
        return;
    }
    QVERIFY(!error.errorMessage().isEmpty());
    QCOMPARE(product.sqlId(), -1LL);
    QVERIFY(product.modified());
    // The refused text stays in the document as it was typed, so it can be corrected and saved
    // again.
    QCOMPARE(product.valueString("loc_name"), text);
    QCOMPARE(f.count("product"), 0);
    QCOMPARE(f.count("product_loc"), 0);
    QCOMPARE(f.count("system_change_log"), 0);

    // A stored product keeps its values when an update brings such text.
    Document stored = f.newProduct("REF-2", "Chaise", "Chair");
    QVERIFY(stored.saveAndMarkAsUpdated());
    f.clearChangeLog();
    // The new reference is valid by itself. It still has to stay out of the table, because the
    // main row and the refused name belong to one save.
    stored.setValue("reference", "REF-CHANGED");
    stored.setValue("loc_name", text);
    QVERIFY(!stored.saveAndMarkAsUpdated());
    // The first product was not stored, so this query without a condition can meet no other row
    // than the second product's.
    QCOMPARE(f.scalar("SELECT vc_32_reference FROM product").toString(), QString("REF-2"));
    QCOMPARE(f.scalar(QString("SELECT vc_128_loc_name FROM product_loc WHERE sqlid_fk_system_lang_id = %1").arg(f.lang1))
                 .toString(),
             QString("Chaise"));
    QCOMPARE(f.count("system_change_log"), 0);

    // A record saved on its own is refused the same way.
    NetSqlRecord combination(f.model.getNsTable("combination"), f.db.get());
    // Here the text is in the main row itself, with no localized row whose failure would stop the
    // save.
    combination.setValue("reference", text);
    QVERIFY(!combination.saveAndMarkAsUpdated());
    QCOMPARE(f.count("combination"), 0);
}

void TestRecords::rowWriterStoresWhatQtBindingStores_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("value");
    // A fixed moment in UTC with 250 milliseconds, so a loss of the fraction or a shift into local
    // time changes the stored value. In much of Europe the clocks jump over 02:30 on that day,
    // while in UTC the time exists.
    const QDateTime when(QDate(2026, 3, 29), QTime(2, 30, 15, 250), Qt::UTC);
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // Several values stand at an edge. -9007199254740993 is one beyond 2^53 in size, so a way
    // through double would change it. 18446744073709551615 is too large for a signed 64-bit
    // integer. The text with a NUL has 3 characters, and code that stops at the NUL would keep
    // one. An empty value and a null one have to stay apart.
    const struct {
        const char* name;
        FieldTypeDef::FieldType type;
        QVariant value;
    } rows[] = {
        {"integer", FieldTypeDef::TypeInt, QVariant(qlonglong(-9007199254740993LL))},
        {"integer from int", FieldTypeDef::TypeInt, QVariant(42)},
        {"integer from real", FieldTypeDef::TypeInt, QVariant(2.5)},
        {"integer from text", FieldTypeDef::TypeInt, QVariant(QStringLiteral("17"))},
        {"integer from words", FieldTypeDef::TypeInt, QVariant(QStringLiteral("abc"))},
        {"integer from boolean", FieldTypeDef::TypeInt, QVariant(true)},
        {"integer NULL", FieldTypeDef::TypeInt, QVariant()},
        {"id", FieldTypeDef::TypeId, QVariant(qlonglong(7))},
        {"date msecs", FieldTypeDef::TypeDateTime, QVariant(when.toMSecsSinceEpoch())},
        {"date-time", FieldTypeDef::TypeDateTime, QVariant(when)},
        {"date", FieldTypeDef::TypeDateTime, QVariant(when.date())},
        {"date text", FieldTypeDef::TypeDateTime, QVariant(QStringLiteral("2026-03-29T02:30:15.250Z"))},
        {"date not a date", FieldTypeDef::TypeDateTime, QVariant(QStringLiteral("tomorrow"))},
        {"timestamp", FieldTypeDef::TypeTimestamp, QVariant(qlonglong(1700000000))},
        {"boolean true", FieldTypeDef::TypeBool, QVariant(true)},
        {"boolean false", FieldTypeDef::TypeBool, QVariant(false)},
        {"boolean from text", FieldTypeDef::TypeBool, QVariant(QStringLiteral("false"))},
        {"boolean from int", FieldTypeDef::TypeBool, QVariant(2)},
        {"real", FieldTypeDef::TypeDouble, QVariant(12.5)},
        {"real huge", FieldTypeDef::TypeDouble, QVariant(1e308)},
        {"real from int", FieldTypeDef::TypeDouble, QVariant(3)},
        {"real from text", FieldTypeDef::TypeDouble, QVariant(QStringLiteral("2.25"))},
        {"text", FieldTypeDef::TypeText, QVariant(QStringLiteral("Chaise \u00e9t\u00e9 ") + emoji)},
        {"text empty", FieldTypeDef::TypeText, QVariant(QStringLiteral(""))},
        {"text null", FieldTypeDef::TypeText, QVariant(QString())},
        {"text with NUL", FieldTypeDef::TypeText, QVariant(QString::fromUtf16(u"a\0b", 3))},
        {"text from int", FieldTypeDef::TypeText, QVariant(7)},
        {"varchar", FieldTypeDef::TypeVarchar, QVariant(QStringLiteral("REF-1"))},
        {"blob", FieldTypeDef::TypeUndefined, QVariant(QByteArray("\x00\xff\x01z", 4))},
        {"blob empty", FieldTypeDef::TypeUndefined, QVariant(QByteArray(""))},
        {"untyped date-time", FieldTypeDef::TypeUndefined, QVariant(when)},
        {"untyped date", FieldTypeDef::TypeUndefined, QVariant(when.date())},
        {"untyped time", FieldTypeDef::TypeUndefined, QVariant(when.time())},
        {"untyped float", FieldTypeDef::TypeUndefined, QVariant(1.5f)},
        {"untyped unsigned", FieldTypeDef::TypeUndefined, QVariant(4000000000u)},
        {"untyped unsigned 64", FieldTypeDef::TypeUndefined, QVariant(Q_UINT64_C(18446744073709551615))},
        {"untyped boolean", FieldTypeDef::TypeUndefined, QVariant(true)},
        {"untyped NULL", FieldTypeDef::TypeUndefined, QVariant()},
    };
    for (const auto& row : rows)
        QTest::newRow(row.name) << int(row.type) << row.value;
}

// Saves bind through SQLite's handle: each value is stored with the type and bytes that
// binding its converted value through Qt stores, in a column of its field's type and in one
// without affinity.
void TestRecords::rowWriterStoresWhatQtBindingStores()
{
    QFETCH(int, type);
    QFETCH(QVariant, value);
    const auto fieldType = FieldTypeDef::FieldType(type);
    QTemporaryDir dir;
    const QString connection = QStringLiteral("row-writer");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(dir.filePath("probe.db"));
        QVERIFY(db.open());
        QSqlQuery create(db);
        // `path` tells the rows apart: 0 is Qt's, 1 the writer's. `typed` has the affinity of the
        // field's type, which may turn a value bound in the wrong form into the right one. `plain`
        // has no type, so there SQLite keeps the form it was given and the difference shows.
        QVERIFY(create.exec("CREATE TABLE probe (path INTEGER, typed " + FieldTypeDef::sqliteType(fieldType, 32) + ", plain)"));
        QSqlQuery insert(db);
        QVERIFY(insert.prepare("INSERT INTO probe (path, typed, plain) VALUES (?, ?, ?)"));
        // Qt is given the converted value, while bindField() is given the raw value and the
        // field's type and has to arrive at the same thing.
        const QVariant converted = FieldTypeDef::toSqlValue(fieldType, value);
        insert.bindValue(0, 0);
        insert.bindValue(1, converted);
        insert.bindValue(2, converted);
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
        // The same statement, run again through its handle.
        SqlRowWriter row(&insert);
        // Places are counted from 0, as in bindValue(), and not from 1 as in SQLite's own
        // interface.
        row.bindInteger(0, 1);
        row.bindField(1, fieldType, value);
        row.bindField(2, fieldType, value);
        Errorable error;
        QVERIFY2(row.exec(&error, "probe"), qPrintable(error.errorMessage()));
        // Qt's insert made row 1, so the writer's is row 2: the id comes from this run of the
        // statement and not from the one before.
        QCOMPARE(row.lastInsertId(), 2LL);
        QCOMPARE(row.changes(), 1);
        QSqlQuery read(db);
        // typeof() tells the number 1 from the text "1", and hex() shows the bytes, so values that
        // merely look alike when read as text are told apart. Ordered by path, Qt's row comes
        // first.
        QVERIFY(read.exec("SELECT typeof(typed), hex(typed), typeof(plain), hex(plain) FROM probe ORDER BY path"));
        QStringList stored[2];
        for (QStringList& cells : stored) {
            QVERIFY(read.next());
            for (int i = 0; i < 4; ++i)
                cells << read.value(i).toString();
        }
        QCOMPARE(stored[1], stored[0]);
    }
    QSqlDatabase::removeDatabase(connection);
}

void TestRecords::textLongerThanItsColumnIsCut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    // One character in three measures: four bytes of UTF-8, two units of a QString, and one of the
    // column's 32 characters.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString a31(31, QLatin1Char('a'));
    QTest::newRow("fits") << QString(32, 'x') << QString(32, 'x');
    QTest::newRow("too long") << QString(40, 'x') << QString(32, 'x');
    // The shop's database counts characters: 20 surrogate pairs are 20 of them.
    QTest::newRow("pairs that fit") << emoji.repeated(20) << emoji.repeated(20);
    // 31 letters and the emoji are 32 characters, although a QString counts 33 units. The pair is
    // kept and the "b", the 33rd character, goes.
    QTest::newRow("pair at the end") << a31 + emoji + "b" << a31 + emoji;
    // The letters alone fill the 32 places. The pair is dropped as a whole, since half of it would
    // be a lone surrogate.
    QTest::newRow("pair across the end") << a31 + "a" + emoji << a31 + "a";
    // The "e" would be character 32 and its combining accent 33. Cutting between them would turn é
    // into a plain e, so both go and 31 letters stay.
    QTest::newRow("accent across the end") << a31 + QString::fromUtf8("e\xCC\x81x") << a31;
}

// What the shop's column can't hold is never stored: cut at the last whole character, on
// insert and on update, and the record holds what was stored.
void TestRecords::textLongerThanItsColumnIsCut()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    RecordsFixture f;
    QVERIFY(f.open());
    NetSqlRecord combination(f.model.getNsTable("combination"), f.db.get());
    // "reference" is a varchar of 32, which is also why its column is called vc_32_reference.
    combination.setValue("reference", text);
    QVERIFY(combination.saveAndMarkAsUpdated());
    QCOMPARE(f.scalar("SELECT vc_32_reference FROM combination").toString(), stored);
    QCOMPARE(combination.value("reference").toString(), stored);

    // A short value in between makes the next save a real update. Without it the row would already
    // hold the cut text, and an update that does nothing could not be noticed.
    combination.setValue("reference", QStringLiteral("short"));
    QVERIFY(combination.saveAndMarkAsUpdated());
    combination.setValue("reference", text);
    QVERIFY(combination.saveAndMarkAsUpdated());
    QCOMPARE(f.scalar("SELECT vc_32_reference FROM combination").toString(), stored);
}

void TestRecords::transactionTokenRollsBackAndNests()
{
    RecordsFixture f;
    QVERIFY(f.open());
    const NetSqlTable* table = f.model.getNsTable("shop_params");
    // Each call stores a new row together with its change entry, so the counts of both tables tell
    // whether a transaction was kept.
    auto addRow = [&](const QString& currency) {
        NetSqlRecord record(table, f.db.get());
        record.setValue("currency", currency);
        return record.saveAndMarkAsUpdated();
    };

    {
        TransactionSqlToken token(f.db.get());
        QVERIFY(token.isActive());
        QVERIFY(!token.isNested());
        QVERIFY(addRow("EUR"));
        // The row can be seen on its own connection before any commit, so the 0 after the block
        // comes from a rollback and not from a save that did nothing.
        QCOMPARE(f.count("shop_params"), 1);
    }
    // The token was not committed, so its destructor rolled back, and the entry in the change log
    // went with the row.
    QCOMPARE(f.count("shop_params"), 0);
    QCOMPARE(f.count("system_change_log"), 0);

    {
        // An inner commit does not commit the outer transaction.
        TransactionSqlToken outer(f.db.get());
        {
            TransactionSqlToken inner(f.db.get());
            QVERIFY(inner.isNested());
            QVERIFY(addRow("USD"));
            // This commit succeeds and still keeps nothing by itself: `outer` ends without one,
            // and the row goes with it.
            QVERIFY(inner.commit());
        }
    }
    QCOMPARE(f.count("shop_params"), 0);

    {
        // An inner rollback undoes only the inner changes.
        TransactionSqlToken outer(f.db.get());
        {
            TransactionSqlToken kept(f.db.get());
            QVERIFY(addRow("GBP"));
            QVERIFY(kept.commit());
        }
        {
            TransactionSqlToken dropped(f.db.get());
            QVERIFY(addRow("CHF"));
        }
        QVERIFY(outer.commit());
        QVERIFY(!outer.commit()); // already ended
    }
    // Of the three rows tried in nested tokens only GBP is left: USD went with its outer
    // transaction and CHF with its own token. The log has the single entry that belongs to it.
    QCOMPARE(f.count("shop_params"), 1);
    QCOMPARE(f.scalar("SELECT vc_3_currency FROM shop_params").toString(), QString("GBP"));
    QCOMPARE(f.count("system_change_log"), 1);

    // After all that the connection is back in autocommit mode: a plain write sticks.
    QVERIFY(addRow("JPY"));
    QCOMPARE(f.count("shop_params"), 2);
}

// Work outside the database follows the transaction: commit actions once the outermost token
// commits, rollback actions (newest first) when the token they belong to, or an enclosing
// one, rolls back; none once their context is gone.
void TestRecords::transactionCompletionActions()
{
    RecordsFixture f;
    QVERIFY(f.open());
    QStringList ran;
    // The actions may run long after add() has returned, so they hold the name by value. `ran` is
    // held by reference and has to outlive each token of the test.
    auto add = [&](const QString& name, const QObject* context = nullptr) {
        TransactionSqlToken::whenFinished(
            f.db.get(), context, [&ran, name] { ran << name + " committed"; }, [&ran, name] { ran << name + " rolled back"; });
    };

    add("alone");
    // No transaction is open, so there is nothing to wait for and the commit action runs inside
    // the call.
    QCOMPARE(ran, QStringList{"alone committed"});
    ran.clear();
    {
        TransactionSqlToken outer(f.db.get());
        add("outer");
        {
            TransactionSqlToken kept(f.db.get());
            add("kept");
            QVERIFY(kept.commit());
        }
        {
            TransactionSqlToken dropped(f.db.get());
            add("dropped");
        }
        // The rollback action ran when its own token ended, although `outer` is still open. "kept"
        // is silent so far: its commit becomes final only with the outermost one.
        QCOMPARE(ran, QStringList{"dropped rolled back"});
        QVERIFY(outer.commit());
    }
    // Commit actions run in the order in which they were added, while rollback actions run from
    // the newest to the oldest.
    QCOMPARE(ran, QStringList({"dropped rolled back", "outer committed", "kept committed"}));
    ran.clear();
    {
        TransactionSqlToken outer(f.db.get());
        // The context dies before the transaction ends, so neither action of "gone" may run; the
        // list at the end has no trace of it.
        auto* context = new QObject;
        add("gone", context);
        delete context;
        {
            TransactionSqlToken inner(f.db.get());
            add("inner");
            QVERIFY(inner.commit());
        }
        add("last");
    }
    // `outer` ended without a commit. "inner" is undone with it although its own token had
    // committed, and "last", added after it, comes first.
    QCOMPARE(ran, QStringList({"last rolled back", "inner rolled back"}));
}

void TestRecords::wholeOrNothingTokenKeepsNothingOfAFailedPart()
{
    RecordsFixture f;
    QVERIFY(f.open());
    const LocalSqlDatabase* db = f.db.get();

    // Saves nested in it commit with it.
    {
        // The name given here comes back in the error of a commit that fails, where it is looked
        // for further down.
        TransactionSqlToken token(db, "editor save", TransactionSqlToken::WholeOrNothing);
        Document chair = f.newProduct("REF-1", "Chaise", "Chair");
        Document table = f.newProduct("REF-2", "Table", "Table");
        QVERIFY(chair.saveAndMarkAsUpdated() && table.saveAndMarkAsUpdated());
        QVERIFY(token.commit());
    }
    QCOMPARE(f.count("product"), 2);
    // Two products of three rows each, one main and two localized, make 6 entries.
    QCOMPARE(f.count("system_change_log"), 6);

    // A nested save fails after writing its main row (the savepoint-less nesting undoes nothing
    // by itself): the documents are as before, the token can't commit, and nothing is kept.
    f.clearChangeLog();
    // The trigger refuses a single name, so good and bad saves can be mixed in one transaction
    // without creating or dropping anything in between.
    QVERIFY(f.exec("CREATE TRIGGER refuse_loc BEFORE INSERT ON product_loc WHEN NEW.vc_128_loc_name = 'Refused' "
                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    Document kept = f.newProduct("REF-3", "Banc", "Bench");
    Document refused = f.newProduct("REF-4", "Refused", "Refused");
    Document after = f.newProduct("REF-5", "Lampe", "Lamp");
    {
        TransactionSqlToken token(db, "editor save", TransactionSqlToken::WholeOrNothing);
        QVERIFY(kept.saveAndMarkAsUpdated());
        QVERIFY(!refused.saveAndMarkAsUpdated());
        QCOMPARE(refused.sqlId(), -1LL);
        QVERIFY(refused.modified());
        // Once a part failed, what follows can't be kept either.
        QVERIFY(!after.saveAndMarkAsUpdated());
        // `after` has nothing wrong in itself. It is refused because the transaction is already
        // lost, and it has to stay a new document that can be saved later.
        QCOMPARE(after.sqlId(), -1LL);
        Errorable error;
        // The failed save has already given its own error. The commit fails once more, so a caller
        // that missed the first can't take the whole for saved.
        QVERIFY(!token.commit(&error));
        QVERIFY(error.errorMessage().contains("editor save"));
    }
    QCOMPARE(f.count("product"), 2);
    // The two products of the first part with two languages each. `kept` had been saved without an
    // error and is gone all the same.
    QCOMPARE(f.count("product_loc"), 4);
    QCOMPARE(f.count("system_change_log"), 0);
    // The index gives each document type its own range of row ids, from firstRowIdOf() up to but
    // not including endRowIdOf(), so this counts products and leaves out languages and other
    // documents.
    QCOMPARE(f.count("system_fts_index", QString("rowid >= %1 AND rowid < %2")
                                             .arg(FullTextIndexerRequester::firstRowIdOf(DOC_RECORD_PRODUCT))
                                             .arg(FullTextIndexerRequester::endRowIdOf(DOC_RECORD_PRODUCT))),
             2);

    // The next action starts afresh.
    QVERIFY(f.exec("DROP TRIGGER refuse_loc"));
    {
        TransactionSqlToken token(db, "editor save", TransactionSqlToken::WholeOrNothing);
        // The very object that was refused before: it has to write all its rows now, so the
        // failure must have left none of them marked as saved.
        QVERIFY(refused.saveAndMarkAsUpdated());
        QVERIFY(token.commit());
    }
    QCOMPARE(f.count("product"), 3);
}

void TestRecords::relationCommitWritesOnlyDifference()
{
    RecordsFixture f;
    QVERIFY(f.open());
    Document product = f.newProduct("REF-1", "Chaise", "Chair");
    QVERIFY(product.saveAndMarkAsUpdated());
    QList<Document> categories;
    for (const char* name : {"A", "B", "C"}) {
        Document category = f.newCategory(name);
        QVERIFY(category.saveAndMarkAsUpdated());
        categories << category;
    }
    const TableRelation* relation =
        GenericDocumentManager::searchTableRelation(f.db.get(), DOC_RECORD_PRODUCT, DocumentInfos::DOCUMENT_CATEGORY);
    QVERIFY(relation);
    // The same relation looked up by its tables, given in the opposite order: the direction of the
    // question does not matter.
    QCOMPARE(GenericDocumentManager::searchTableRelation(&f.model, f.model.getNsTable("category"),
                                                         f.model.getNsTable("product")),
             relation);
    // Builds new link records that have no row id, as an editor does that knows just the chosen
    // categories. A link that can't be made is left out, which the size check below would show.
    auto links = [&](const QList<int>& indexes) {
        QList<RelationRecord> list;
        for (int i : indexes) {
            RelationRecord link(f.db.get());
            if (link.linkDocToDoc(product.id(), categories.at(i).id()))
                list << link;
        }
        return list;
    };
    // Reads the links back from the database into a set, because the order of the links is not
    // part of the question.
    auto linkedCategories = [&]() {
        GenericDocumentManager manager(f.db.get());
        QList<RelationRecord> stored;
        QSet<long long> ids;
        if (manager.getRelationsToDoc(product.id(), DocumentInfos::DOCUMENT_CATEGORY, stored)) {
            for (const RelationRecord& link : stored)
                ids << link.link_idToDoc(DocumentInfos::DOCUMENT_CATEGORY);
        }
        return ids;
    };

    GenericDocumentManager manager(f.db.get());
    const QList<RelationRecord> first = links({0, 1});
    QCOMPARE(first.size(), 2);
    // The product is the first side because the relation was declared as product, then category.
    QCOMPARE(first.at(0).link_id1(), product.sqlId());
    // Against an empty old list each link is an addition, so this writes both.
    QVERIFY(manager.commitChangements(RelationRecordComputation(QList<RelationRecord>(), first)));
    QCOMPARE(linkedCategories(), (QSet<long long>{categories.at(0).sqlId(), categories.at(1).sqlId()}));
    const QString linkB = QString("sqlid_fk_category_id = %1").arg(categories.at(1).sqlId());
    // The row id of the link to B is remembered. The same id later shows that the link was left
    // alone, since removing and adding it again would give the same set of categories but most
    // likely another row.
    const QVariant idB = f.scalar("SELECT sqlid_reserved_id FROM rel_product_category WHERE " + linkB);
    f.clearChangeLog();

    // The caller's old list still holds the records as it built them (no sql id): the
    // links are found again by their ids. Only A goes and only C comes.
    const QList<RelationRecord> second = links({1, 2});
    RelationRecordComputation computation(first, second);
    QCOMPARE(computation.added().size(), 1);
    QCOMPARE(computation.removed().size(), 1);
    // B is in both lists with nothing changed in it, so it must not appear as an update either.
    QCOMPARE(computation.updated().size(), 0);
    QVERIFY(manager.commitChangements(computation));
    QCOMPARE(linkedCategories(), (QSet<long long>{categories.at(1).sqlId(), categories.at(2).sqlId()}));
    QCOMPARE(f.scalar("SELECT sqlid_reserved_id FROM rel_product_category WHERE " + linkB), idB);
    // One entry for the link that went and one for the link that came; an entry for B would make
    // it 3.
    QCOMPARE(f.count("system_change_log"), 2);
    QCOMPARE(f.count("system_change_log", "int_operation = 2"), 1);

    // The same list again: nothing to write.
    f.clearChangeLog();
    // {B, C} against {C, B}: the lists are compared by the ids they link, so another order makes
    // no difference.
    RelationRecordComputation none(second, links({2, 1}));
    QVERIFY(none.isEmpty());
    QVERIFY(manager.commitChangements(none));
    QCOMPARE(f.count("system_change_log"), 0);

    // Related documents through the relation, in the asked language.
    QList<Document> related;
    QVERIFY(manager.getDocsRelyToDoc(product.id(), DocumentInfos::DOCUMENT_CATEGORY, related, f.lang1));
    QCOMPARE(related.size(), 2);
    QCOMPARE(related.at(0).valueString("loc_name"), QString("B"));
}

void TestRecords::relatedDocumentsAndSingleDocument()
{
    RecordsFixture f;
    QVERIFY(f.open());
    Document product = f.newProduct("REF-1", "Chaise", "Chair");
    QVERIFY(product.saveAndMarkAsUpdated());
    // Saved in the order 2, 0, 1, each with a reference made from its position. Read in the order
    // of saving, the first would be C2; read by position, place i holds C followed by i.
    for (int position : {2, 0, 1}) {
        Document combination(f.db.get(), DOC_RECORD_COMBINATION, -1);
        combination.setIdToForeignKey(DOC_RECORD_PRODUCT, product.sqlId());
        combination.setPosition(position);
        combination.setValue("reference", QString("C%1").arg(position));
        QVERIFY(combination.saveAndMarkAsUpdated());
        QCOMPARE(combination.getIdToForeignKey(DOC_RECORD_PRODUCT), product.sqlId());
    }
    GenericDocumentManager manager(f.db.get());
    QList<Document> combinations;
    QVERIFY(manager.getDocsRelyToDoc(product.id(), DOC_RECORD_COMBINATION, combinations, -1));
    QCOMPARE(combinations.size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(combinations.at(i).valueString("reference"), QString("C%1").arg(i));
    QList<Document> products;
    // The product was filled and saved in lang1. Asking for lang2 has to give the other name.
    QVERIFY(manager.getDocuments(DOC_RECORD_PRODUCT, products, f.lang2));
    QCOMPARE(products.size(), 1);
    QCOMPARE(products.at(0).valueString("loc_name"), QString("Chair"));
    QList<Document> unrelated;
    // No key and no relation ties the settings to a product. That is an error and not an empty
    // list, so a wrong pair of types does not pass for "nothing found".
    QVERIFY(!manager.getDocsRelyToDoc(product.id(), DOC_PARAMS, unrelated, -1));

    // A single-row document: nothing until the first save, then always that row.
    DocumentSingle params(DOC_PARAMS, f.db.get(), -1);
    QVERIFY(params.load(f.db.get()));
    QCOMPARE(params.sqlId(), -1LL);
    // Made while the table is still empty and not loaded afterwards. Its save has to find the row
    // that `params` writes in the meantime; going by its own state it would add a second one.
    DocumentSingle unloaded(DOC_PARAMS, f.db.get(), -1);
    params.setValue("currency", "EUR");
    QVERIFY(params.saveAndMarkAsUpdated());
    unloaded.setValue("currency", "USD");
    QVERIFY(unloaded.saveAndMarkAsUpdated());
    QCOMPARE(unloaded.sqlId(), params.sqlId());
    DocumentSingle reread(DOC_PARAMS, f.db.get(), -1);
    QVERIFY(reread.load(f.db.get()));
    QCOMPARE(reread.valueString("currency"), QString("USD"));
    QCOMPARE(f.count("shop_params"), 1);
}

void TestRecords::recordByForeignKey()
{
    RecordsFixture f;
    QVERIFY(f.open());
    Document product = f.newProduct("REF-1", "Chaise", "Chair");
    QVERIFY(product.saveAndMarkAsUpdated());
    NetSqlRecord stock;
    // The record is put together in steps, first the database and then the table, and counts as
    // valid once it has both; the empty record at the end of the test is not.
    stock.init(f.db.get());
    stock.setTable(f.model.getNsTable("stock_prod"));
    QVERIFY(stock.isValid());
    // No row yet: an empty record already keyed to its owner.
    QVERIFY(stock.loadByForeignKey(product.mainRecordId(), -1, true));
    // The load reported success although there is no row: the id -1 is the sign that the next save
    // has to insert.
    QCOMPARE(stock.sqlId(), -1LL);
    QCOMPARE(stock.value("stock_physical").toInt(), 0);
    stock.setValue("stock_physical", 14);
    stock.setValue("quantity", 3); // undeclared: ignored
    QVERIFY(stock.saveAndMarkAsUpdated());
    NetSqlRecord reread(f.model.getNsTable("stock_prod"), f.db.get());
    // The test has not set the key to the product itself. Finding the row through the product
    // shows that the empty record carried it into the save.
    QVERIFY(reread.loadByForeignKey(product.mainRecordId()));
    QCOMPARE(reread.sqlId(), stock.sqlId());
    QCOMPARE(reread.value("stock_physical").toInt(), 14);
    QVERIFY(!reread.contains("quantity"));
    QVERIFY(!NetSqlRecord().isValid());
}

void TestRecords::savesFromWorkerThread()
{
    RecordsFixture f;
    QVERIFY(f.open());
    Document product = f.newProduct("REF-1", "Chaise", "Chair");
    QVERIFY(product.saveAndMarkAsUpdated());
    // Each thread works on its own connection; the worker's statements end with it.
    bool saved = false;
    long long combinationId = -1;
    QThread* worker = QThread::create([&]() {
        // Two rounds, because each one ends by closing the thread's connection. The second has to
        // open a new one and must not run a statement that was prepared on the first.
        for (int round = 0; round < 2; ++round) {
            Document combination(f.db.get(), DOC_RECORD_COMBINATION, -1);
            combination.setIdToForeignKey(DOC_RECORD_PRODUCT, product.sqlId());
            saved = combination.saveAndMarkAsUpdated();
            combinationId = combination.sqlId();
            SqliteQueryMultiThread::closeThreadConnexion(f.db.get());
        }
    });
    worker->start();
    // The worker's variables are plain ones. They may be read here because wait() returns after
    // the thread has ended, with all it wrote visible.
    QVERIFY(worker->wait(10000));
    delete worker;
    QVERIFY(saved);
    QCOMPARE(f.count("combination", QString("sqlid_reserved_id = %1").arg(combinationId)), 1);
    QCOMPARE(f.count("combination"), 2);
    // The main thread's own connection still works.
    product.setValue("price", 20.0);
    QVERIFY(product.saveAndMarkAsUpdated());
}

namespace {

// The index's rows in rowid order, "rowid=text".
QStringList recordsIndexRows(const LocalSqlDatabase* db)
{
    QStringList rows;
    QSqlQuery query(db->database());
    // A failed read gives the error's text as the only row, so the reason turns up in the lists
    // that are compared or logged.
    if (!query.exec("SELECT rowid, doc_text FROM system_fts_index ORDER BY rowid"))
        return {query.lastError().text()};
    while (query.next())
        rows << query.value(0).toString() + "=" + query.value(1).toString();
    return rows;
}

// Documents of the index whose text holds `fragment`.
int recordsIndexMatches(const RecordsFixture& f, const QString& fragment)
{
    // The inner double quotes make the fragment a phrase, so "r-quokka" is not read as an operator
    // of the search language. The fragment goes into the SQL as it is and must hold no quotes
    // itself.
    return f.scalar("SELECT COUNT(*) FROM system_fts_index WHERE system_fts_index MATCH '\"" + fragment + "\"'").toInt();
}

// Whether the index holds what a rebuild from the documents' rows makes of them.
bool recordsIndexAsRebuilt(const LocalSqlDatabase* db)
{
    // Read before the rebuild, which replaces the index for good. After this check a test
    // therefore goes on with a rebuilt index, and no difference is carried over into the next
    // check.
    const QStringList kept = recordsIndexRows(db);
    Errorable error;
    if (!FullTextIndexerRequester::rebuildIndex(db, &error)) {
        qWarning() << error.errorMessage();
        return false;
    }
    const QStringList rebuilt = recordsIndexRows(db);
    if (kept != rebuilt)
        qWarning() << "kept" << kept << "rebuilt" << rebuilt;
    return kept == rebuilt;
}

} // namespace

void TestRecords::fullTextIndexFollowsTransactions()
{
    RecordsFixture f;
    QVERIFY(f.open());
    const LocalSqlDatabase* db = f.db.get();

    // New documents saved in one transaction, each writing three tables (main and localized
    // rows, change log): one index row each, as a rebuild from their rows makes it.
    QList<long long> ids;
    {
        TransactionSqlToken token(db);
        for (const char* name : {"Quokka", "Wombat", "Dingo"}) {
            Document product = f.newProduct(QString("R-%1").arg(name), QString("Le %1").arg(name), QString("The %1").arg(name));
            QVERIFY(product.saveAndMarkAsUpdated());
            ids << product.sqlId();
        }
        QCOMPARE(recordsIndexMatches(f, "quokka"), 0); // written when the transaction commits
        QVERIFY(token.commit());
    }
    QCOMPARE(f.count("system_fts_index", QString("rowid >= %1 AND rowid < %2")
                                             .arg(FullTextIndexerRequester::firstRowIdOf(DOC_RECORD_PRODUCT))
                                             .arg(FullTextIndexerRequester::endRowIdOf(DOC_RECORD_PRODUCT))),
             3);
    // The reference is in the main row and "The Wombat" in the row of the second language. Both
    // are found in lower case, and each document is a single row of the index.
    QCOMPARE(recordsIndexMatches(f, "r-quokka"), 1);
    QCOMPARE(recordsIndexMatches(f, "the wombat"), 1);
    QVERIFY(recordsIndexAsRebuilt(db));

    // One language of a stored document edited and another document removed; a search inside
    // the transaction already finds the edit.
    {
        TransactionSqlToken token(db);
        // Only the second language is loaded and edited. The index row has to be written with the
        // other language as well, which the search for "le quokka" checks after the commit.
        Document stored(db, DOC_RECORD_PRODUCT, f.lang2);
        QVERIFY(stored.load(ids.at(0)));
        stored.setValue("loc_name", "The Platypus");
        QVERIFY(stored.saveAndMarkAsUpdated());
        // Index rows of this transaction are normally written at its commit; this call writes them
        // now, so that a search before the commit can find the edit.
        QVERIFY(FullTextIndexerRequester::ensureIndex(db));
        QCOMPARE(recordsIndexMatches(f, "platypus"), 1);
        Document removed(db, DOC_RECORD_PRODUCT, f.lang1);
        QVERIFY(removed.load(ids.at(1)));
        QVERIFY(removed.removeAndMarkAsTrashed());
        QVERIFY(token.commit());
    }
    QCOMPARE(recordsIndexMatches(f, "platypus"), 1);
    QCOMPARE(recordsIndexMatches(f, "le quokka"), 1);
    // The document was removed with one language loaded, yet its reference and both names have to
    // leave the index.
    QCOMPARE(recordsIndexMatches(f, "wombat"), 0);
    QVERIFY(recordsIndexAsRebuilt(db));

    // Inside transactions that commit: a new document whose nested save is rolled back gets no
    // row, and index rows written by a search in a savepoint rolled back are written again.
    {
        TransactionSqlToken token(db);
        {
            TransactionSqlToken inner(db);
            // Saved inside a token that ends without a commit, while the outer one does commit.
            // The index must not keep a note of the document and write a row for it then.
            Document undone = f.newProduct("R-Octopus", "La Pieuvre", "The Octopus");
            QVERIFY(undone.saveAndMarkAsUpdated());
        }
        QVERIFY(token.commit());
    }
    QCOMPARE(recordsIndexMatches(f, "octopus"), 0);
    {
        TransactionSqlToken token(db);
        Document kept = f.newProduct("R-Alpaca", "Le Lama", "The Alpaca");
        QVERIFY(kept.saveAndMarkAsUpdated());
        {
            TransactionSqlToken inner(db);
            QVERIFY(FullTextIndexerRequester::ensureIndex(db));
            QCOMPARE(recordsIndexMatches(f, "alpaca"), 1);
        }
        // ensureIndex() wrote the row inside the inner token, and the rollback took it away again.
        // The document is still unindexed, so it has to be remembered until the commit writes it a
        // second time.
        QCOMPARE(recordsIndexMatches(f, "alpaca"), 0);
        QVERIFY(token.commit());
    }
    QCOMPARE(recordsIndexMatches(f, "alpaca"), 1);
    QVERIFY(recordsIndexAsRebuilt(db));

    // A transaction rolled back leaves the index as it was.
    {
        TransactionSqlToken token(db);
        Document product = f.newProduct("R-Yak", "Le Yack", "The Yak");
        QVERIFY(product.saveAndMarkAsUpdated());
    }
    QCOMPARE(recordsIndexMatches(f, "yak"), 0);
    QVERIFY(recordsIndexAsRebuilt(db));

    // An index dropped behind the session's back: saves go on without it, and the next search
    // builds it again.
    QVERIFY(f.exec("DROP TABLE system_fts_index"));
    Document later = f.newProduct("R-Kiwi", "Le Kiwi", "The Kiwi");
    QVERIFY(later.saveAndMarkAsUpdated());
    bool built = false;
    // `built` tells a filling of the whole index from the writing of a few waiting rows, which the
    // earlier calls did.
    QVERIFY(FullTextIndexerRequester::ensureIndex(db, nullptr, &built));
    QVERIFY(built);
    QCOMPARE(recordsIndexMatches(f, "kiwi"), 1);
    QVERIFY(recordsIndexAsRebuilt(db));
}

// A whole index filled (a rebuild, a project's first opening) tells how far it is, from none to
// every document, in steps, so that the program can show it.
void TestRecords::fullTextFillingToldItsProgress()
{
    RecordsFixture f;
    QVERIFY(f.open());
    const NetSqlTable* product = f.model.getNsTable("product");
    // Two and a half steps, so the filling passes two steps and ends between two of them. If a
    // step were 1000 documents, the reports would be 0, 1000, 2000 and then the total of something
    // over 2500.
    const int documents = 2 * FullTextIndexerRequester::PROGRESS_STEP + FullTextIndexerRequester::PROGRESS_STEP / 2;
    // Written by plain SQL, past the documents: that is quick, and the index learns of these rows
    // only through the rebuild.
    QVERIFY(f.exec(QString("INSERT INTO %1 (%2) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < %3) SELECT 'R-' || i FROM n")
                       .arg(product->sqlName(), product->getField("reference")->sqlName())
                       .arg(documents)));
    QList<QPair<long long, long long>> told;
    FullTextIndexerRequester::setProgressHandler([&told](long long done, long long total) { told << qMakePair(done, total); });
    Errorable error;
    const bool rebuilt = FullTextIndexerRequester::rebuildIndex(f.db.get(), &error);
    // The handler refers to the local list, so it is taken away before a check that fails can
    // leave the function.
    FullTextIndexerRequester::setProgressHandler(nullptr);
    QVERIFY2(rebuilt, qPrintable(error.errorMessage()));
    // Every document indexed: the products and the few others of the shop.
    const long long total = f.scalar("SELECT COUNT(*) FROM " + FullTextIndexerRequester::TABLE_NAME).toLongLong();
    QVERIFY(total >= documents);
    // Built from the total that the index really has, as the languages and other documents of the
    // shop are counted too. The start is told with 0 done, before any document is read.
    QList<QPair<long long, long long>> expected{{0, total}};
    for (long long step = FullTextIndexerRequester::PROGRESS_STEP; step <= total; step += FullTextIndexerRequester::PROGRESS_STEP)
        expected.append({step, total});
    expected.append({total, total});
    expected.append({0, 0}); // the commit, which has no count
    QCOMPARE(told, expected);
}

// A save the file refuses by a rule of its own (a trigger): the error carries SQLite's code, so the
// merchant is told why in words; the driver's text stays in the error, for the log.
void TestRecords::refusedSaveSaysWhyInWords()
{
    RecordsFixture f;
    QVERIFY(f.open());
    // A temporary trigger belongs to the connection that made it and leaves the file unchanged. It
    // works because the save below runs on this same connection.
    QVERIFY(f.exec(QStringLiteral("CREATE TEMP TRIGGER refuse_products BEFORE INSERT ON %1 "
                                  "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")
                       .arg(f.model.getNsTable("product")->sqlName())));
    Document product(f.db.get(), DOC_RECORD_PRODUCT, f.lang1);
    product.setValue("reference", "R-Refused");
    Errorable error;
    QVERIFY(!product.saveAndMarkAsUpdated(&error));
    QVERIFY2(error.errorMessages().contains(QStringLiteral("refused by the test")), qPrintable(error.errorMessages()));
    // why() goes by the code that the error carries, so the sentence is the same whatever text the
    // trigger gave.
    QCOMPARE(SqliteFailure::why(error.lastError()), QStringLiteral("a rule of the project's file refused it"));
    QCOMPARE(f.count(f.model.getNsTable("product")->sqlName()), 0);
    QVERIFY(f.exec(QStringLiteral("DROP TRIGGER refuse_products")));
}

// A save on a worker thread while another program holds the file's write lock: it waits as long
// as the busy timeout, then fails saying why; its work stopped meanwhile, it ends at once.
void TestRecords::workerSaveUnderALockHeldElsewhere_data()
{
    QTest::addColumn<bool>("stopped");
    QTest::newRow("the wait given up") << false;
    QTest::newRow("the work stopped during the wait") << true;
}

void TestRecords::workerSaveUnderALockHeldElsewhere()
{
    QFETCH(bool, stopped);
    RecordsFixture f;
    QVERIFY(f.open());
    HeldWriteLock otherProgram(f.db->filePath());
    // Without the lock the save would simply succeed, and the test would look at something else.
    QVERIFY(otherProgram.isHeld());
    const LocalSqlDatabase* database = f.db.get();
    const long long lang = f.lang1;
    // Tells the main thread that the save is about to start; it is atomic because both threads use
    // it while they run. `saved` and `error` are read only after the worker has ended.
    std::atomic<bool> waiting{false};
    // Starts as true, the wrong answer, so a worker that did not get as far as the save can't pass
    // for a refused one.
    bool saved = true;
    Errorable error;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        Document product(database, DOC_RECORD_PRODUCT, lang);
        product.setValue("reference", "R-Locked");
        waiting = true;
        saved = product.saveAndMarkAsUpdated(&error);
        // The session holds statements prepared on this thread's connection, so it is cleared
        // before the connection is closed.
        SqlSession::clearCurrentThread();
        SqliteQueryMultiThread::closeThreadConnexion(database);
    }));
    QElapsedTimer timer;
    timer.start();
    worker->start();
    QTRY_VERIFY(waiting);
    if (stopped) {
        // The flag is set just before the save begins. The pause lets the worker get into its wait
        // for the lock, so that the stop comes during the wait and not ahead of it.
        QTest::qWait(200);
        worker->requestInterruption();
    }
    // Leaves room for one whole busy timeout and the clearing up after it, but not for a worker
    // that waits without end.
    QVERIFY(worker->wait(3 * SqliteQueryMultiThread::BUSY_TIMEOUT_MS));
    QVERIFY(!saved);
    if (stopped) {
        // The clock started before the worker, so ending in less than one busy timeout shows that
        // the wait was cut short. The message must then not blame another program for what was a
        // stop.
        QVERIFY2(timer.elapsed() < SqliteQueryMultiThread::BUSY_TIMEOUT_MS, qPrintable(QString::number(timer.elapsed())));
        QVERIFY2(!error.errorMessage().contains(TransactionSqlToken::lockedElsewhereMessage()), qPrintable(error.errorMessage()));
    } else {
        QVERIFY2(error.errorMessage().contains(TransactionSqlToken::lockedElsewhereMessage()), qPrintable(error.errorMessage()));
        QCOMPARE(SqliteFailure::why(error.lastError()), QStringLiteral("another program is writing the project's file"));
    }
    // Let go before the count, so what is read next does not depend on the other holder.
    otherProgram.letGo();
    const NetSqlTable* products = f.model.getNsTable("product");
    QCOMPARE(f.scalar(QString("SELECT COUNT(*) FROM %1 WHERE %2 = 'R-Locked'")
                          .arg(products->sqlName(), products->getField("reference")->sqlName())),
             QVariant(0LL));
}

// A work stopped halfway fails without a failure logged: neither a statement SQLite interrupted
// nor the end of a filling that saw the stop are errors; the work that was stopped says so
// itself, once, in words.
void TestRecords::stoppedWorkLogsNoFailure_data()
{
    QTest::addColumn<QString>("work");
    QTest::newRow("index filling, stop seen between two documents") << "filling";
    QTest::newRow("statement of a session, interrupted") << "session";
    QTest::newRow("row writer's statement, interrupted") << "writer";
    // SQLite rolls the whole transaction back, savepoints and all.
    QTest::newRow("statement in nested saves, interrupted") << "nested";
}

void TestRecords::stoppedWorkLogsNoFailure()
{
    QFETCH(QString, work);
    RecordsFixture f;
    QVERIFY(f.open());
    const NetSqlTable* product = f.model.getNsTable("product");
    // Three steps of documents, so a report with some documents done comes well before the last
    // one, and the stop asked for there really leaves work undone.
    const int documents = 3 * FullTextIndexerRequester::PROGRESS_STEP;
    QVERIFY(f.exec(QString("INSERT INTO %1 (%2) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < %3) SELECT 'R-' || i FROM n")
                       .arg(product->sqlName(), product->getField("reference")->sqlName())
                       .arg(documents)));
    // Without its table the index has to be filled as a whole; with it there would be little for
    // ensureIndex() to do and nothing to stop.
    QVERIFY(f.exec("DROP TABLE " + FullTextIndexerRequester::TABLE_NAME));
    // Long enough for SQLite to look at the stop while it runs.
    const QString longStatement = QString("INSERT INTO %1 (%2) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                          "FROM n WHERE i < 10000000) SELECT 'S-' || i FROM n")
                                      .arg(product->sqlName(), product->getField("reference")->sqlName());
    // The runner is shared by the whole process, so it is kept and put back once the work has
    // ended.
    const LongWork::Runner runner = LongWork::runner();
    LongWork::setRunner(nullptr);
    const QString marker = QStringLiteral("work stopped from here");
    // The recent lines of the log also hold what earlier tests wrote. The marker shows where this
    // run begins.
    LOG_STREAM(1) << marker;
    Errorable error;
    const QSqlDatabase db = SqliteQueryMultiThread::connection(f.db.get());
    // From here on a statement of this connection ends when the long work is asked to stop. It is
    // switched off right after the work, or the checks at the end could be interrupted as well.
    SqliteQueryMultiThread::stopWithLongWork(db, true);
    const bool done = LongWork::run("Working", "Working", [&](const LongWork::Progress&) {
        if (work == "filling") {
            // The stop is asked for at the first report with a document done, so the filling has
            // written something that has to be undone.
            return FullTextIndexerRequester::ensureIndex(f.db.get(), &error, nullptr, [](long long done, long long) {
                if (done > 0)
                    LongWork::requestStop();
            });
        }
        // Saves within saves, as a duplication's copies are.
        std::unique_ptr<TransactionSqlToken> outer;
        // Declared after `outer` and so destroyed before it: nested tokens have to end from the
        // inside out.
        std::unique_ptr<TransactionSqlToken> inner;
        if (work == "nested") {
            outer.reset(new TransactionSqlToken(f.db.get(), QStringLiteral("outer")));
            inner.reset(new TransactionSqlToken(f.db.get(), QStringLiteral("inner")));
            // A token that is not nested would make this case the same as "session", so the work
            // gives up and the checks on the message fail.
            if (!inner->isNested())
                return false;
        }
        SqlSession* session = SqlSession::get(f.db.get());
        QSqlQuery* query = session ? session->prepared(longStatement) : nullptr;
        if (!query)
            return false;
        // Asked for before the statement starts. The statement begins all the same, and SQLite
        // finds the stop while it is running.
        LongWork::requestStop();
        if (work == "session" || work == "nested")
            return SqlSession::exec(query, &error, "long insert");
        // The same statement run through the row writer, which has its own call into SQLite and
        // its own handling of errors. There is nothing to bind.
        return SqlRowWriter(query).exec(&error, "long insert");
    });
    SqliteQueryMultiThread::stopWithLongWork(db, false);
    LongWork::setRunner(runner);
    QVERIFY(!done);
    // The two ways leave different words: the filling notices the stop itself between documents,
    // while a statement is broken off by SQLite.
    QVERIFY2(error.errorMessage().contains(work == "filling" ? "stopped" : "interrupted"), qPrintable(error.errorMessage()));
    QStringList lines = LogUtils::recentLines();
    // The expression has to match a whole line that ends in the marker. Taking what follows the
    // last match leaves out the marker's own line. If it were not found, -1 + 1 would keep all
    // lines, and the check would be stricter, not weaker.
    lines = lines.mid(lines.lastIndexOf(QRegularExpression(".*" + QRegularExpression::escape(marker))) + 1);
    for (const QString& line : qAsConst(lines))
        QVERIFY2(!line.contains(" [2] ") && !line.contains("interrupted") && !line.contains("error"), qPrintable(line));
    // Two tokens were open, so two notes are expected, one from each. Neither may try to go back
    // to a savepoint that no longer exists.
    if (work == "nested") {
        // The saves' rollbacks find it undone: information, and no statement that fails.
        QCOMPARE(lines.filter(" [1] ").filter("rolled back by SQLite").size(), 2);
        QCOMPARE(lines.filter("savepoint", Qt::CaseInsensitive), QStringList());
        QCOMPARE(lines.filter("can't roll back"), QStringList());
    }
    // Nothing kept: the next filling makes the whole index.
    bool built = false;
    // `built` has to be true: a table left over from the stopped filling would look like a
    // finished index and keep documents out of the search.
    QVERIFY(FullTextIndexerRequester::ensureIndex(f.db.get(), nullptr, &built));
    QVERIFY(built);
    // Counts the rows of the long insert. Whatever part of the 10,000,000 had been written when it
    // was broken off must be gone, in each of the four cases.
    QCOMPARE(f.scalar(QString("SELECT COUNT(*) FROM %1 WHERE %2 LIKE 'S-%'")
                          .arg(product->sqlName(), product->getField("reference")->sqlName()))
                 .toLongLong(),
             0LL);
}

// A whole index filled (rows read in bulk, ASCII folded byte by byte, localized rows read in the
// order of their document) holds for each document the text that rewriting that one document
// from its rows gives.
void TestRecords::fullTextFillingWritesWhatARefreshWrites_data()
{
    QTest::addColumn<QVariant>("reference");
    QTest::addColumn<QVariant>("name1");
    QTest::addColumn<QVariant>("name2");
    QTest::addColumn<bool>("secondLanguageFirst");
    // "@" and "[" stand directly beside A and Z in ASCII, "`" and "{" beside a and z. A fold whose
    // range is one too wide changes one of them.
    QTest::newRow("ascii") << QVariant("@AZ[`az{ 09") << QVariant("Chaise Haute") << QVariant("HIGH chair") << false;
    QTest::newRow("accents and folding") << QVariant("ÉTÉ-1") << QVariant("Straße Ǆ") << QVariant("ΣΊΣΥΦΟΣ") << false;
    QTest::newRow("decomposed") << QVariant("Cafe\u0301") << QVariant("A\u030Angstrom") << QVariant("plain") << false;
    QTest::newRow("separator inside a value") << QVariant("R\x1fS") << QVariant("Lé\x1fté") << QVariant("x") << false;
    // SQLite can keep a number or a blob in a text column. Both ways of writing the index have to
    // turn such a value into the same text.
    QTest::newRow("not text") << QVariant(42) << QVariant(0.1) << QVariant(QByteArray("Blob é")) << false;
    QTest::newRow("empty and missing") << QVariant("") << QVariant() << QVariant("Only One") << false;
    QTest::newRow("nothing") << QVariant() << QVariant("") << QVariant() << false;
    // With the second language stored first, the order of the rows differs from the order of the
    // languages; the index text must not depend on which came first.
    QTest::newRow("languages written out of order") << QVariant("R-2") << QVariant("Premier") << QVariant("Second") << true;
}

void TestRecords::fullTextFillingWritesWhatARefreshWrites()
{
    QFETCH(QVariant, reference);
    QFETCH(QVariant, name1);
    QFETCH(QVariant, name2);
    QFETCH(bool, secondLanguageFirst);
    RecordsFixture f;
    QVERIFY(f.open());
    const NetSqlTable* product = f.model.getNsTable("product");
    const NetSqlTableLocalized* localized = f.model.getNsTableLocalized("product");
    const NetSqlTable* combination = f.model.getNsTable("combination");
    // Writes a row through Qt, past the documents, because a save would convert the values and
    // bring them into the index. Gives the new row's id, or -1 when the insert fails.
    auto insert = [&f](const NetSqlTable* table, const QStringList& fields, const QVariantList& values) {
        QStringList columns;
        for (const QString& field : fields)
            columns << table->getField(field)->sqlName();
        QSqlQuery query(f.db->database());
        // One place is written out and the others are repeated: three values give "(?, ?, ?)".
        query.prepare(QString("INSERT INTO %1 (%2) VALUES (?%3)")
                          .arg(table->sqlName(), columns.join(", "), QString(", ?").repeated(values.size() - 1)));
        for (const QVariant& value : values)
            query.addBindValue(value);
        return query.exec() ? query.lastInsertId().toLongLong() : -1;
    };
    // The key to the product and the language are fields that the schema adds itself, so their
    // names are asked for and not written here.
    const QString fk = localized->fieldMainId()->name();
    const QString lang = localized->fieldLang()->name();
    // The document's rows, a neighbour's between its two languages.
    const long long id = insert(product, {"reference"}, {reference});
    const long long neighbour = insert(product, {"reference"}, {"N-1"});
    QVERIFY(id > 0 && neighbour > 0);
    // The languages keep their names in both orders; what changes is which of the two rows is
    // written first.
    const QList<QPair<long long, QVariant>> names = secondLanguageFirst
        ? QList<QPair<long long, QVariant>>{{f.lang2, name2}, {f.lang1, name1}}
        : QList<QPair<long long, QVariant>>{{f.lang1, name1}, {f.lang2, name2}};
    QVERIFY(insert(localized, {fk, lang, "loc_name"}, {id, names.at(0).first, names.at(0).second}) > 0);
    QVERIFY(insert(localized, {fk, lang, "loc_name"}, {neighbour, f.lang1, "Voisin"}) > 0);
    QVERIFY(insert(localized, {fk, lang, "loc_name"}, {id, names.at(1).first, names.at(1).second}) > 0);
    // A document of main rows only, the same values in turn; most combinations have none.
    QList<long long> combinations;
    // Full, empty and missing values in turn, so a text left over from one document would be seen
    // in the next.
    for (const QVariant& value : {reference, QVariant(""), QVariant(), name1})
        combinations << insert(combination, {"reference"}, {value});
    QVERIFY(!combinations.contains(-1));

    Errorable error;
    QVERIFY2(FullTextIndexerRequester::rebuildIndex(f.db.get(), &error), qPrintable(error.errorMessage()));
    // Read before any refresh, because the refreshes write into the same index.
    const QStringList filled = recordsIndexRows(f.db.get());
    SqlSession* session = SqlSession::get(f.db.get(), &error);
    QVERIFY(session);
    // Rewrites one document's index row from its stored rows, as after a single save. Going
    // through all the documents made here gives a second version of their texts, against which the
    // filling is compared.
    auto refresh = [&](DocumentID::TypeDocument type, long long documentId) {
        FullTextIndexerRequester::IndexedRow row;
        row.type = type;
        row.documentId = documentId;
        row.mainRow = true;
        return FullTextIndexerRequester::refreshDocument(session, row, &error);
    };
    QVERIFY(refresh(DOC_RECORD_PRODUCT, id) && refresh(DOC_RECORD_PRODUCT, neighbour));
    for (long long combinationId : combinations)
        QVERIFY(refresh(DOC_RECORD_COMBINATION, combinationId));
    // The rows are compared with their row ids, so a text under the wrong document is found as
    // well as a wrong text.
    QCOMPARE(filled, recordsIndexRows(f.db.get()));
}

TM_REGISTER_TEST(TestRecords);
