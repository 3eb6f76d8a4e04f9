// A demo shop installed on its host (FTP, Apache with mod_php, MariaDB on 127.0.0.1), then its
// data exchanged with SqlSynchronizer: the first send, offline changes, rows the shop wrote,
// a second project joining, a batch sent twice, a receive interrupted and resumed, and the
// ownership rule for a row changed on both sides. One shop for the whole class; the tests
// run in order on it.
#include "MissingPart.h"
#include "LocalRows.h"
#include "DemoShopOnHost.h"
#include "ShopHostData.h"
#include "ShopServerFixture.h"
#include "TestFiles.h"
#include "TestMain.h"

#include "AuthenticationCacheManager.h"
#include "FileUtils.h"
#include "HTTPCurl.h"
#include "FullTextIndexerRequester.h"
#include "LocalSqlDatabase.h"
#include "MarketDatabaseModel.h"
#include "NetSqlDatabase.h"
#include "NetSqlRecord.h"
#include "NetSqlTable.h"
#include "ProjectShop.h"
#include "ServerInstallOperation.h"
#include "SqlSession.h"
#include "SqlSynchronizer.h"
#include "SynchroDataInfos.h"
#include "SystemTables.h"
#include "TrashLogManager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <memory>

namespace {

// Drives the synchronizer and hand-written web service requests against one installed shop, then
// compares rows read straight from the two databases. A change goes from a local record, whose
// save adds a line to system_change_log, through sendDatas to a table prefixed shop_; a change on
// the shop takes a new version from the sync_version counter and comes back through receiveDatas.
// The cases share the open project, the shop's tables and that counter, and some build on rows an
// earlier one left, such as the product NEW-1 or the order order-1. Cases that add rows by raw
// requests end with a synchronise, so that the next case starts with the project level with the
// shop.
const QString ADMIN_PASSWORD = QStringLiteral("Adm1n-of-the-shop");

// One value of a local query (null when no row).
QVariant localValue(const LocalSqlDatabase* database, const QString& sql, const QVariantList& bound = {})
{
    // The query runs on the connection of the database passed in, so the same helper reads the
    // first project and the second one.
    QSqlQuery query(database->database());
    query.prepare(sql);
    // Values are bound by position from 0, so the list must follow the order of the question
    // marks. The default empty list skips the loop.
    for (int i = 0; i < bound.size(); ++i)
        query.bindValue(i, bound.at(i));
    // A statement that fails and one that finds no row both give a null QVariant, which toInt()
    // and toLongLong() turn into 0 and toString() into an empty string.
    if (!query.exec() || !query.next())
        return QVariant();
    // The first column of the first row is what counts: a query that can match several rows needs
    // an ORDER BY to have a settled answer.
    return query.value(0);
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and runs a slot once for each row
// of its _data function. Moving a slot therefore changes what the later ones find:
// serverRowsArrive looks up the NEW-1 saved by offlineChangesReachServer,
// conflictResolvedByOwnership changes the order-1 written by serverRowsArrive, and
// largeBatchAnswersTheShopsIds needs the edge-q of the case before it. Helpers stay under plain
// private, where Qt Test does not take them for tests.
class TestSyncData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The name shopdb given here is the one mShop is built with and the one
        // rowsGoWithTheirTextsAndLinks reads the batch answers from, so the three must change
        // together.
        TM_VERIFY_ON_HOST(installDemoShopOnHost(mServers, mDir, "shop", ADMIN_PASSWORD, nullptr, "shopdb"));
        // Read once the installation is done and kept for the whole class: the synchronizers and
        // the raw requests all take these settings. Checking them here stops the run at once
        // rather than at the first exchange.
        mSettings = ProjectShop::instance()->webServiceSettings();
        QVERIFY(!mSettings.isEmpty());
        // The same constant goes to the installation and to the sign-in answers, so the two can't
        // come to differ.
        answerSignInsWith(ADMIN_PASSWORD);
    }

    void cleanupTestCase()
    {
        // The second project goes first, while the host it was synchronised with is still set up.
        // mSecond is still null here when the last case never got as far as opening it.
        closeSecondProject(mSecond);
        leaveDemoShopOnHost(mServers);
    }

    // The demo project's first exchange fills the shop's database; the storefront lists it.
    void firstSendFillsServer()
    {
        const LocalSqlDatabase* local = db();
        // Counted before the exchange, because a complete send empties this table; the number is
        // what sentRows() is compared with below.
        const int pending = localValue(local, "SELECT COUNT(*) FROM system_change_log").toInt();
        // The demo has to be large enough for its send to be cut: at the 25 rows a batch of
        // smallBatches(), 51 rows already make about three batches. It also rules out an empty
        // log, for which the equality of sentRows() and pending would prove nothing.
        QVERIFY(pending > 50);
        SqlSynchronizer synchronizer(local, SqlSynchronizer::CONTEXT_WORKER_THREAD, mSettings, smallBatches(), QString());
        QStringList committed;
        // The keys of the signal's argument are table names. Sender and receiver live on the same
        // thread here, so the lambda runs during the exchange and the list is complete once the
        // calls return.
        connect(&synchronizer, &SqlSynchronizer::datasChanged, this,
                [&](const SqlSynchronizer::WrittenRows& written) { committed << written.keys(); });
        SynchroDataInfos infos;
        QVERIFY2(synchronizer.receiveDatas(&infos), qPrintable(infos.string_error()));
        // On failure the reason is in infos; Apache's log is added because an error inside the
        // shop's PHP may show nowhere else.
        QVERIFY2(synchronizer.sendDatas(&infos), qPrintable(infos.string_error() + mServers.apacheLog()));
        // One row counted for each line of the log: a row dropped, or counted again in a second
        // batch, would break the equality. The empty log checked next shows that the same rows
        // were also acknowledged.
        QCOMPARE(synchronizer.sentRows(), pending);
        QCOMPARE(localValue(local, "SELECT COUNT(*) FROM system_change_log").toInt(), 0);
        QVERIFY(committed.contains("product") && committed.contains("product_loc"));
        for (const QString& table : {"product", "product_loc", "category", "rel_product_category", "system_lang"})
            QCOMPARE(serverRows("SELECT vc_64_reserved_unid FROM shop_" + table), localRows(local, "SELECT vc_64_reserved_unid FROM " + table));
        // Every local row knows its server id; keys on the server point at the same parents.
        QCOMPARE(localValue(local, "SELECT COUNT(*) FROM product WHERE int_reserved_sync_id IS NULL").toInt(), 0);
        // The two sides number their rows separately, so their ids can't be compared. Joining each
        // text to its product and comparing pairs of unids shows that a key was translated to the
        // right parent and not copied as a number.
        QCOMPARE(serverRows("SELECT l.vc_64_reserved_unid, p.vc_64_reserved_unid FROM shop_product_loc l "
                            "JOIN shop_product p ON p.sqlid_reserved_id = l.sqlid_fk_product_id"),
                 localRows(local, "SELECT l.vc_64_reserved_unid, p.vc_64_reserved_unid FROM product_loc l "
                                  "JOIN product p ON p.sqlid_reserved_id = l.sqlid_fk_product_id"));
        // The storefront lists every product online, by its name in the first language.
        const QString page = storefront().replace("&#039;", "'");
        // Each product online is one list item of this exact markup. A null offline flag counts as
        // online, so the local count has to accept both 0 and null.
        QCOMPARE(page.count("<li class=\"product\">"),
                 localValue(local, "SELECT COUNT(*) FROM product WHERE bool_product_offline = 0 OR bool_product_offline IS NULL").toInt());
        // The first language is the one with the lowest id on the server, held locally in
        // int_reserved_sync_id; the local ids may be in another order. Empty names are left out
        // because contains() is true for an empty string, whatever the page holds.
        const QStringList names = localRows(local, "SELECT l.vc_128_loc_name FROM product_loc l JOIN system_lang g ON "
                                                   "g.sqlid_reserved_id = l.sqlid_fk_system_lang_id WHERE g.int_reserved_sync_id = "
                                                   "(SELECT MIN(int_reserved_sync_id) FROM system_lang) AND l.vc_128_loc_name <> ''");
        // Without this, an empty list would skip the loop below and the names would pass
        // unchecked.
        QVERIFY(!names.isEmpty());
        // Names are escaped as the page has them, so that a name with an ampersand is looked for
        // as &amp;. Apostrophes are put back to plain ones on the page's side, because PHP writes
        // them as &#039; while toHtmlEscaped() leaves them alone.
        for (const QString& name : names)
            QVERIFY2(page.contains(name.toHtmlEscaped().replace("&#39;", "'")), qPrintable(name + "\n" + page));
    }

    // A new product in two languages and two categories, a new price, a removed product.
    void offlineChangesReachServer()
    {
        const LocalSqlDatabase* local = db();
        const NetSqlDatabase* model = local->base_modele();
        // The model hands out its tables under a base type, and the cast gives null when the name
        // is not that of a NetSqlTable; the records below need the real table.
        auto table = [&](const QString& name) { return dynamic_cast<const NetSqlTable*>(model->getTable(name)); };

        NetSqlRecord product(table("product"), local);
        setColumn(product, "vc_32_reference", "NEW-1");
        setColumn(product, "dbl_price", 42.5);
        setColumn(product, "bool_product_offline", 0);
        // Saved before its texts and links, which store product.sqlId(): the row has no local id
        // to point at until it is written. The save also adds the line in system_change_log that
        // makes the row part of the next send.
        QVERIFY(product.saveAndMarkAsUpdated());
        const QList<long long> langs = ids(local, "SELECT sqlid_reserved_id FROM system_lang");
        // The count of texts read back from the shop below is compared with the literal 2, so the
        // project must have exactly two languages.
        QCOMPARE(langs.size(), 2);
        // The language's id is put in the name to tell the two texts apart. The storefront check
        // at the end looks for the part they share, so it holds whichever language the page shows.
        for (long long lang : langs)
            QVERIFY(!saveNewText(product.sqlId(), lang, QStringLiteral("Zz new scarf %1").arg(lang)).isEmpty());
        // LIMIT 2 gives two links when the demo has at least two categories; the shop's count of
        // links is compared with 2 further down.
        const QList<long long> categories = ids(local, "SELECT sqlid_reserved_id FROM category LIMIT 2");
        for (long long category : categories)
            QVERIFY(!saveNewLink(product.sqlId(), category).isEmpty());
        // The products of the demo in a fixed order: number 0 is changed, 1 is removed and 2 gets
        // the bad text, so the three changes never meet on one row. A product whose reference is
        // null is left out as well, since a comparison with null is not true in SQL.
        const QList<long long> demo = ids(local, "SELECT sqlid_reserved_id FROM product WHERE vc_32_reference <> 'NEW-1' "
                                                 "ORDER BY sqlid_reserved_id");
        NetSqlRecord repriced(table("product"), local);
        QVERIFY(repriced.load(demo.at(0)));
        setColumn(repriced, "dbl_price", 99.25);
        // Text that JSON escapes, arriving unchanged: quote, backslash, tab, line feed, a control
        // character, accented and astral characters.
        const QString reference = QStringLiteral("A\"b\\c\td\ne\x01 f \u00e9 \U0001F9E3");
        // The space after \x01 in the literal above matters: a hex escape takes every hex digit
        // that follows, so \x01f would be read as a single character. The last character lies
        // outside the basic plane, hence two units in the QString and four bytes in UTF-8.
        setColumn(repriced, "vc_32_reference", reference);
        // Each value in its own column, nulls too (a row goes as a list of values).
        setColumn(repriced, "txt_demat_txt_code", reference + QStringLiteral(" \x1f\r\u00e0"));
        // An invalid QVariant stores a null. These nulls travel in the same row as texts and a
        // price, so a value left out instead of sent as null would shift its neighbours into the
        // wrong columns.
        setColumn(repriced, "vc_64_import_extern_id", QVariant());
        setColumn(repriced, "sqlid_fk_category_id", QVariant());
        QVERIFY(repriced.saveAndMarkAsUpdated());
        // Text the project's file holds that is not UTF-8 goes as the project reads it, each bad
        // byte as U+FFFD: JSON of the raw bytes would refuse the batch.
        NetSqlRecord badText(table("product"), local);
        QVERIFY(badText.load(demo.at(2)));
        // Saving a harmless value first puts the product in the change log. The raw UPDATE has to
        // come after this save, which would otherwise write x over the bad bytes.
        setColumn(badText, "vc_32_reference", "x");
        QVERIFY(badText.saveAndMarkAsUpdated());
        QSqlQuery raw(local->database());
        // X'41FF42' is A, a byte that never occurs in UTF-8, and B. CAST AS TEXT makes SQLite
        // store the bytes as text without checking them, which a QString bound to the query could
        // not achieve.
        QVERIFY(raw.exec("UPDATE product SET vc_32_reference = CAST(X'41FF42' AS TEXT) WHERE sqlid_reserved_id = "
                         + QString::number(badText.sqlId())));
        NetSqlRecord removed(table("product"), local);
        QVERIFY(removed.load(demo.at(1)));
        // The unid is read while the row exists: once it is removed nothing local gives it, and it
        // is the only way to look for the product on the shop.
        const QString removedUnid = removed.unid();
        QVERIFY(TrashLogManager(local).removeRecordAndMarkAsTrashed(table("product"), removed.sqlId()));

        // One exchange carries the new product, the two changed ones and the removal together, so
        // the checks below also show that these don't disturb each other.
        QVERIFY(synchronise(local));
        const QString unid = product.unid();
        // Values come back as text. The cast to DOUBLE keeps the padding zeros of a fixed-scale
        // column out of it, so that the price reads 42.5 and not, say, 42.50.
        QCOMPARE(serverRows("SELECT CAST(dbl_price AS DOUBLE) FROM shop_product WHERE vc_64_reserved_unid = '" + unid + "'"), QStringList{"42.5"});
        QCOMPARE(serverRows("SELECT COUNT(*) FROM shop_product_loc l JOIN shop_product p ON p.sqlid_reserved_id = "
                            "l.sqlid_fk_product_id WHERE p.vc_64_reserved_unid = '" + unid + "'"), QStringList{"2"});
        QCOMPARE(serverRows("SELECT COUNT(*) FROM shop_rel_product_category r JOIN shop_product p ON p.sqlid_reserved_id = "
                            "r.sqlid_fk_product_id WHERE p.vc_64_reserved_unid = '" + unid + "'"), QStringList{"2"});
        QCOMPARE(serverRows("SELECT CAST(dbl_price AS DOUBLE) FROM shop_product WHERE vc_64_reserved_unid = '" + repriced.unid() + "'"),
                 QStringList{"99.25"});
        // Compared in hexadecimal because the reference holds a tab and a line feed, which would
        // be mistaken for the separators of columns and rows in the text read back. It also shows
        // the exact bytes, before any conversion.
        QCOMPARE(serverRows("SELECT HEX(vc_32_reference) FROM shop_product WHERE vc_64_reserved_unid = '" + repriced.unid() + "'"),
                 QStringList{QString::fromLatin1(reference.toUtf8().toHex().toUpper())});
        // CONCAT gives null as soon as one argument is null, so the two null columns are tested
        // with IS NULL, which gives 1. The expected line is thus the hexadecimal text followed by
        // 1 1.
        QCOMPARE(serverRows("SELECT CONCAT(HEX(txt_demat_txt_code), ' ', vc_64_import_extern_id IS NULL, ' ', sqlid_fk_category_id IS NULL) "
                            "FROM shop_product WHERE vc_64_reserved_unid = '" + repriced.unid() + "'"),
                 QStringList{QString::fromLatin1((reference + QStringLiteral(" \x1f\r\u00e0")).toUtf8().toHex().toUpper()) + " 1 1"});
        // EFBFBD is U+FFFD in UTF-8: the bad byte was replaced on its own, and its neighbours 41
        // and 42 came through.
        QCOMPARE(serverRows("SELECT HEX(vc_32_reference) FROM shop_product WHERE vc_64_reserved_unid = '" + badText.unid() + "'"),
                 QStringList{"41EFBFBD42"});
        QCOMPARE(serverRows("SELECT COUNT(*) FROM shop_product WHERE vc_64_reserved_unid = '" + removedUnid + "'"), QStringList{"0"});
        // Comparing the whole set catches a text of the removed product left on one side only, as
        // well as a text of the new product that did not arrive.
        QCOMPARE(serverRows("SELECT vc_64_reserved_unid FROM shop_product_loc"), localRows(local, "SELECT vc_64_reserved_unid FROM product_loc"));
        QVERIFY(storefront().contains("Zz new scarf"));
    }

    // Orders and customers the shop wrote arrive with their rows and addresses, keys resolved
    // to local ids, a cart row before its order waiting for it; the password hash stays there.
    void serverRowsArrive()
    {
        const LocalSqlDatabase* local = db();
        // The product's unid is the one key that both sides share, so the cart row written on the
        // shop finds its product by it. In the statements below the versions rise in the order
        // customer, its address, cart row, order, order address: the order is first inserted with
        // version 0, to give the cart row an id to point at, and gets its real version afterwards.
        const QString productUnid = localValue(local, "SELECT vc_64_reserved_unid FROM product WHERE vc_32_reference = 'NEW-1'").toString();
        // The cart row gets its version before its order: it comes first and waits.
        QVERIFY(serverRun({
            "INSERT INTO shop_customer_account (vc_64_reserved_unid, int_reserved_version_server, vc_64_pwd, vc_128_email, "
            "vc_32_fullname) VALUES ('cust-1', " + nextVersion() + ", '$2y$10$secret-hash', 'ann@example.com', 'Ann')",
            "INSERT INTO shop_customer_address (vc_64_reserved_unid, int_reserved_version_server, vc_64_city, "
            "sqlid_fk_customer_account_id) SELECT 'caddr-1', " + nextVersion() + ", 'Lyon', sqlid_reserved_id "
            "FROM shop_customer_account WHERE vc_64_reserved_unid = 'cust-1'",
            "INSERT INTO shop_shop_order (vc_64_reserved_unid, int_reserved_version_server, int_statut, dbl_total_paid, "
            "vc_128_email) VALUES ('order-1', 0, 1, 85, 'ann@example.com')",
            "INSERT INTO shop_shop_order_cart_row (vc_64_reserved_unid, int_reserved_version_server, int_quantity, dbl_price, "
            "sqlid_fk_shop_order_id, sqlid_fk_product_id) SELECT 'row-1', " + nextVersion() + ", 2, 42.5, o.sqlid_reserved_id, "
            "p.sqlid_reserved_id FROM shop_shop_order o, shop_product p WHERE o.vc_64_reserved_unid = 'order-1' "
            "AND p.vc_64_reserved_unid = '" + productUnid + "'",
            "UPDATE shop_shop_order SET int_reserved_version_server = " + nextVersion() + ", sqlid_fk_customer_account_id = "
            "(SELECT sqlid_reserved_id FROM shop_customer_account WHERE vc_64_reserved_unid = 'cust-1') "
            "WHERE vc_64_reserved_unid = 'order-1'",
            "INSERT INTO shop_order_address (vc_64_reserved_unid, int_reserved_version_server, vc_64_city, "
            "sqlid_fk_shop_order_id) SELECT 'oaddr-1', " + nextVersion() + ", 'Paris', sqlid_reserved_id "
            "FROM shop_shop_order WHERE vc_64_reserved_unid = 'order-1'"}));

        SyncOptions options;
        // With one row at a time the cart row arrives in a batch of its own, before the batch with
        // its order. Together in one batch, the two could be sorted out there and then, and the
        // wait from one batch to the next would go untested.
        options.receiveBatchRows = 1;
        SqlSynchronizer synchronizer(local, SqlSynchronizer::CONTEXT_WORKER_THREAD, mSettings, options, QString());
        SynchroDataInfos infos;
        QVERIFY2(synchronizer.receiveDatas(&infos), qPrintable(infos.string_error()));
        // Customer, customer address, cart row, order and order address. The order counts once
        // although two statements wrote it, since what is received is its last state and not each
        // write.
        QCOMPARE(synchronizer.receivedRows(), 5);
        // The 1 in the middle of the expected line is the result of IS NULL on the password
        // column: the shop's row has a hash, the local one has none.
        QCOMPARE(localRows(local, "SELECT c.vc_128_email, c.vc_64_pwd IS NULL, a.vc_64_city FROM customer_account c "
                                  "JOIN customer_address a ON a.sqlid_fk_customer_account_id = c.sqlid_reserved_id"),
                 QStringList{"ann@example.com\t1\tLyon"});
        // These are inner joins, so a single key left unresolved would drop the line altogether.
        // The one full line shows that the order's customer, the cart row's order and product, and
        // the address's order all point at local rows.
        QCOMPARE(localRows(local, "SELECT o.int_statut, c.vc_32_fullname, r.int_quantity, p.vc_32_reference, a.vc_64_city "
                                  "FROM shop_order o JOIN customer_account c ON c.sqlid_reserved_id = o.sqlid_fk_customer_account_id "
                                  "JOIN shop_order_cart_row r ON r.sqlid_fk_shop_order_id = o.sqlid_reserved_id "
                                  "JOIN product p ON p.sqlid_reserved_id = r.sqlid_fk_product_id "
                                  "JOIN order_address a ON a.sqlid_fk_shop_order_id = o.sqlid_reserved_id"),
                 QStringList{"1\tAnn\t2\tNEW-1\tParis"});
        // Received rows are not sent back.
        QCOMPARE(localValue(local, "SELECT COUNT(*) FROM system_change_log").toInt(), 0);
        // The version the project stores as received has reached the shop's counter, so the next
        // receive starts after these rows instead of reading them again.
        QCOMPARE(SqlSynchronizer::receivedVersion(local), serverRows("SELECT value FROM nxdb_state WHERE name = 'sync_version'").value(0).toLongLong());
    }

    // A row changed on both sides since the last exchange: the table's owner wins.
    void conflictResolvedByOwnership()
    {
        const LocalSqlDatabase* local = db();
        const NetSqlDatabase* model = local->base_modele();
        NetSqlRecord product(dynamic_cast<const NetSqlTable*>(model->getTable("product")), local);
        QVERIFY(product.load(localValue(local, "SELECT sqlid_reserved_id FROM product WHERE vc_32_reference = 'NEW-1'").toLongLong()));
        // The desktop asks for 50 while the shop will be set to 60. The order below gets 7 here
        // and 3 on the shop, so each result tells which side it came from.
        setColumn(product, "dbl_price", 50.0);
        QVERIFY(product.saveAndMarkAsUpdated());
        NetSqlRecord order(dynamic_cast<const NetSqlTable*>(model->getTable("shop_order")), local);
        QVERIFY(order.load(localValue(local, "SELECT sqlid_reserved_id FROM shop_order WHERE vc_64_reserved_unid = 'order-1'").toLongLong()));
        setColumn(order, "int_statut", 7);
        QVERIFY(order.saveAndMarkAsUpdated());
        // Each statement also takes a new version: that is what marks the shop's copy as changed
        // since the last exchange. With the value alone there would be no conflict to see.
        QVERIFY(serverRun({"UPDATE shop_product SET dbl_price = 60, int_reserved_version_server = " + nextVersion()
                               + " WHERE vc_64_reserved_unid = '" + product.unid() + "'",
                           "UPDATE shop_shop_order SET int_statut = 3, int_reserved_version_server = " + nextVersion()
                               + " WHERE vc_64_reserved_unid = 'order-1'"}));

        QVERIFY(synchronise(local));
        // The catalogue is the desktop's: its price; orders are the shop's: its status.
        QCOMPARE(serverRows("SELECT CAST(dbl_price AS DOUBLE) FROM shop_product WHERE vc_64_reserved_unid = '" + product.unid() + "'"), QStringList{"50"});
        // The received 60 must not replace the local 50, although the receive brings that row
        // while the local change is pending.
        QCOMPARE(localValue(local, "SELECT dbl_price FROM product WHERE vc_64_reserved_unid = ?", {product.unid()}).toDouble(), 50.0);
        QCOMPARE(serverRows("SELECT int_statut FROM shop_shop_order WHERE vc_64_reserved_unid = 'order-1'"), QStringList{"3"});
        QCOMPARE(localValue(local, "SELECT int_statut FROM shop_order WHERE vc_64_reserved_unid = 'order-1'").toInt(), 3);
        // The order's local change lost, and its line must go as well: left in the log, it would
        // be sent again at each exchange.
        QCOMPARE(localValue(local, "SELECT COUNT(*) FROM system_change_log").toInt(), 0);

        // The server also refuses an order row the desktop sends over a newer server copy.
        QVERIFY(order.load(order.sqlId()));
        // The record was loaded again just above because it still held the 7 it had saved, while
        // the exchange wrote 3 to the row. The desktop now wants 8 and the shop will have 4.
        setColumn(order, "int_statut", 8);
        QVERIFY(order.saveAndMarkAsUpdated());
        QVERIFY(serverRun({"UPDATE shop_shop_order SET int_statut = 4, int_reserved_version_server = " + nextVersion()
                           + " WHERE vc_64_reserved_unid = 'order-1'"}));
        // A send with no receive before it: the project can't have learnt of the 4, so keeping it
        // depends on the shop comparing versions, not on the project dropping its own change.
        SqlSynchronizer sendOnly(local, SqlSynchronizer::CONTEXT_WORKER_THREAD, mSettings, SyncOptions(), QString());
        SynchroDataInfos infos;
        // The send succeeds even though the order was not applied: losing to the owner is a normal
        // answer and not an error.
        QVERIFY2(sendOnly.sendDatas(&infos), qPrintable(infos.string_error()));
        QCOMPARE(serverRows("SELECT int_statut FROM shop_shop_order WHERE vc_64_reserved_unid = 'order-1'"), QStringList{"4"});
        // A full exchange then brings the winning 4 to the project, which had 8 until now.
        QVERIFY(synchronise(local));
        QCOMPARE(localValue(local, "SELECT int_statut FROM shop_order WHERE vc_64_reserved_unid = 'order-1'").toInt(), 4);
    }

    // The same batch sent twice (its answer lost, the call repeated) is applied once.
    void batchSentTwiceAppliedOnce()
    {
        // The long form of a row: t is the table, u the unid, op 1 a write (2 is a removal), v the
        // columns and r the parents. A null base marks a row that the sender doesn't know to be on
        // the shop.
        const QJsonObject row{{"t", "product"}, {"u", "twice-1"}, {"op", 1}, {"v", QJsonObject{{"dbl_price", 3}}},
                              {"r", QJsonObject()}, {"base", QJsonValue::Null}, {"so", false}};
        // Built once and posted twice, so that the batch id and the content are the same to the
        // byte, as when a call is repeated after its answer was lost.
        const QByteArray batch = QJsonDocument(QJsonObject{{"batch", "batch-sent-twice-0001"}, {"rows", QJsonArray{row}}})
                                     .toJson(QJsonDocument::Compact);
        WebServiceRequest first(mSettings);
        QVERIFY2(first.exec(SqlSynchronizer::API_CLASS, "send", batch, true), qPrintable(first.errorMessage()));
        // Read between the two requests: a second application would take a new version and move
        // the counter away from this value.
        const QString version = serverRows("SELECT value FROM nxdb_state WHERE name = 'sync_version'").value(0);
        // A request of its own, so that the first one's response is still there to be compared
        // with.
        WebServiceRequest again(mSettings);
        QVERIFY2(again.exec(SqlSynchronizer::API_CLASS, "send", batch, true), qPrintable(again.errorMessage()));
        // The repeated call has to get the full first answer, ids and versions included: the
        // sender needs them as much as it did the first time.
        QCOMPARE(again.response(), first.response());
        QCOMPARE(serverRows("SELECT value FROM nxdb_state WHERE name = 'sync_version'").value(0), version);
        // The count alone would not be enough, since writing the same unid again could be an
        // update; the unchanged counter above is what shows that nothing was written.
        QCOMPARE(serverRows("SELECT COUNT(*) FROM shop_product WHERE vc_64_reserved_unid = 'twice-1'"), QStringList{"1"});
        // Bring the project level with the shop again.
        QVERIFY(synchronise(db()));
    }

    // A send's own rows, in several batches, are not received back when nobody wrote on the shop
    // since the project's last receive; when another writer came first, its row and the own
    // rows come, and the project ends level with the shop either way.
    void ownRowsNotReceivedBack_data()
    {
        // The column decides whether a customer is written on the shop between the project's last
        // receive and its send.
        QTest::addColumn<bool>("otherWriterFirst");
        QTest::newRow("alone") << false;
        QTest::newRow("another writer first") << true;
    }
    void ownRowsNotReceivedBack()
    {
        QFETCH(bool, otherWriterFirst);
        const LocalSqlDatabase* local = db();
        // Start level with the shop. Anything still to be received would act as another writer and
        // spoil the first data row.
        QVERIFY(synchronise(local));
        // The tag goes into the references, the names and the customer's unid, so that the rows of
        // the two runs can be told apart in the same shop.
        const QString tag = otherWriterFirst ? "other" : "alone";
        // The insert takes a version before the send does, so the shop's counter is already ahead
        // of what the project has received when its first batch arrives.
        if (otherWriterFirst)
            QVERIFY(serverRun({"INSERT INTO shop_customer_account (vc_64_reserved_unid, int_reserved_version_server, vc_128_email) "
                               "VALUES ('cust-" + tag + "', " + nextVersion() + ", 'own-rows@example.com')"}));
        const QList<long long> langs = ids(local, "SELECT sqlid_reserved_id FROM system_lang");
        const int products = 20; // with their two texts: several batches of smallBatches()
        for (int i = 0; i < products; ++i) {
            NetSqlRecord product(dynamic_cast<const NetSqlTable*>(local->base_modele()->getTable("product")), local);
            setColumn(product, "vc_32_reference", QString("OWN-%1-%2").arg(tag).arg(i));
            QVERIFY(product.saveAndMarkAsUpdated());
            for (long long lang : langs)
                QVERIFY(!saveNewText(product.sqlId(), lang, QString("Own %1 %2").arg(tag).arg(i)).isEmpty());
        }
        // With the two languages this is 20 * (1 + 2) = 60 rows, more than two batches of 25.
        const int sent = products * (1 + langs.size());

        SqlSynchronizer sender(local, SqlSynchronizer::CONTEXT_WORKER_THREAD, mSettings, smallBatches(), QString());
        SynchroDataInfos infos;
        QVERIFY2(sender.sendDatas(&infos), qPrintable(infos.string_error()));
        QCOMPARE(sender.sentRows(), sent);
        // Starts at -1, which neither run expects, so a call that leaves it untouched can't pass
        // as nothing to receive.
        long long toReceive = -1;
        QVERIFY2(sender.countDatasToReceive(toReceive, &infos), qPrintable(infos.string_error()));
        // Alone, nothing is waiting. After another writer it is 61: the customer and the project's
        // own 60 rows, whose versions all lie above the last one received.
        QCOMPARE(toReceive, otherWriterFirst ? sent + 1 : 0);
        const long long counter = serverRows("SELECT value FROM nxdb_state WHERE name = 'sync_version'").value(0).toLongLong();
        // Alone, the send itself moved the project's received version up to the counter. After
        // another writer it must stay behind, because moving it would skip the customer's row for
        // good.
        QCOMPARE(SqlSynchronizer::receivedVersion(local) == counter, !otherWriterFirst);

        SqlSynchronizer receiver(local, SqlSynchronizer::CONTEXT_WORKER_THREAD, mSettings, smallBatches(), QString());
        QVERIFY2(receiver.receiveDatas(&infos), qPrintable(infos.string_error()));
        // Of the 61 rows that come in the second run, the customer is the one counted as received;
        // the other 60 are already here in the same version.
        QCOMPARE(receiver.receivedRows(), otherWriterFirst ? 1 : 0);
        QCOMPARE(SqlSynchronizer::receivedVersion(local), counter);
        // Versions are compared along with unids, since the project has to store the version that
        // each answer gave its own rows. The same query serves both sides, with the shop_ prefix
        // put in for the server.
        for (const QString& table : {"product", "product_loc", "customer_account"}) {
            const QString sql = "SELECT vc_64_reserved_unid, int_reserved_version_server FROM %1";
            QCOMPARE(localRows(local, sql.arg(table)), serverRows(sql.arg("shop_" + table)));
        }
        QCOMPARE(localValue(local, "SELECT COUNT(*) FROM system_change_log").toInt(), 0);
    }

    // Rows sent again as new after the answer to their batch was lost (another batch, no base):
    // the shop updates the rows it has rather than write them twice, and writes the new ones
    // around them, each answered with its own id.
    void newRowsAlreadyOnTheShopUpdated()
    {
        // Posts a batch in the compact form: the tables and their columns are described once, and
        // each row is a list of the table's index, the unid, the operation, the base and then the
        // values in the order of the columns. It returns an empty string on success, otherwise the
        // error with Apache's log, and puts the answered rows in its last parameter.
        const auto sendCompact = [this](const QString& batch, const QJsonArray& rows, QJsonArray& answer) {
            const QJsonArray tables{QJsonObject{{"t", "product"}, {"c", QJsonArray{"dbl_price"}}, {"r", QJsonArray()}, {"so", false}}};
            WebServiceRequest request(mSettings);
            const bool sent = request.exec(SqlSynchronizer::API_CLASS, "send",
                                           QJsonDocument(QJsonObject{{"batch", batch}, {"tables", tables}, {"rows", rows}})
                                               .toJson(QJsonDocument::Compact),
                                           true);
            answer = request.response().value("rows").toArray();
            return sent ? QString() : request.errorMessage() + mServers.apacheLog();
        };
        QJsonArray answer;
        // Stands for the batch whose answer was lost: lost-2 and lost-4 are on the shop at price
        // 1, and the next batch sends them as new once more.
        QString error = sendCompact("batch-lost-0001", {QJsonArray{0, "lost-2", 1, QJsonValue::Null, 1},
                                                        QJsonArray{0, "lost-4", 1, QJsonValue::Null, 1}}, answer);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QJsonArray rows;
        // Five rows priced 11 to 15, where the second and the fourth exist already. New and known
        // rows alternate, so an id or a version given to the wrong neighbour would show.
        for (int i = 1; i <= 5; ++i)
            rows.append(QJsonArray{0, QString("lost-%1").arg(i), 1, QJsonValue::Null, 10 + i});
        error = sendCompact("batch-lost-0002", rows, answer);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // lost-2=12 and lost-4=14 show that the later prices replaced the 1 of the first batch,
        // and one line for each unid shows that none was written twice.
        QCOMPARE(serverRows("SELECT CONCAT(vc_64_reserved_unid, '=', CAST(dbl_price AS DOUBLE)) FROM shop_product "
                            "WHERE vc_64_reserved_unid LIKE 'lost-%' ORDER BY vc_64_reserved_unid"),
                 (QStringList{"lost-1=11", "lost-2=12", "lost-3=13", "lost-4=14", "lost-5=15"}));
        // Each row's [id, version, applied], in the order sent.
        QCOMPARE(answer.size(), 5);
        // Row i of the answer belongs to lost-(i + 1), so this compares positions as well as
        // values. A true flag is printed by arg() as 1, which is why the query ends its text with
        // a fixed 1.
        for (int i = 0; i < answer.size(); ++i) {
            const QJsonArray row = answer.at(i).toArray();
            QCOMPARE(QString("%1 %2 %3").arg(row.at(0).toVariant().toLongLong()).arg(row.at(1).toVariant().toLongLong()).arg(row.at(2).toBool()),
                     serverRows(QString("SELECT CONCAT(sqlid_reserved_id, ' ', int_reserved_version_server, ' 1') FROM shop_product "
                                        "WHERE vc_64_reserved_unid = 'lost-%1'").arg(i + 1)).value(0));
        }
        QVERIFY(synchronise(db()));
    }

    // One batch holding a text before its product and the same product twice: applied whole,
    // parents first, the answer giving each row the shop's id and version; versions follow the
    // batch's order, whatever order the rows were applied in.
    void batchOrderAndRepeatsApplied()
    {
        // Raw requests name a parent by its table and unid, never by a local id, so the language's
        // unid is taken from the shop.
        const QString lang = serverRows("SELECT vc_64_reserved_unid FROM shop_system_lang").value(0);
        // The text names edge-p, which comes after it, and edge-p comes twice, at price 1 and then
        // 2. The shop therefore has to bring the parents forward while keeping the two writes of
        // one product in their order.
        const QJsonArray rows{
            QJsonObject{{"t", "product_loc"}, {"u", "edge-loc"}, {"op", 1}, {"v", QJsonObject{{"vc_128_loc_name", "Edge"}}},
                        {"r", QJsonObject{{"sqlid_fk_product_id", QJsonArray{"product", "edge-p"}},
                                          {"sqlid_fk_system_lang_id", QJsonArray{"system_lang", lang}}}}},
            QJsonObject{{"t", "product"}, {"u", "edge-p"}, {"op", 1}, {"v", QJsonObject{{"dbl_price", 1}}}},
            QJsonObject{{"t", "product"}, {"u", "edge-p"}, {"op", 1}, {"v", QJsonObject{{"dbl_price", 2}}}},
            QJsonObject{{"t", "product"}, {"u", "edge-q"}, {"op", 1}, {"v", QJsonObject{{"dbl_price", 3}}}}};
        WebServiceRequest request(mSettings);
        QVERIFY2(request.exec(SqlSynchronizer::API_CLASS, "send",
                              QJsonDocument(QJsonObject{{"batch", "batch-order-0001"}, {"rows", rows}}).toJson(QJsonDocument::Compact),
                              true),
                 qPrintable(request.errorMessage() + mServers.apacheLog()));
        // The last write of the repeated product wins: 2 and not 1.
        QCOMPARE(serverRows("SELECT CAST(dbl_price AS DOUBLE) FROM shop_product WHERE vc_64_reserved_unid = 'edge-p'"), QStringList{"2"});
        QCOMPARE(serverRows("SELECT p.vc_64_reserved_unid FROM shop_product_loc l JOIN shop_product p ON "
                            "p.sqlid_reserved_id = l.sqlid_fk_product_id WHERE l.vc_64_reserved_unid = 'edge-loc'"),
                 QStringList{"edge-p"});
        const QJsonArray answer = request.response().value("rows").toArray();
        QStringList applied;
        QList<long long> versions;
        // Each answered id is looked up in the table the answer names, so the text and the
        // products are checked against their own numbering.
        for (const QJsonValue& value : answer) {
            const QJsonObject row = value.toObject();
            const QString unid = row.value("u").toString();
            applied << unid;
            versions << row.value("version").toVariant().toLongLong();
            QVERIFY(row.value("applied").toBool());
            QCOMPARE(QString::number(row.value("id").toVariant().toLongLong()),
                     serverRows("SELECT sqlid_reserved_id FROM shop_" + row.value("t").toString()
                                + " WHERE vc_64_reserved_unid = '" + unid + "'").value(0));
        }
        // The answer follows the order of application, with the products first and the text last.
        // A reader must match its rows by unid, not by their place in the batch.
        QCOMPARE(applied, (QStringList{"edge-p", "edge-p", "edge-q", "edge-loc"}));
        // The text is last in the answer but was first in the batch, so it has the lowest version
        // of the four.
        const long long first = versions.at(3);
        // By place in the batch the text has first, the two writes of edge-p first + 1 and first +
        // 2, and edge-q first + 3. The answer lists the same numbers in its own order.
        QCOMPARE(versions, (QList<long long>{first + 1, first + 2, first + 3, first}));
        // The shop's row of edge-p keeps the version of its second write, first + 2, so first + 1
        // is no longer on any row.
        QCOMPARE(serverRows("SELECT CONCAT(vc_64_reserved_unid, ' ', int_reserved_version_server) FROM shop_product WHERE "
                            "vc_64_reserved_unid IN ('edge-p', 'edge-q') UNION ALL SELECT CONCAT(vc_64_reserved_unid, ' ', "
                            "int_reserved_version_server) FROM shop_product_loc WHERE vc_64_reserved_unid = 'edge-loc'"),
                 (QStringList{QString("edge-loc %1").arg(first), QString("edge-p %1").arg(first + 2),
                              QString("edge-q %1").arg(first + 3)}));
        // Four rows took four versions, the repeated product included, and the counter stops
        // exactly at the last of them.
        QCOMPARE(serverRows("SELECT value FROM nxdb_state WHERE name = 'sync_version'"), QStringList{QString::number(first + 3)});
        // The project receives the text before its product, and links them.
        QVERIFY(synchronise(db()));
        // Versions decide the order of a receive, so the project gets edge-loc before edge-p and
        // has to fill in the link when the product arrives.
        QCOMPARE(localValue(db(), "SELECT p.vc_64_reserved_unid FROM product_loc l JOIN product p ON p.sqlid_reserved_id = "
                                  "l.sqlid_fk_product_id WHERE l.vc_64_reserved_unid = 'edge-loc'").toString(),
                 QString("edge-p"));
    }

    // A batch of new rows longer than one INSERT (products, then a text of each, among them a
    // product already on the shop): every answered id is the shop's id of that row, and each
    // text is linked to its own product.
    void largeBatchAnswersTheShopsIds()
    {
        const QString lang = serverRows("SELECT vc_64_reserved_unid FROM shop_system_lang").value(0);
        // The same count is used for the products and for the texts; with the one known product
        // between them the batch has 2 * 1203 + 1 = 2407 rows.
        const int count = 1203;
        QJsonArray rows;
        for (int i = 0; i < count; ++i)
            rows.append(QJsonObject{{"t", "product"}, {"u", QString("large-p%1").arg(i)}, {"op", 1},
                                    {"v", QJsonObject{{"dbl_price", i}}}});
        // edge-q is on the shop since the case before. Being updated among inserts, it is a row
        // whose id doesn't follow on from those of its neighbours, so ids can't be answered by
        // counting up from the first one.
        rows.append(QJsonObject{{"t", "product"}, {"u", "edge-q"}, {"op", 1}, {"v", QJsonObject{{"dbl_price", 4}}}});
        // Text i names product i, and the two unids share the number, which lets the last query of
        // this case check each link from the names alone.
        for (int i = 0; i < count; ++i)
            rows.append(QJsonObject{{"t", "product_loc"}, {"u", QString("large-l%1").arg(i)}, {"op", 1},
                                    {"v", QJsonObject{{"vc_128_loc_name", QString("Large %1").arg(i)}}},
                                    {"r", QJsonObject{{"sqlid_fk_product_id", QJsonArray{"product", QString("large-p%1").arg(i)}},
                                                      {"sqlid_fk_system_lang_id", QJsonArray{"system_lang", lang}}}}});
        WebServiceRequest request(mSettings);
        QVERIFY2(request.exec(SqlSynchronizer::API_CLASS, "send",
                              QJsonDocument(QJsonObject{{"batch", "batch-large-0001"}, {"rows", rows}}).toJson(QJsonDocument::Compact),
                              true),
                 qPrintable(request.errorMessage() + mServers.apacheLog()));
        // From unid to the shop's id, for both tables in one map: the unids begin with large-p or
        // large-l, so they can't collide.
        QHash<QString, QString> serverIds;
        const QStringList lines = serverRows("SELECT CONCAT(vc_64_reserved_unid, '=', sqlid_reserved_id) FROM shop_product WHERE "
                                             "vc_64_reserved_unid LIKE 'large-%' OR vc_64_reserved_unid = 'edge-q' UNION ALL "
                                             "SELECT CONCAT(vc_64_reserved_unid, '=', sqlid_reserved_id) FROM shop_product_loc "
                                             "WHERE vc_64_reserved_unid LIKE 'large-%'");
        // Cut at the equals sign, which none of these unids contains.
        for (const QString& line : lines)
            serverIds.insert(line.section('=', 0, 0), line.section('=', 1));
        const QJsonArray answer = request.response().value("rows").toArray();
        QCOMPARE(answer.size(), 2 * count + 1);
        // An answered unid that the shop doesn't hold finds an empty string in the map, so it
        // fails the comparison as well.
        for (const QJsonValue& value : answer) {
            const QJsonObject row = value.toObject();
            QVERIFY(row.value("applied").toBool());
            QCOMPARE(QString::number(row.value("id").toVariant().toLongLong()), serverIds.value(row.value("u").toString()));
        }
        // large-l is seven characters long, so SUBSTRING from position 8 leaves the number:
        // large-l12 gives 12, and its text must be linked to large-p12. The count has to reach
        // 1203, so one wrong link is enough to fail.
        QCOMPARE(serverRows("SELECT COUNT(*) FROM shop_product_loc l JOIN shop_product p ON p.sqlid_reserved_id = "
                            "l.sqlid_fk_product_id WHERE l.vc_64_reserved_unid LIKE 'large-l%' AND "
                            "p.vc_64_reserved_unid = CONCAT('large-p', SUBSTRING(l.vc_64_reserved_unid, 8))"),
                 QStringList{QString::number(count)});
        // The next cases count the project's products: these never reach it.
        QVERIFY(serverRun({"DELETE FROM shop_product_loc WHERE vc_64_reserved_unid LIKE 'large-%'",
                           "DELETE FROM shop_product WHERE vc_64_reserved_unid LIKE 'large-%'"}));
        // The texts were deleted before their products, and directly in the tables, so none of
        // these rows was ever in the project. This exchange still moves the project past their
        // versions and brings it the new price of edge-q.
        QVERIFY(synchronise(db()));
    }

    // A batch posted behind another waits for it: applied after it (a text whose product that
    // one brings), or, when that one never comes or is refused, answered that it comes later and
    // not applied, to be sent again.
    void batchPostedBehindAnother()
    {
        const QString lang = serverRows("SELECT vc_64_reserved_unid FROM shop_system_lang").value(0);
        // The key after is added only when there is a batch to wait for, so a first batch doesn't
        // carry an empty one.
        const auto parameters = [](const QString& batch, const QString& after, const QJsonArray& rows) {
            QJsonObject object{{"batch", batch}, {"rows", rows}};
            if (!after.isEmpty())
                object.insert("after", after);
            return QJsonDocument(object).toJson(QJsonDocument::Compact);
        };
        const auto product = [](const QString& unid, double price) {
            return QJsonObject{{"t", "product"}, {"u", unid}, {"op", 1}, {"v", QJsonObject{{"dbl_price", price}}}};
        };
        // Uses the unid as the name too. The product is named by its unid, so it can be one that
        // only the batch before brings.
        const auto text = [&lang](const QString& unid, const QString& productUnid) {
            return QJsonObject{{"t", "product_loc"}, {"u", unid}, {"op", 1}, {"v", QJsonObject{{"vc_128_loc_name", unid}}},
                               {"r", QJsonObject{{"sqlid_fk_product_id", QJsonArray{"product", productUnid}},
                                                 {"sqlid_fk_system_lang_id", QJsonArray{"system_lang", lang}}}}};
        };
        const QString counter = "SELECT value FROM nxdb_state WHERE name = 'sync_version'";

        // Behind a batch that never came, and behind one the shop refused.
        for (const QString& before : {QString("behind-never-0001"), QString("behind-refused-01")}) {
            // The second turn has its earlier batch refused for real: a text whose product is
            // nowhere can't be written. The first turn posts nothing, so the id it waits for is
            // unknown to the shop.
            if (before.contains("refused")) {
                WebServiceRequest refused(mSettings);
                QVERIFY(!refused.exec(SqlSynchronizer::API_CLASS, "send",
                                      parameters(before, QString(), {text("behind-orphan", "no-such-product")}), false));
            }
            // Read after the refused request, so that the comparison below covers the waiting
            // batch alone.
            const QString version = serverRows(counter).value(0);
            WebServiceRequest request(mSettings);
            QVERIFY2(request.exec(SqlSynchronizer::API_CLASS, "send",
                                  parameters("behind-late-0001", before, {product("behind-late", 5)}), true),
                     qPrintable(request.errorMessage() + mServers.apacheLog()));
            // The request itself succeeds and the answer holds this one key, so a sender has to
            // look for it before it reads any rows. The same batch id is used in both turns and
            // once more below: had the shop kept this answer for the id, the last posting would
            // get it again.
            QCOMPARE(request.response(), (QJsonObject{{"later", true}}));
            QCOMPARE(serverRows(counter).value(0), version);
            QCOMPARE(serverRows("SELECT COUNT(*) FROM shop_product WHERE vc_64_reserved_unid = 'behind-late'"), QStringList{"0"});
        }

        // Posted while the one before is still on its way: applied after it, its text finding the
        // product that one brings. The batch sent again after "later" goes under the same id.
        QJsonArray first;
        // Two thousand rows keep the shop busy for a while, so that the second batch is likely to
        // come in while the first is being applied. Each price is the row's number, which
        // identifies the product found through the link later.
        for (int i = 0; i < 2000; ++i)
            first.append(product(QString("behind-p%1").arg(i), i));
        WebServiceRequest firstRequest(mSettings);
        // Written by the thread and read here only after wait(), which orders the two accesses
        // without a lock.
        bool firstSent = false;
        // The thread works on local variables by reference, so it has to be over before they go
        // out of scope.
        std::unique_ptr<QThread> sending(QThread::create([&] {
            firstSent = firstRequest.exec(SqlSynchronizer::API_CLASS, "send", parameters("behind-first-0001", QString(), first), true);
        }));
        sending->start();
        WebServiceRequest second(mSettings);
        // The text points at the last row of the first batch, behind-p1999: it can be linked only
        // when that batch has been applied to its end. This is the third use of behind-late-0001,
        // now with price 6.
        QVERIFY2(second.exec(SqlSynchronizer::API_CLASS, "send",
                             parameters("behind-late-0001", "behind-first-0001",
                                        {text("behind-text", "behind-p1999"), product("behind-late", 6)}),
                             true),
                 qPrintable(second.errorMessage() + mServers.apacheLog()));
        // The second answer may be here before the thread has finished with its own, so it is
        // waited for before its result is looked at.
        sending->wait();
        QVERIFY2(firstSent, qPrintable(firstRequest.errorMessage()));
        const QJsonArray firstAnswer = firstRequest.response().value("rows").toArray();
        const QJsonArray secondAnswer = second.response().value("rows").toArray();
        QCOMPARE(firstAnswer.size(), 2000);
        QCOMPARE(secondAnswer.size(), 2);
        // The first row of the second batch has a higher version than the last row of the first:
        // the two were applied one after the other, with no versions mixed.
        QVERIFY(secondAnswer.at(0).toObject().value("version").toVariant().toLongLong()
                > firstAnswer.last().toObject().value("version").toVariant().toLongLong());
        // The price 1999 is that of behind-p1999, so the text found the product it named.
        QCOMPARE(serverRows("SELECT CAST(p.dbl_price AS DOUBLE) FROM shop_product_loc l JOIN shop_product p ON "
                            "p.sqlid_reserved_id = l.sqlid_fk_product_id WHERE l.vc_64_reserved_unid = 'behind-text'"),
                 QStringList{"1999"});
        // 6 comes from the last posting. The two earlier ones carried 5 and left nothing behind.
        QCOMPARE(serverRows("SELECT CAST(dbl_price AS DOUBLE) FROM shop_product WHERE vc_64_reserved_unid = 'behind-late'"),
                 QStringList{"6"});
        // The next cases count the project's products: these never reach it.
        QVERIFY(serverRun({"DELETE FROM shop_product_loc WHERE vc_64_reserved_unid LIKE 'behind-%'",
                           "DELETE FROM shop_product WHERE vc_64_reserved_unid LIKE 'behind-%'"}));
        QVERIFY(synchronise(db()));
    }

    // Rows the shop refuses (a reference longer than its column, stored by an older version)
    // are found within their batch and named with their product; the other rows go, in their
    // order, a refused batch's parts before the batches after it. A shop that refuses
    // everything is not asked row by row without end.
    void refusedRowsStandAlone_data()
    {
        // Nine products are changed below. Fifty rows a batch take them all at once, with both bad
        // rows inside; two a batch make five batches, with the bad rows in different ones.
        QTest::addColumn<int>("batchRows");
        QTest::newRow("one batch") << 50;
        QTest::newRow("two rows a batch") << 2;
    }

    void refusedRowsStandAlone()
    {
        QFETCH(int, batchRows);
        const LocalSqlDatabase* local = db();
        const NetSqlTable* table = dynamic_cast<const NetSqlTable*>(local->base_modele()->getTable("product"));
        const QList<long long> products = ids(local, "SELECT sqlid_reserved_id FROM product ORDER BY sqlid_reserved_id");
        // Nine products are changed in the first part, and the second one has to offer more than
        // the ten refusals after which the send gives up.
        QVERIFY(products.size() >= 12);
        // Forty characters, more than the shop's column takes. SQLite doesn't enforce a length, so
        // the project can hold it.
        const QString tooLong(40, QLatin1Char('R'));
        QSqlQuery legacy(local->database());
        // Raw SQL, as the row would have been left by an earlier program. It comes before the
        // loop, whose saves then put these two products in the change log with the long reference
        // in place.
        QVERIFY(legacy.exec(QString("UPDATE product SET vc_32_reference = '%1' WHERE sqlid_reserved_id IN (%2, %3)")
                                .arg(tooLong).arg(products.at(2)).arg(products.at(6))));
        // A different price for each product, 700 to 708, shows for each one whether it reached
        // the shop.
        for (int i = 0; i < 9; ++i) {
            NetSqlRecord product(table, local);
            QVERIFY(product.load(products.at(i)));
            setColumn(product, "dbl_price", 700 + i);
            QVERIFY(product.saveAndMarkAsUpdated());
        }
        // A product is named by its first text in the order of local ids, so the name expected in
        // the messages is looked up the same way.
        const auto name = [&](long long id) {
            return localValue(local, "SELECT vc_128_loc_name FROM product_loc WHERE sqlid_fk_product_id = ? ORDER BY sqlid_reserved_id",
                              {id}).toString();
        };
        SyncOptions oneBatch;
        // The limit comes from the data row: 50 in the first run and 2 in the second.
        oneBatch.sendBatchRows = batchRows;
        SqlSynchronizer synchronizer(local, SqlSynchronizer::CONTEXT_WORKER_THREAD, mSettings, oneBatch, QString());
        SynchroDataInfos infos;
        // The send reports failure as soon as a row was refused, even though the seven others
        // went: 9 - 2 = 7.
        QVERIFY(!synchronizer.sendDatas(&infos));
        QCOMPARE(synchronizer.sentRows(), 7);
        const QStringList refused = synchronizer.refusedRows();
        QCOMPARE(refused.size(), 2);
        // Only the beginning is compared: the product's name and the table of the row. What
        // follows may hold the database's own words.
        QVERIFY2(refused.at(0).startsWith("product \"" + name(products.at(2)) + "\" (a row of product)"), qPrintable(refused.at(0)));
        QVERIFY2(refused.at(1).startsWith("product \"" + name(products.at(6)) + "\" (a row of product)"), qPrintable(refused.at(1)));
        QVERIFY2(infos.string_error().contains(refused.at(1)), qPrintable(infos.string_error()));
        // Versions must rise from one sent product to the next. A batch split to find its bad row
        // must therefore have its parts sent before the following batch, otherwise a later product
        // would have the lower version.
        long long lastVersion = 0;
        for (int i = 0; i < 9; ++i) {
            const QString unid = localValue(local, "SELECT vc_64_reserved_unid FROM product WHERE sqlid_reserved_id = ?", {products.at(i)}).toString();
            const QStringList line = serverRows("SELECT CONCAT(CAST(dbl_price AS DOUBLE), ' ', int_reserved_version_server) FROM "
                                                "shop_product WHERE vc_64_reserved_unid = '" + unid + "'");
            // The line reads price then version, and the price tells whether this row was applied:
            // product 4, for instance, must show 704.
            const bool sent = line.value(0).section(' ', 0, 0) == QString::number(700 + i);
            QVERIFY2(sent == (i != 2 && i != 6), qPrintable(QString::number(i)));
            if (sent) {
                QVERIFY2(line.value(0).section(' ', 1).toLongLong() > lastVersion, qPrintable(QString::number(i)));
                lastVersion = line.value(0).section(' ', 1).toLongLong();
            }
        }
        // The two refused rows keep their lines, so a later send tries them again; the seven
        // others have left the log.
        QCOMPARE(localValue(local, "SELECT COUNT(*) FROM system_change_log").toInt(), 2);

        // Every row refused: the send stops after a few, naming them; nothing is lost.
        QVERIFY(serverRun({"CREATE TRIGGER refuse_products BEFORE UPDATE ON shop_product FOR EACH ROW "
                           "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'"}));
        // These products are on the shop already, so sending them is an update and meets the
        // trigger created above. SQLSTATE 45000 is the state kept for errors raised by a
        // statement's author.
        for (long long id : products) {
            NetSqlRecord product(table, local);
            QVERIFY(product.load(id));
            // 950 in the first run and 902 in the second, so each run gives these rows a value
            // they didn't have.
            setColumn(product, "dbl_price", 900 + batchRows);
            QVERIFY(product.saveAndMarkAsUpdated());
        }
        SqlSynchronizer everything(local, SqlSynchronizer::CONTEXT_WORKER_THREAD, mSettings, oneBatch, QString());
        QVERIFY(!everything.sendDatas(&infos));
        QCOMPARE(everything.sentRows(), 0);
        // Ten rows are named and then the send gives up, rather than put each product to a shop
        // that refuses them all.
        QCOMPARE(everything.refusedRows().size(), 10);
        // One line for each product, although two of them were still in the log from the first
        // part: saving a row again doesn't add a second line for it.
        QCOMPARE(localValue(local, "SELECT COUNT(*) FROM system_change_log").toInt(), products.size());

        // Dropped before the exchange below, which could not update a product otherwise, and
        // before the next run creates a trigger of the same name.
        QVERIFY(serverRun({"DROP TRIGGER refuse_products"}));
        // The two products are still in the change log, so changing the stored text by raw SQL is
        // enough for them to go with the short reference.
        QVERIFY(legacy.exec("UPDATE product SET vc_32_reference = 'R-short' WHERE vc_32_reference = '" + tooLong + "'"));
        QVERIFY(synchronise(local));
        QCOMPARE(localValue(local, "SELECT COUNT(*) FROM system_change_log").toInt(), 0);
    }

    // A product's texts and category links reach the shop in the product's batch, whether they
    // are written or removed with it: a send cut between them (killed there) would leave the
    // storefront a product without its category. Batches are cut by their rows, and by the
    // size of their text.
    void rowsGoWithTheirTextsAndLinks_data()
    {
        // A family here is at least five rows: a product, two texts and two links. Three rows a
        // batch and one byte a batch are both too small for it, so these limits have to give way
        // to keeping the family together.
        QTest::addColumn<int>("batchRows");
        QTest::addColumn<int>("batchBytes");
        QTest::newRow("three rows a batch") << 3 << SyncOptions().sendBatchBytes;
        QTest::newRow("a byte a batch") << 1000 << 1;
    }

    void rowsGoWithTheirTextsAndLinks()
    {
        QFETCH(int, batchRows);
        QFETCH(int, batchBytes);
        const LocalSqlDatabase* local = db();
        const NetSqlDatabase* model = local->base_modele();
        auto table = [&](const QString& name) { return dynamic_cast<const NetSqlTable*>(model->getTable(name)); };
        auto unidsOf = [&](const QString& sql) { return localRows(local, sql); };
        const QList<long long> langs = ids(local, "SELECT sqlid_reserved_id FROM system_lang");
        // The third category is for the products to be removed, the first two for the new ones.
        const QList<long long> categories = ids(local, "SELECT sqlid_reserved_id FROM category LIMIT 3");
        // Each list begins with the product's unid, which the check at the end relies on to find
        // the family's batch.
        QList<QStringList> families;

        // Two products removed, each with its texts and two category links.
        const QList<long long> removed = ids(local, "SELECT p.sqlid_reserved_id FROM product p WHERE (SELECT COUNT(*) FROM product_loc l "
                                                    "WHERE l.sqlid_fk_product_id = p.sqlid_reserved_id) = 2 AND EXISTS (SELECT 1 FROM "
                                                    "rel_product_category r WHERE r.sqlid_fk_product_id = p.sqlid_reserved_id) AND NOT EXISTS "
                                                    "(SELECT 1 FROM shop_order_cart_row c WHERE c.sqlid_fk_product_id = p.sqlid_reserved_id) "
                                                    "ORDER BY p.sqlid_reserved_id DESC LIMIT 2");
        // The query takes products with exactly two texts and at least one link, and leaves out
        // those in a cart row, so that no order's rows belong to what is removed.
        QCOMPARE(removed.size(), 2);
        for (long long id : removed)
            QVERIFY(!saveNewLink(id, categories.at(2)).isEmpty());
        // The added links must be on the shop before their removal: a link never sent would leave
        // nothing there to remove.
        QVERIFY(synchronise(local));
        // The unids are collected before the product is removed, because its texts and links
        // disappear from the local tables with it.
        for (long long id : removed) {
            const QString where = QString(" WHERE sqlid_fk_product_id = %1").arg(id);
            const QStringList family = unidsOf(QString("SELECT vc_64_reserved_unid FROM product WHERE sqlid_reserved_id = %1").arg(id))
                                       + unidsOf("SELECT vc_64_reserved_unid FROM product_loc" + where)
                                       + unidsOf("SELECT vc_64_reserved_unid FROM rel_product_category" + where);
            QVERIFY2(family.size() >= 5, qPrintable(family.join(' ')));
            families << family;
            QVERIFY(TrashLogManager(local).removeRecordAndMarkAsTrashed(table("product"), id));
        }
        // Two new products, each with its texts and two category links.
        for (int i = 0; i < 2; ++i) {
            NetSqlRecord product(table("product"), local);
            // The limit in bytes differs between the two runs, so it keeps their references apart.
            setColumn(product, "vc_32_reference", QString("FAMILY-%1-%2").arg(batchBytes).arg(i));
            QVERIFY(product.saveAndMarkAsUpdated());
            QStringList family{product.unid()};
            for (long long lang : langs)
                family << saveNewText(product.sqlId(), lang, QString("Family %1").arg(i));
            for (int c = 0; c < 2; ++c)
                family << saveNewLink(product.sqlId(), categories.at(c));
            // The helpers return an empty string when a save fails, so one look through the family
            // covers its four rows.
            QVERIFY(!family.contains(QString()));
            families << family;
        }

        // The ids of the batches already on the shop, so that the answers of earlier cases are
        // left out below.
        const QStringList earlierBatches = serverRows("SELECT batch_id FROM nxdb_sync_batch");
        SyncOptions tiny;
        tiny.sendBatchRows = batchRows;
        tiny.sendBatchBytes = batchBytes;
        SqlSynchronizer synchronizer(local, SqlSynchronizer::CONTEXT_WORKER_THREAD, mSettings, tiny, QString());
        SynchroDataInfos infos;
        QVERIFY2(synchronizer.sendDatas(&infos), qPrintable(infos.string_error()));
        // The shop keeps each batch's answer: the versions of the rows it applied together
        // (each row's [id, version, applied]); a row written once has its version still, a
        // removed one its tombstone's.
        QList<QSet<QString>> batches;
        // The answer is everything after the first tab of the line. Each of its rows is a list
        // whose second value is the version, so a batch is reduced to the set of versions it gave
        // out.
        for (const QString& line : mServers.database().rows("SELECT batch_id, answer FROM nxdb_sync_batch", QStringLiteral("shopdb"))) {
            const QString answer = line.section('\t', 1);
            if (earlierBatches.contains(line.section('\t', 0, 0)))
                continue;
            QSet<QString> versions;
            for (const QJsonValue& row : QJsonDocument::fromJson(answer.toUtf8()).object().value("rows").toArray())
                versions.insert(QString::number(row.toArray().at(1).toVariant().toLongLong()));
            batches << versions;
        }
        // From unid to version: the removed rows have theirs in nxdb_sync_trash, the new ones in
        // their tables. Versions are the only link between a row and its batch.
        QHash<QString, QString> versionOf;
        for (const QString& sql : {"SELECT CONCAT(unid, '=', version) FROM nxdb_sync_trash ORDER BY version",
                                   "SELECT CONCAT(vc_64_reserved_unid, '=', int_reserved_version_server) FROM shop_product",
                                   "SELECT CONCAT(vc_64_reserved_unid, '=', int_reserved_version_server) FROM shop_product_loc",
                                   "SELECT CONCAT(vc_64_reserved_unid, '=', int_reserved_version_server) FROM shop_rel_product_category"}) {
            for (const QString& line : serverRows(sql))
                versionOf.insert(line.section('=', 0, 0), line.section('=', 1));
        }
        // The batch that holds the product's version adds 1 if it holds the versions of the whole
        // family, and takes 100 away if one is missing. The sum is 1 only when a single batch had
        // them all; a product found in no batch gives 0, and a row without a version counts as
        // missing.
        for (const QStringList& family : qAsConst(families)) {
            QSet<QString> versions;
            for (const QString& unid : family)
                versions.insert(versionOf.value(unid));
            int together = 0;
            for (const QSet<QString>& batch : qAsConst(batches)) {
                if (batch.contains(versionOf.value(family.first())))
                    together += batch.contains(versions) ? 1 : -100;
            }
            QVERIFY2(together == 1, qPrintable(family.join(' ')));
        }
        // Four families need at least four batches. Without this, one large batch with everything
        // in it would pass the check above although no limit had been applied.
        QVERIFY(batches.size() >= families.size());
        QCOMPARE(localValue(local, "SELECT COUNT(*) FROM system_change_log").toInt(), 0);
    }

    // Names that are not the shop's tables and columns never reach SQL; the batch is refused whole.
    void hostileExchangeRefused_data()
    {
        // Each data row is the raw JSON of a request that the shop has to refuse. Most of them
        // name h1 for the row at fault and h2 for a correct one sent before it, so a batch applied
        // in part would leave h2 behind.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("parameters");
        QTest::newRow("table with SQL") << "send" << QByteArray(R"({"batch":"hostile-0001","rows":[{"t":"product; DROP TABLE shop_product","u":"h1","op":1,"v":{}}]})");
        QTest::newRow("unknown table") << "send" << QByteArray(R"({"batch":"hostile-0002","rows":[{"t":"nxdb_admin","u":"h1","op":1,"v":{}}]})");
        // The column exists, but its value is the shop's to give: a version set by a sender would
        // break the order that receives depend on.
        QTest::newRow("server state column") << "send" << QByteArray(R"({"batch":"hostile-0003","rows":[{"t":"product","u":"h1","op":1,"v":{"int_reserved_version_server":1}}]})");
        QTest::newRow("column with SQL") << "send" << QByteArray(R"({"batch":"hostile-0004","rows":[{"t":"product","u":"h1","op":1,"v":{"dbl_price = 0 --":1}}]})");
        // h2 is created, then removed, then named as a parent. The shop has to look at what the
        // batch has done so far: knowing that h2 was written in it is not enough.
        QTest::newRow("parent removed earlier in the batch") << "send" << QByteArray(R"({"batch":"hostile-0006","rows":[{"t":"product","u":"h2","op":1,"v":{}},{"t":"product","u":"h2","op":2},{"t":"product_loc","u":"h1","op":1,"v":{},"r":{"sqlid_fk_product_id":["product","h2"]}}]})");
        QTest::newRow("parent nowhere") << "send" << QByteArray(R"({"batch":"hostile-0005","rows":[{"t":"product_loc","u":"h1","op":1,"v":{},"r":{"sqlid_fk_product_id":["product","no-such-unid"]}}]})");
        // The compact form: each table checked once, each row against its table.
        QTest::newRow("compact: table with SQL") << "send" << QByteArray(R"({"batch":"hostile-0101","tables":[{"t":"product`; DROP TABLE shop_product","c":[],"r":[]}],"rows":[[0,"h1",1,null]]})");
        // The unid has its own place in a row, second in the list. Naming it as a column too would
        // give the row two, h1 and h3.
        QTest::newRow("compact: server state column") << "send" << QByteArray(R"({"batch":"hostile-0102","tables":[{"t":"product","c":["vc_64_reserved_unid"],"r":[]}],"rows":[[0,"h1",1,null,"h3"]]})");
        QTest::newRow("compact: key with SQL") << "send" << QByteArray(R"({"batch":"hostile-0103","tables":[{"t":"product_loc","c":[],"r":[["sqlid_fk_product_id = 0 --","product"]]}],"rows":[[0,"h1",1,null,null]]})");
        QTest::newRow("compact: parent table with SQL") << "send" << QByteArray(R"({"batch":"hostile-0104","tables":[{"t":"product_loc","c":[],"r":[["sqlid_fk_product_id","product; DROP TABLE shop_product"]]}],"rows":[[0,"h1",1,null,"h2"]]})");
        // One column is listed both as a plain value and as a parent's key, so the row has a 1 and
        // a null for the same place.
        QTest::newRow("compact: column named twice") << "send" << QByteArray(R"({"batch":"hostile-0105","tables":[{"t":"product_loc","c":["sqlid_fk_product_id"],"r":[["sqlid_fk_product_id","product"]]}],"rows":[[0,"h1",1,null,1,null]]})");
        // The second row refers to table 1 while the batch describes a single one, number 0.
        QTest::newRow("compact: row without its table") << "send" << QByteArray(R"({"batch":"hostile-0106","tables":[{"t":"product","c":["dbl_price"],"r":[]}],"rows":[[0,"h2",1,null,1],[1,"h1",1,null,1]]})");
        // Two columns are described. The first row has both values and the second stops after the
        // price, which must not be completed with a null.
        QTest::newRow("compact: value missing") << "send" << QByteArray(R"({"batch":"hostile-0107","tables":[{"t":"product","c":["dbl_price","vc_32_reference"],"r":[]}],"rows":[[0,"h2",1,null,1,"x"],[0,"h1",1,null,1]]})");
        QTest::newRow("compact: value too many") << "send" << QByteArray(R"({"batch":"hostile-0108","tables":[{"t":"product","c":["dbl_price"],"r":[]}],"rows":[[0,"h2",1,null,1],[0,"h1",1,null,1,"x"]]})");
        // The inner list is valid JSON, but a column takes a single value.
        QTest::newRow("compact: list as a value") << "send" << QByteArray(R"({"batch":"hostile-0109","tables":[{"t":"product","c":["vc_32_reference"],"r":[]}],"rows":[[0,"h2",1,null,"x"],[0,"h1",1,null,["x"]]]})");
        // A parent in the compact form is the unid itself; the long form's list is not accepted in
        // its place.
        QTest::newRow("compact: list as a parent") << "send" << QByteArray(R"({"batch":"hostile-0110","tables":[{"t":"product","c":[],"r":[]},{"t":"product_loc","c":[],"r":[["sqlid_fk_product_id","product"]]}],"rows":[[0,"h2",1,null],[1,"h1",1,null,["h2"]]]})");
        QTest::newRow("behind a batch id with SQL") << "send" << QByteArray(R"({"batch":"hostile-0111","after":"x; DROP TABLE nxdb_sync_batch","rows":[{"t":"product","u":"h1","op":1,"v":{}}]})");
        QTest::newRow("receive unknown column") << "receive" << QByteArray(R"({"since":0,"tables":[{"t":"customer_account","c":["secret_column"]}]})");
    }
    void hostileExchangeRefused()
    {
        QFETCH(QString, action);
        QFETCH(QByteArray, parameters);
        const QStringList before = serverRows("SELECT COUNT(*) FROM shop_product");
        // The removals are counted as well, because one of the batches removes a row before its
        // faulty one.
        const QStringList removals = serverRows("SELECT COUNT(*) FROM nxdb_sync_trash");
        WebServiceRequest request(mSettings);
        // The refusal has to be an error of the request and not a success with rows marked as not
        // applied.
        QVERIFY(!request.exec(SqlSynchronizer::API_CLASS, action, parameters, false));
        // The same number of products as before: the correct rows that came ahead of the faulty
        // one were undone with it.
        QCOMPARE(serverRows("SELECT COUNT(*) FROM shop_product"), before);
        QCOMPARE(serverRows("SELECT COUNT(*) FROM nxdb_sync_trash"), removals);
        QCOMPARE(serverRows("SELECT COUNT(*) FROM shop_product_loc WHERE vc_64_reserved_unid = 'h1'"), QStringList{"0"});
    }

    // The shop's pages of changes, rows of several tables and removals between them: each page
    // holds `limit` of them in version order (the last one fewer) and says whether more come;
    // read from page to page they are every change once.
    void receivePagesCutAtTheirLimit_data()
    {
        // Seven changes are made below: a limit of 1 gives seven pages, 3 gives pages of 3, 3 and
        // 1, and 1000 gives a single one.
        QTest::addColumn<int>("limit");
        QTest::newRow("one a page") << 1;
        QTest::newRow("three a page") << 3;
        QTest::newRow("all in one page") << 1000;
    }

    void receivePagesCutAtTheirLimit()
    {
        QFETCH(int, limit);
        // The counter before any change of this case. Reading from here leaves out what the other
        // cases wrote.
        const long long since = serverRows("SELECT value FROM nxdb_state WHERE name = 'sync_version'").value(0).toLongLong();
        const QStringList products = serverRows("SELECT vc_64_reserved_unid FROM shop_product");
        const QStringList texts = serverRows("SELECT vc_64_reserved_unid FROM shop_product_loc");
        QVERIFY(products.size() >= 3 && texts.size() >= 2);
        // Gives the row a new version and changes nothing else, which is enough for a receive to
        // bring it.
        const auto touch = [](const QString& table, const QString& unid) {
            return "UPDATE shop_" + table + " SET int_reserved_version_server = " + nextVersion()
                   + " WHERE vc_64_reserved_unid = '" + unid + "'";
        };
        // Records the removal of a row that never existed; the limit in its unid keeps the runs
        // apart.
        const auto removal = [](const QString& table, const QString& unid) {
            return "INSERT INTO nxdb_sync_trash (version, table_name, unid) VALUES (" + nextVersion() + ", '" + table + "', '"
                   + unid + "')";
        };
        // The two tables and their removals take turns, so consecutive versions come from
        // different tables. A page filled one table after another would be out of order.
        QVERIFY(serverRun({touch("product", products.at(0)), removal("product", QString("page-gone-%1").arg(limit)),
                           touch("product_loc", texts.at(0)), touch("product", products.at(1)),
                           removal("product_loc", QString("page-gone-%1").arg(limit)), touch("product_loc", texts.at(1)),
                           touch("product", products.at(2))}));
        QList<QPair<long long, QString>> expected;
        for (const QString& line : serverRows(QString("SELECT CONCAT(int_reserved_version_server, ' product ', vc_64_reserved_unid) "
                                                      "FROM shop_product WHERE int_reserved_version_server > %1 UNION ALL "
                                                      "SELECT CONCAT(int_reserved_version_server, ' product_loc ', vc_64_reserved_unid) "
                                                      "FROM shop_product_loc WHERE int_reserved_version_server > %1 UNION ALL "
                                                      "SELECT CONCAT(version, ' ', table_name, ' ', unid) FROM nxdb_sync_trash "
                                                      "WHERE version > %1 AND table_name IN ('product', 'product_loc')")
                                                  .arg(since)))
            expected << qMakePair(line.section(' ', 0, 0).toLongLong(), line.section(' ', 1));
        // Sorted on the version as a number, the first member of the pair. Sorted as text, 100
        // would come before 99.
        std::sort(expected.begin(), expected.end());
        QCOMPARE(expected.size(), 7);

        // A receive names the columns it wants for each table, and under r the parent keys with
        // the table each one points to.
        const QJsonArray tables{QJsonObject{{"t", "product"}, {"c", QJsonArray{"dbl_price"}}},
                                QJsonObject{{"t", "product_loc"}, {"c", QJsonArray{}},
                                            {"r", QJsonObject{{"sqlid_fk_product_id", "product"}}}}};
        QList<QPair<long long, QString>> received;
        for (long long from = since, pages = 0;; ++pages) {
            // Seven pages at most are expected. The bound ends the loop if the shop kept
            // announcing more.
            QVERIFY(pages < 10);
            WebServiceRequest request(mSettings);
            const QJsonObject page{{"since", from}, {"limit", limit}, {"tables", tables}};
            QVERIFY2(request.exec(SqlSynchronizer::API_CLASS, "receive", QJsonDocument(page).toJson(QJsonDocument::Compact), true),
                     qPrintable(request.errorMessage() + mServers.apacheLog()));
            const QJsonArray rows = request.response().value("rows").toArray();
            const bool more = request.response().value("more").toBool();
            for (const QJsonValue& value : rows) {
                const QJsonObject row = value.toObject();
                received << qMakePair(row.value("version").toVariant().toLongLong(),
                                      row.value("t").toString() + ' ' + row.value("u").toString());
            }
            // The expected size is the limit or what was left before this page, if that is less.
            // At limit 3 the third page finds 7 - 6 = 1 change left.
            QCOMPARE(rows.size(), qMin(limit, expected.size() - (received.size() - rows.size())));
            // The page with the last change must say that nothing follows, so no empty page is
            // needed to learn it, even when the limit divides the count exactly.
            QCOMPARE(more, received.size() < expected.size());
            if (!more)
                break;
            // The next page begins after the last version read. This works only because a page is
            // in version order: with a lower version still to come, that change would be skipped.
            from = received.last().first;
        }
        QCOMPARE(received, expected);
        QVERIFY(synchronise(db()));
    }

    // A second project joins the shop: its first receive, interrupted after a transaction on a
    // worker thread, resumes from where it stopped; then both projects and the shop agree.
    void secondProjectReceivesEverything()
    {
        QString why;
        // Kept in a member rather than a local variable, so that cleanupTestCase can close the
        // project even if a check below ends this case early.
        mSecond = openSecondProject(mDir, &why);
        QVERIFY2(mSecond, qPrintable(why));
        Errorable error;

        // The starting values are those of a failure: if the thread never reached its assignments,
        // true and -1 would fail the checks after it.
        bool firstResult = true;
        long long versionAtStop = -1;
        // The synchronizer is created inside the thread, so it belongs to the thread it runs on.
        QThread* worker = QThread::create([&] {
            SyncOptions options;
            options.receiveBatchRows = 20;
            options.receiveBatchMsec = 0; // one row per transaction
            SqlSynchronizer synchronizer(mSecond.get(), SqlSynchronizer::CONTEXT_WORKER_THREAD, mSettings, options, QString());
            synchronizer.setThreadForInterrupt(QThread::currentThread());
            int commits = 0;
            // The direct connection runs the lambda within the emitting call; a queued one would
            // wait for an event loop that is not running. At one row per transaction the 30th
            // signal falls in the second page of 20, so the stop comes in the middle of a page and
            // after a complete one.
            connect(&synchronizer, &SqlSynchronizer::datasChanged, &synchronizer, [&] {
                if (++commits == 30)
                    QThread::currentThread()->requestInterruption();
            }, Qt::DirectConnection);
            SynchroDataInfos infos;
            firstResult = synchronizer.receiveDatas(&infos);
            // Read at once after the interrupted call: this is the point from which the project
            // will resume.
            versionAtStop = SqlSynchronizer::receivedVersion(mSecond.get());
            // Acts on the current thread, so it has to be called here and not by the case once the
            // thread is over.
            SqlSession::clearCurrentThread();
        });
        worker->start();
        // Gives up after five minutes instead of hanging the run. The thread object is deleted
        // only once it has finished.
        QVERIFY(worker->wait(300000));
        delete worker;
        QVERIFY(!firstResult);
        // The stop has to come after some progress and, two lines below, before the end; otherwise
        // there would be nothing to resume.
        QVERIFY(versionAtStop > 0);
        const long long last = serverRows("SELECT value FROM nxdb_state WHERE name = 'sync_version'").value(0).toLongLong();
        QVERIFY(versionAtStop < last);

        // A new synchronizer with the default options: where to resume has to come from the
        // project's database, since nothing is left of the first object.
        SqlSynchronizer resumed(mSecond.get(), SqlSynchronizer::CONTEXT_WORKER_THREAD, mSettings, SyncOptions(), QString());
        SynchroDataInfos infos;
        QVERIFY2(resumed.receiveDatas(&infos), qPrintable(infos.string_error()));
        QCOMPARE(SqlSynchronizer::receivedVersion(mSecond.get()), last);
        QCOMPARE(localValue(mSecond.get(), "SELECT COUNT(*) FROM system_change_log").toInt(), 0);

        // Row for row: unids, parents by unid and the values of each synchronised table.
        for (const QString& table : {"product", "product_loc", "rel_product_category", "category", "system_lang",
                                     "customer_account", "customer_address", "shop_order", "shop_order_cart_row", "order_address"}) {
            // These three tables have a key to product, so their rows are compared with the
            // product's unid; the others are compared on their own columns.
            const QString parent = table == "product_loc" || table == "rel_product_category" || table == "shop_order_cart_row"
                                       ? "product" : QString();
            // The local int_reserved_sync_id is set against the shop's own sqlid_reserved_id, so
            // both queries must list their columns in the same order. The left join keeps a row
            // whose parent is missing, which then shows as a difference instead of vanishing from
            // both lists.
            const QString localSql = parent.isEmpty()
                ? "SELECT vc_64_reserved_unid, int_reserved_sync_id, int_reserved_version_server FROM " + table
                : "SELECT t.vc_64_reserved_unid, t.int_reserved_sync_id, t.int_reserved_version_server, p.vc_64_reserved_unid FROM "
                      + table + " t LEFT JOIN " + parent + " p ON p.sqlid_reserved_id = t.sqlid_fk_" + parent + "_id";
            const QString serverSql = parent.isEmpty()
                ? "SELECT vc_64_reserved_unid, sqlid_reserved_id, int_reserved_version_server FROM shop_" + table
                : "SELECT t.vc_64_reserved_unid, t.sqlid_reserved_id, t.int_reserved_version_server, p.vc_64_reserved_unid FROM shop_"
                      + table + " t LEFT JOIN shop_" + parent + " p ON p.sqlid_reserved_id = t.sqlid_fk_" + parent + "_id";
            const QStringList server = serverRows(serverSql);
            // Two empty tables would be equal, so each one must have rows for the comparison to
            // mean something.
            QVERIFY2(!server.isEmpty(), qPrintable(table));
            QCOMPARE(localRows(mSecond.get(), localSql), server);
            // The first project is held to the same list, so the two projects agree with each
            // other as well.
            QCOMPARE(localRows(db(), localSql), server);
        }
        const QString values = "SELECT vc_64_reserved_unid, vc_32_reference, dbl_price FROM product";
        QCOMPARE(localRows(mSecond.get(), values), localRows(db(), values));
        QCOMPARE(localValue(mSecond.get(), "SELECT COUNT(*) FROM customer_account WHERE vc_64_pwd IS NOT NULL").toInt(), 0);
        // The keyword search's index holds every received document as a rebuild makes it.
        const QString indexed = QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid")
                                    .arg(FullTextIndexerRequester::COLUMN_TEXT, FullTextIndexerRequester::TABLE_NAME);
        const QStringList received = localRows(mSecond.get(), indexed);
        // At least one document for each product, so that the comparison with the rebuilt index is
        // not made on an empty one.
        QVERIFY(received.size() >= localValue(mSecond.get(), "SELECT COUNT(*) FROM product").toInt());
        // The receive filled the index row by row. Rebuilding it from the tables and reading it
        // again shows whether those steps left anything stale or missing.
        QVERIFY(FullTextIndexerRequester::rebuildIndex(mSecond.get(), &error));
        QCOMPARE(received, localRows(mSecond.get(), indexed));

        // A product removed by the first project leaves the second one too, with its texts and links.
        const NetSqlTable* product = dynamic_cast<const NetSqlTable*>(db()->base_modele()->getTable("product"));
        const long long removed = localValue(db(), "SELECT MIN(sqlid_reserved_id) FROM product").toLongLong();
        QVERIFY(TrashLogManager(db()).removeRecordAndMarkAsTrashed(product, removed));
        // The first project has to send the removal before the second one receives; the other way
        // round the second would find nothing new.
        QVERIFY(synchronise(db()));
        QVERIFY(synchronise(mSecond.get()));
        for (const QString& table : {"product", "product_loc", "rel_product_category"}) {
            const QStringList server = serverRows("SELECT vc_64_reserved_unid FROM shop_" + table);
            QCOMPARE(localRows(db(), "SELECT vc_64_reserved_unid FROM " + table), server);
            QCOMPARE(localRows(mSecond.get(), "SELECT vc_64_reserved_unid FROM " + table), server);
        }
        // A removal that was received must not enter the second project's own log, or it would be
        // sent to the shop as its own.
        QCOMPARE(localValue(mSecond.get(), "SELECT COUNT(*) FROM system_change_log").toInt(), 0);
        const QStringList afterRemoval = localRows(mSecond.get(), indexed);
        // One document fewer: the removed product's texts and links had none of their own in the
        // index.
        QCOMPARE(afterRemoval.size(), received.size() - 1);
        QVERIFY(FullTextIndexerRequester::rebuildIndex(mSecond.get(), &error));
        QCOMPARE(afterRemoval, localRows(mSecond.get(), indexed));
    }

private:
    // Asked for at each call and not kept, so the helpers work on whichever project is open at
    // that moment.
    const LocalSqlDatabase* db() const { return ProjectShop::instance()->activeLocalDB(); }

    // Small enough for the data of these cases to take several batches each way, where the default
    // sizes might carry them in one.
    static SyncOptions smallBatches()
    {
        SyncOptions options;
        options.sendBatchRows = 25;
        options.receiveBatchRows = 25;
        return options;
    }

    // The ordinary full exchange of these cases. It returns false on failure and gives no reason,
    // so cases that need one use a synchronizer and its infos.
    bool synchronise(const LocalSqlDatabase* local) { return mShop.synchronise(local, mSettings, smallBatches()); }
    // A new name of a product in a language / a new link of a product to a category, pending
    // in the open project: its unid (empty when it can't be saved).
    QString saveNewText(long long product, long long lang, const QString& name)
    {
        return saveNewRow("product_loc", {{"sqlid_fk_product_id", product}, {"sqlid_fk_system_lang_id", lang}, {"vc_128_loc_name", name}});
    }
    QString saveNewLink(long long product, long long category)
    {
        return saveNewRow("rel_product_category", {{"sqlid_fk_product_id", product}, {"sqlid_fk_category_id", category}});
    }
    QString saveNewRow(const QString& tableName, const QVariantMap& columns)
    {
        // The table is looked up in the first project's model and the row is saved there; a row of
        // the second project can't be made with this helper.
        NetSqlRecord row(dynamic_cast<const NetSqlTable*>(db()->base_modele()->getTable(tableName)), db());
        for (auto it = columns.constBegin(); it != columns.constEnd(); ++it)
            setColumn(row, it.key(), it.value());
        // The unid is read after the save. An empty string stands for failure, and the callers
        // test for it.
        return row.saveAndMarkAsUpdated() ? row.unid() : QString();
    }

    // Reads the shop's database directly and not through its web service, so a check doesn't
    // depend on the code it is checking.
    QStringList serverRows(const QString& query) { return mShop.rows(query); }
    bool serverRun(const QStringList& statements) { return mShop.run(statements); }
    // A piece of SQL to be placed unquoted in a statement, where it gives the row a new version
    // from the shop's counter. A row written on the shop without it would not be seen by the
    // projects.
    static QString nextVersion() { return ShopHostData::nextVersion(); }

    QList<long long> ids(const LocalSqlDatabase* local, const QString& sql)
    {
        // The ids come in the order of the query. A query that fails gives an empty list, like one
        // without rows.
        QList<long long> result;
        QSqlQuery query(local->database());
        query.exec(sql);
        while (query.next())
            result << query.value(0).toLongLong();
        return result;
    }

    QString storefront()
    {
        HTTPCurl http;
        QByteArray page;
        // The page's name is appended directly, so the address in the settings must end with a
        // slash. A request that brings nothing leaves the page empty, and the checks on its
        // content then fail.
        http.getData(mSettings.url() + QStringLiteral("shop_index.php"), page);
        return QString::fromUtf8(page);
    }

    // Members are destroyed in the reverse of this order, so the directory outlives the servers
    // and the project kept in it.
    QTemporaryDir mDir;
    ShopServerFixture mServers;
    // Built from mServers, so it has to stay declared after it.
    ShopHostData mShop{mServers, QStringLiteral("shopdb")};
    WebServiceSettings mSettings;
    // Null until secondProjectReceivesEverything opens the project.
    std::unique_ptr<LocalSqlDatabase> mSecond;
};

TM_REGISTER_TEST(TestSyncData);

#include "tst_sync_data.moc"
