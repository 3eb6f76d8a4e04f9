// What another program writes into the project's file (the sqlite3 shell, as a merchant's database
// browser would) reaches the demo fashion shop installed on its host (FTP, Apache with mod_php,
// MariaDB on 127.0.0.1): a price changed, a product renamed, one inserted with its texts and no
// unique id, one removed with its texts. Written while the project is closed, the opening records
// them; written while it is open, its worker does within seconds and the dashboard's tile counts
// them. One synchronisation later the host's products are the desktop's, and the storefront
// shows the new name at the new price including tax.
#include "DanglingRows.h"
#include "DemoShopOnHost.h"
#include "ShopServerFixture.h"
#include "TestRegistry.h"

#include "ChangeLogWriter.h"
#include "ConnexionWalletManager.h"
#include "DashboardWidget.h"
#include "DocumentGlobalShopParameters.h"
#include "DocumentProduct.h"
#include "Errorable.h"
#include "FormDeclinaison.h"
#include "FrameEditOneProduct.h"
#include "FormProduct.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "HTTPCurl.h"
#include "NetSqlTableLocalized.h"
#include "OutsideWritesWatcher.h"
#include "ProjectShop.h"
#include "SortKeys.h"
#include "SystemTables.h"
#include "TableDeclinaison.h"
#include "TableProduct.h"
#include "TransactionSqlToken.h"
#include "TuileBoardWidget.h"
#include "TuileItemWidget.h"
#include "WidgetGlobalWarning.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// It serves twice: the demo shop is installed with it, and the sign-ins the program asks for later
// are answered with it, so both uses must stay the same string.
const QString ELSEWHERE_HOST_PASSWORD = QStringLiteral("Elsewhere-adm1n-of-the-shop");
// The folder's name is also the name of the MariaDB schema: hostPrices() and hostUnids() filter
// information_schema on it and run their queries in it.
const QString ELSEWHERE_HOST_FOLDER = QStringLiteral("elsewhereshop");

} // namespace

// The tests share one project and one installed shop, and Qt Test runs the slots in the order they
// are declared, so products saved by one test are still there in the next. That is why product
// names carry the data row's tag, and why a test synchronises or waits for recording before it
// measures anything.
class TestChangesElsewhereOnHost : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test calls this after each test function and each of its data rows, so a row left
    // pointing at nothing is reported against the case that left it.
    void cleanup() { verifyNoDanglingRows(); }
    void writtenElsewhereReachesTheShop_data();
    void writtenElsewhereReachesTheShop();
    void keysStayTheShops_data();
    void keysStayTheShops();
    void writtenDuringASynchronisation_data();
    void writtenDuringASynchronisation();
    void openEditorFollowsAnotherProgram();
    void recordingThatFailsIsToldAndTriedAgain();

private:
    // Asked again at each use: some data rows close and reopen the project, and a pointer kept
    // from before the closing may no longer be valid.
    const LocalSqlDatabase* db() const { return ProjectShop::instance()->activeLocalDB(); }
    // A product saved by the program, with the demo's default tax rule (20 %); its id.
    long long saveProduct(const QString& name, double price);
    // The SQL that changes, as another program would, the price of `repriced`, the name of
    // `renamed` (and replaces its row without its unique id), inserts a copy of `repriced` named
    // `inserted` at `insertedPrice` without a unique id, and removes `removed` with its texts and
    // what points at it.
    QString writtenElsewhere(long long repriced, double price, long long renamed, const QString& name,
                             const QString& inserted, double insertedPrice, long long removed) const;
    // Runs `sql` in the sqlite3 shell on the project's file `file`.
    static bool runShell(const QString& file, const QString& sql, QString* why);
    // The products' prices by unid, on the host and on the desktop.
    QMap<QString, double> hostPrices();
    QMap<QString, double> localPrices() const;
    // The storefront home page's prices by product name.
    QHash<QString, QString> storefront(QString* why) const;
    long long localId(const QString& sql) const;
    // The unids of every synchronised table, one line a table, on the host and on the desktop.
    QStringList hostUnids();
    QStringList localUnids() const;

    // The products the runs of writtenDuringASynchronisation() write, made by its first.
    long long mFirstOfMany = -1;
    // Declared before mServers, so C++ destroys it after: the servers' object is gone before the
    // directory it was given is deleted.
    QTemporaryDir mDir;
    ShopServerFixture mServers;
    // Filled by the installation in initTestCase(). storefront() takes the shop's public address
    // from it, and cleanupTestCase() the id of the connexion to remove.
    ServerSettings mSettings;
    long long mRule = -1;
};

void TestChangesElsewhereOnHost::initTestCase()
{
    TM_VERIFY_ON_HOST(installDemoShopOnHost(mServers, mDir, ELSEWHERE_HOST_FOLDER, ELSEWHERE_HOST_PASSWORD, &mSettings));
    answerSignInsWith(ELSEWHERE_HOST_PASSWORD);
    // A copy is handed to the wallet, so mSettings stays as the installation filled it.
    ServerSettings connexion = mSettings;
    QVERIFY(ConnexionWalletManager().save(connexion));
    // Read once, for saveProduct() to put on each product. The storefront prices expected below
    // include this rule's 20 %, so without a valid id they would have no basis.
    mRule = DocumentGlobalShopParameters(db(), -1).idDefaultTaxRule();
    QVERIFY(mRule > 0);
}

void TestChangesElsewhereOnHost::cleanupTestCase()
{
    // Takes back the entry that initTestCase() saved, so that the wallet does not keep a connexion
    // to a shop that is about to go.
    ConnexionWalletManager().remove(mSettings.connexionId());
    leaveDemoShopOnHost(mServers);
}

long long TestChangesElsewhereOnHost::saveProduct(const QString& name, double price)
{
    // The document is not loaded from an id, so saving it inserts a new product. The language
    // given here is the one its localised name is written in.
    DocumentProduct product(db(), GlobalNexaDBEventDispatcher::currentIdLang());
    product.setValue(FormProduct::F_TYPE_PRODUCT, int(FormProduct::TYPE_PRODUCT_STANDARD));
    product.setValue(FormProduct::F_LOC_NAME, name);
    product.setValue(FormProduct::F_PRICE, price);
    // The tax rule's field name comes from the model, through TableProduct's own accessor. The
    // cast is unchecked: it holds because the table is asked for by TableProduct::TABLE_NAME.
    product.setValue(static_cast<const TableProduct*>(db()->base_modele()->getNsTable(TableProduct::TABLE_NAME))
                         ->fieldTaxRule()
                         ->name(),
                     mRule);
    // A failed save gives -1, which cannot be mistaken for a row's id; the usual check in the
    // tests is id > 0.
    return product.saveAndMarkAsUpdated() ? product.sqlId() : -1;
}

// Only builds the script; runShell() executes it. Table and column names come from the model, so
// the script follows the schema. The names are pasted between single quotes without escaping, so
// they must hold no apostrophe, nor a marker such as %1 that a later arg() would replace.
QString TestChangesElsewhereOnHost::writtenElsewhere(long long repriced, double price, long long renamed, const QString& name,
                                                     const QString& inserted, double insertedPrice, long long removed) const
{
    const NetSqlDatabase* model = db()->base_modele();
    const NetSqlTable* products = model->getNsTable(TableProduct::TABLE_NAME);
    const NetSqlTableLocalized* texts = model->getNsTableLocalized(TableProduct::TABLE_NAME);
    const QString id = products->fieldId()->sqlName();
    const QString priceColumn = products->getField(FormProduct::F_PRICE)->sqlName();
    const QString nameColumn = texts->getField(FormProduct::F_LOC_NAME)->sqlName();
    const QString owner = texts->fieldMainId()->sqlName();
    // The columns a copy takes: the model's, without the row's identity and server state.
    const auto copied = [](const NetSqlTable* table, const QStringList& skipped) {
        // Each column is written with a leading ", " so that the list can follow columns named by
        // hand: b and c give ", b, c". Where the list stands alone, mid(2) cuts the first
        // separator and leaves "b, c".
        QStringList columns;
        for (const Field* field : table->fields()) {
            // Without the row id SQLite gives the copy a new one; without the unique id the copy
            // lacks one, which is the case under test; without the server state it does not pass
            // for a row the host already knows.
            const FieldRole role = field->role();
            if (role != FieldRole::RowId && role != FieldRole::Unid && !FieldRoles::isServerState(role)
                && !skipped.contains(field->sqlName()))
                columns << QStringLiteral(", ") + field->sqlName();
        }
        return columns.join(QString());
    };
    const QString productColumns = copied(products, {id});
    // Unlike a copy, this list keeps the row id. REPLACE then meets the existing row, deletes it
    // and inserts it again under the same id, and the unique id, not being listed, is lost on the
    // way.
    QStringList withoutUnid;
    for (const Field* field : products->fields()) {
        if (field->role() != FieldRole::Unid)
            withoutUnid << field->sqlName();
    }
    // The owner and the name are left out because the INSERT supplies both itself: the new
    // product's id and the new name. Listed again, they would be the same column twice in one
    // statement.
    const QString textColumns = copied(texts, {owner, nameColumn});
    // The program may hold the file's lock, so the shell waits up to 20 seconds instead of failing
    // at once. Inside one transaction the changes appear together or, if a statement fails, not at
    // all.
    QStringList sql{QStringLiteral("PRAGMA busy_timeout = 20000;"), QStringLiteral("BEGIN;")};
    // Order matters. The copy is taken after the price change, so it starts at the new price, and
    // last_insert_rowid() is used right after that INSERT, before another one moves it. The texts
    // then find their owner as the highest product id, the row just inserted; one text is copied
    // for each text of the repriced product. In each statement the first arg() fills the names and
    // the next one the id, as the lowest marker left. Prices are written with four decimals, 12.5
    // as 12.5000, so no exponent can appear.
    sql << QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4 = %5;")
               .arg(products->sqlName(), priceColumn, QString::number(price, 'f', 4), id)
               .arg(repriced)
        << QStringLiteral("UPDATE %1 SET %2 = '%3' WHERE %4 = %5;").arg(texts->sqlName(), nameColumn, name, owner).arg(renamed)
        // The renamed product's row replaced without its unique id, as a browser's import does.
        << QStringLiteral("REPLACE INTO %1 (%2) SELECT %2 FROM %1 WHERE %3 = %4;")
               .arg(products->sqlName(), withoutUnid.join(QStringLiteral(", ")), id)
               .arg(renamed)
        << QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %1 WHERE %3 = %4;")
               .arg(products->sqlName(), productColumns.mid(2), id)
               .arg(repriced)
        << QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4 = last_insert_rowid();")
               .arg(products->sqlName(), priceColumn, QString::number(insertedPrice, 'f', 4), id)
        << QStringLiteral("INSERT INTO %1 (%2, %3%4) SELECT (SELECT MAX(%5) FROM %6), '%7'%4 FROM %1 WHERE %2 = %8;")
               .arg(texts->sqlName(), owner, nameColumn, textColumns, id, products->sqlName(), inserted)
               .arg(repriced);
    // What points at the removed product goes with it, as with a database browser's cascade.
    for (const NetSqlTable* table : model->nsTables()) {
        // The model's foreign keys tell which tables refer to a product, so a table added later is
        // covered too. Only direct references are followed: what points at a row deleted here is
        // not looked for.
        for (const Field* key : table->foreignKeys()) {
            if (key->foreignTableName() == TableProduct::TABLE_NAME)
                sql << QStringLiteral("DELETE FROM %1 WHERE %2 = %3;").arg(table->sqlName(), key->sqlName()).arg(removed);
        }
    }
    // The product's own row goes last, once its texts and the rows referring to it are gone, so
    // that no statement leaves a reference to a missing row, even where foreign keys are enforced.
    sql << QStringLiteral("DELETE FROM %1 WHERE %2 = %3;").arg(texts->sqlName(), owner).arg(removed)
        << QStringLiteral("DELETE FROM %1 WHERE %2 = %3;").arg(products->sqlName(), id).arg(removed) << QStringLiteral("COMMIT;");
    return sql.join(QLatin1Char('\n'));
}

// The shell is a separate process with its own connection, so the program cannot learn of the
// write through its own calls. With -bail it stops at the first failing statement and exits with
// an error code. The call blocks the test's thread, whose event loop does not run meanwhile. `why`
// is written only on failure.
bool TestChangesElsewhereOnHost::runShell(const QString& file, const QString& sql, QString* why)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), file});
    if (!shell.waitForStarted(10000)) {
        *why = QStringLiteral("the sqlite3 shell does not start: ") + shell.errorString();
        return false;
    }
    shell.write(sql.toUtf8());
    // The shell reads statements until its input ends. Without this it would wait for more, and
    // waitForFinished() would run into its 60 seconds.
    shell.closeWriteChannel();
    // A refusal by the file arrives here as a non-zero exit code, its words on the error output.
    // The tests that expect a refusal search `why` for those words.
    if (!shell.waitForFinished(60000) || shell.exitCode() != 0) {
        *why = QStringLiteral("the sqlite3 shell failed: ") + QString::fromUtf8(shell.readAllStandardError()) + QLatin1Char('\n') + sql;
        return false;
    }
    return true;
}

QMap<QString, double> TestChangesElsewhereOnHost::hostPrices()
{
    const NetSqlTable* products = db()->base_modele()->getNsTable(TableProduct::TABLE_NAME);
    // The host's tables carry a prefix that the model does not know, so the real name is looked
    // up. The backslash makes the underscore literal, as LIKE would otherwise take it for any
    // character: "x_product" matches, "xproduct" does not.
    const QString table = mServers.database()
                              .rows(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE "
                                                   "table_schema = '%1' AND table_name LIKE '%\\_%2'")
                                        .arg(ELSEWHERE_HOST_FOLDER, products->sqlName()))
                              .value(0);
    QMap<QString, double> prices;
    // Each row comes back as one string, cut at its first space: "ab12 12.5000" gives 12.5 under
    // "ab12". A unique id present twice would keep a single entry in the map, so doubles have to
    // be looked for with hostUnids().
    for (const QString& row : mServers.database().rows(QStringLiteral("SELECT CONCAT(%1, ' ', %2) FROM %3")
                                                           .arg(products->fieldUnid()->sqlName(),
                                                                products->getField(FormProduct::F_PRICE)->sqlName(), table),
                                                       ELSEWHERE_HOST_FOLDER))
        prices.insert(row.section(QLatin1Char(' '), 0, 0), row.section(QLatin1Char(' '), 1).toDouble());
    return prices;
}

QMap<QString, double> TestChangesElsewhereOnHost::localPrices() const
{
    const NetSqlTable* products = db()->base_modele()->getNsTable(TableProduct::TABLE_NAME);
    QSqlQuery query(db()->database());
    QMap<QString, double> prices;
    // A query that fails leaves the map empty instead of reporting it, so a comparison with
    // hostPrices() means something only when the maps are known to hold products.
    if (query.exec(QStringLiteral("SELECT %1, %2 FROM %3")
                       .arg(products->fieldUnid()->sqlName(), products->getField(FormProduct::F_PRICE)->sqlName(),
                            products->sqlName()))) {
        // A row without a unique id lands under the empty string, which is how
        // writtenElsewhereReachesTheShop() checks that none is left.
        while (query.next())
            prices.insert(query.value(0).toString(), query.value(1).toDouble());
    }
    return prices;
}

QHash<QString, QString> TestChangesElsewhereOnHost::storefront(QString* why) const
{
    HTTPCurl http;
    QByteArray body;
    http.getData(mSettings.publicFullAdress() + QStringLiteral("shop_index.php"), body);
    // The page is still parsed after an error, and would just give few or no products. The caller
    // has to test `why`, which is left untouched when the answer is 200.
    if (http.HTTPResponseCode() != 200)
        *why = QStringLiteral("the storefront answered %1: %2").arg(http.HTTPResponseCode()).arg(QString::fromUtf8(body));
    // Names and prices are taken as the page writes them, with no HTML entity decoded, so a name
    // looked up in the result should hold no character that HTML escapes.
    static const QRegularExpression item(
        QStringLiteral("<li class=\"product\"><span class=\"name\">([^<]*)</span> <span class=\"price\">([^<]*)</span></li>"));
    QHash<QString, QString> byName;
    for (auto match = item.globalMatch(QString::fromUtf8(body)); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        // Products are keyed by name, so of two with the same name only the later one on the page
        // is kept.
        byName.insert(found.captured(1), found.captured(2));
    }
    return byName;
}

long long TestChangesElsewhereOnHost::localId(const QString& sql) const
{
    QSqlQuery query(db()->database());
    // Also used for counts. A failed query or an empty result gives -1, so a wait for 0 cannot end
    // on an error.
    return query.exec(sql) && query.next() ? query.value(0).toLongLong() : -1;
}

void TestChangesElsewhereOnHost::writtenElsewhereReachesTheShop_data()
{
    QTest::addColumn<bool>("whileOpen");
    QTest::newRow("project closed, recorded at its opening") << false;
    QTest::newRow("project open, recorded by its worker") << true;
}

void TestChangesElsewhereOnHost::writtenElsewhereReachesTheShop()
{
    QFETCH(bool, whileOpen);
    const QString tag = whileOpen ? QStringLiteral("open") : QStringLiteral("closed");
    const long long repriced = saveProduct(QStringLiteral("Repriced ") + tag, 10);
    const long long renamed = saveProduct(QStringLiteral("Renamed ") + tag, 20);
    const long long removed = saveProduct(QStringLiteral("Removed ") + tag, 30);
    QVERIFY(repriced > 0 && renamed > 0 && removed > 0);
    QString why;
    // The host must know the three products first. What the shell does next is then a change and a
    // removal of rows the shop holds, not of products it has not yet seen.
    QVERIFY2(synchroniseAsDashboard(mServers, &why), qPrintable(why));
    // Two empty maps would be equal as well. More than three means the three products just saved
    // and at least one other were really read.
    QVERIFY(hostPrices().size() > 3);
    QCOMPARE(hostPrices(), localPrices());

    // The accented letter takes the name through each conversion: UTF-8 into the shell, through
    // the synchronisation to MariaDB, and back from the page's bytes.
    const QString newName = QStringLiteral("Écharpe rouge ") + tag;
    const QString insertedName = QStringLiteral("Inserted ") + tag;
    const QString sql = writtenElsewhere(repriced, 12.5, renamed, newName, insertedName, 7.5, removed);
    // Kept now, because once the project is closed db() can no longer be asked for it.
    const QString file = db()->filePath();
    // Created only for the open project, and kept to the end of the test so that its tile can be
    // read after the shell's write.
    std::unique_ptr<DashboardWidget> dashboard;
    if (whileOpen) {
        dashboard.reset(new DashboardWidget);
        QVERIFY2(runShell(file, sql, &why), qPrintable(why));
    } else {
        // Closed before the shell writes, so that no worker of this project can record the change;
        // only the opening that follows can.
        ProjectShop::instance()->closeProject();
        QVERIFY2(runShell(file, sql, &why), qPrintable(why));
        QVERIFY2(ProjectShop::instance()->openProject(QFileInfo(file).absolutePath(), false, nullptr),
                 qPrintable(ProjectShop::instance()->errorMessage()));
    }
    // Recorded, the inserted product given a unique id, the removed one's removal pending.
    const NetSqlTable* products = db()->base_modele()->getNsTable(TableProduct::TABLE_NAME);
    const QString countMarks = QStringLiteral("SELECT COUNT(*) FROM changes_to_record");
    // Marks leave this table as they are recorded; recordingThatFailsIsToldAndTriedAgain() sees
    // one stay while recording is blocked. The pending count is therefore read only after the
    // table is empty.
    QTRY_COMPARE_WITH_TIMEOUT(localId(countMarks), 0LL, 20000);
    long long pending = 0;
    QVERIFY(ChangeLogWriter::countPending(db(), pending));
    // A price, a name, a product and its name inserted, a product and its name removed (and what
    // pointed at it).
    QVERIFY2(pending >= 6, qPrintable(QString::number(pending)));
    // An empty key would be a product without a unique id, such as the inserted one or the one
    // replaced without its own.
    QVERIFY(!localPrices().contains(QString()));
    if (whileOpen) {
        // The tile counts what waits.
        TuileItemWidget* tile = dashboard->tuileBoard()->getTuile(QStringLiteral("synchronize"));
        QVERIFY(tile);
        BaseThreadSynchroGlobal* thread = ProjectShop::instance()->threadSync();
        // The thread's count is awaited first, since the label expected next is built from it.
        // Both must reach the number read from the change log above.
        QTRY_COMPARE_WITH_TIMEOUT(thread->countElementsToSend(), int(pending), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(tile->label(),
                                  DashboardWidget::synchronizeTileLabel(true, 0, thread->countElementsToReceive(), int(pending)),
                                  20000);
        // Lets the counting thread end before the synchronisation below; wait() returns false, and
        // the test fails, if it still runs after 60 seconds.
        QVERIFY(thread->wait(60000));
    }

    QVERIFY2(synchroniseAsDashboard(mServers, &why), qPrintable(why));
    const QMap<QString, double> local = localPrices();
    QCOMPARE(hostPrices(), local);
    QVERIFY(ChangeLogWriter::countPending(db(), pending));
    QCOMPARE(pending, 0LL);
    const QHash<QString, QString> shown = storefront(&why);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    // With 20 % tax, the renamed product still costs 20 and shows 20 x 1.2 = 24.00, the repriced
    // one 12.5 x 1.2 = 15.00, the inserted one 7.5 x 1.2 = 9.00.
    QCOMPARE(shown.value(newName), QStringLiteral("24.00 EUR"));
    QCOMPARE(shown.value(QStringLiteral("Repriced ") + tag), QStringLiteral("15.00 EUR"));
    QCOMPARE(shown.value(insertedName), QStringLiteral("9.00 EUR"));
    QVERIFY(!shown.contains(QStringLiteral("Renamed ") + tag));
    QVERIFY(!shown.contains(QStringLiteral("Removed ") + tag));
    // Equal prices on both sides would also be found if the removed product had come back from the
    // host to the desktop, so its row is looked for by id.
    QCOMPARE(localId(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3")
                         .arg(products->sqlName(), products->fieldId()->sqlName())
                         .arg(removed)),
             0LL);
}

QStringList TestChangesElsewhereOnHost::hostUnids()
{
    const NetSqlDatabase* model = db()->base_modele();
    const QString product = model->getNsTable(TableProduct::TABLE_NAME)->sqlName();
    // The prefix is what remains of the host's product table once the model's name is cut from its
    // end: "x_product" less 7 characters leaves "x_". The other tables are then addressed with it.
    const QString prefix = mServers.database()
                               .rows(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE "
                                                    "table_schema = '%1' AND table_name LIKE '%\\_%2'")
                                         .arg(ELSEWHERE_HOST_FOLDER, product))
                               .value(0)
                               .chopped(product.size());
    QStringList tables;
    for (const NetSqlTable* table : model->nsTables()) {
        // localUnids() applies the same filter in the same table order; the two lists are compared
        // line by line, so a change here has to be made there too.
        if (!table->isDatasSynchronizableOnWebServer() || !table->isStructureSynchronizableOnWebServer())
            continue;
        QStringList unids = mServers.database().rows(QStringLiteral("SELECT %1 FROM %2%3")
                                                         .arg(table->fieldUnid()->sqlName(NetSqlManager::SERVER_DB_FORMAT), prefix,
                                                              table->sqlName(NetSqlManager::SERVER_DB_FORMAT)),
                                                     ELSEWHERE_HOST_FOLDER);
        // Neither database promises an order without ORDER BY, hence the sort. Doubles are kept,
        // so a row present twice on one side makes the lines differ.
        unids.sort();
        tables << table->name() + QStringLiteral(": ") + unids.join(QLatin1Char(' '));
    }
    return tables;
}

QStringList TestChangesElsewhereOnHost::localUnids() const
{
    QStringList tables;
    for (const NetSqlTable* table : db()->base_modele()->nsTables()) {
        if (!table->isDatasSynchronizableOnWebServer() || !table->isStructureSynchronizableOnWebServer())
            continue;
        QSqlQuery query(db()->database());
        QStringList unids;
        // A table that cannot be read gives a line with no ids, which then differs from the host's
        // line if that table has rows there.
        if (query.exec(QStringLiteral("SELECT %1 FROM %2").arg(table->fieldUnid()->sqlName(), table->sqlName()))) {
            while (query.next())
                unids << query.value(0).toString();
        }
        unids.sort();
        tables << table->name() + QStringLiteral(": ") + unids.join(QLatin1Char(' '));
    }
    return tables;
}

void TestChangesElsewhereOnHost::keysStayTheShops_data()
{
    // The shell's statements: %1 a product's id, %2 its unid, %3 another product's id, %4 its
    // unid, %5 a product with combinations and texts.
    QTest::addColumn<QString>("sql");
    // Refused by the file (its words in the shell's error), else written.
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<bool>("whileOpen");
    // A part of the message with which the file refuses the write. It is searched in the shell's
    // error, so it has to follow that message's wording.
    const QString keys = QStringLiteral("keys the shop knows it by");
    QTest::newRow("unique id changed") << "UPDATE product SET vc_64_reserved_unid = 'changed' WHERE sqlid_reserved_id = %1;"
                                       << keys << true;
    // The exchange goes through a temporary value because the unique index would refuse two equal
    // ids even for a moment. The refusal comes at the first of the three updates, and nothing of
    // the transaction is kept.
    QTest::newRow("unique ids swapped") << "BEGIN; UPDATE product SET vc_64_reserved_unid = 'swap' WHERE sqlid_reserved_id = %1; "
                                           "UPDATE product SET vc_64_reserved_unid = '%2' WHERE sqlid_reserved_id = %3; "
                                           "UPDATE product SET vc_64_reserved_unid = '%4' WHERE sqlid_reserved_id = %1; COMMIT;"
                                        << keys << true;
    // The new row claims the first product's unique id; by SQLite's rule for OR REPLACE, accepting
    // it would delete that product without a word.
    QTest::newRow("unique id taken by INSERT OR REPLACE")
        << "INSERT OR REPLACE INTO product (vc_32_reference, vc_64_reserved_unid) VALUES ('new', '%2');"
        << "another row has this unique id" << false;
    // Moving the second product onto the first one's id would delete the first and leave its texts
    // attached to the second.
    QTest::newRow("UPDATE OR REPLACE of an id")
        << "UPDATE OR REPLACE product SET sqlid_reserved_id = %1 WHERE sqlid_reserved_id = %3;" << keys << true;
    // With the index and the trigger gone, nothing in the file stops the first product from taking
    // the second one's unique id. The write succeeds, and the opening has to sort out the double.
    QTest::newRow("unique index dropped, a unique id doubled, project closed")
        << "DROP INDEX uidx_product_vc_64_reserved_unid; DROP TRIGGER product_change_keys; "
           "UPDATE product SET vc_64_reserved_unid = '%4' WHERE sqlid_reserved_id = %1;"
        << QString() << false;
    // The product with texts and combinations loses only its own row, so those are left pointing
    // at nothing until the program deals with them.
    QTest::newRow("a product removed by its row alone, project open")
        << "DELETE FROM product WHERE sqlid_reserved_id = %5;" << QString() << true;
    QTest::newRow("a product removed by its row alone, project closed")
        << "DELETE FROM product WHERE sqlid_reserved_id = %5;" << QString() << false;
    // The statement touches each product but alters no value, so nothing may be left waiting to be
    // sent.
    QTest::newRow("a value written again") << "UPDATE product SET vc_32_reference = vc_32_reference;" << QString() << true;
}

// Whatever another program writes to the keys, one synchronisation later the shop holds the
// desktop's rows, each once, none pointing at nothing; what the file refuses changes nothing, a
// value written again is not sent.
void TestChangesElsewhereOnHost::keysStayTheShops()
{
    QFETCH(QString, sql);
    QFETCH(QString, refusal);
    QFETCH(bool, whileOpen);
    const long long first = saveProduct(QStringLiteral("First ") + QTest::currentDataTag(), 11);
    const long long second = saveProduct(QStringLiteral("Second ") + QTest::currentDataTag(), 22);
    // A product with its texts and two combinations.
    const long long full = saveProduct(QStringLiteral("Full ") + QTest::currentDataTag(), 33);
    QVERIFY(first > 0 && second > 0 && full > 0);
    for (int i = 0; i < 2; ++i) {
        NetSqlRecord combination(db()->base_modele()->getNsTable(TableDeclinaison::TABLE_NAME), db());
        combination.setValue(QStringLiteral("fk_product_id"), full);
        // Only the first of the two combinations is the default one.
        combination.setValue(FormDeclinaison::F_IS_DEFAULT, i == 0);
        Errorable error;
        QVERIFY2(combination.saveAndMarkAsUpdated(&error), qPrintable(error.errorMessage()));
    }
    QString why;
    QVERIFY2(synchroniseAsDashboard(mServers, &why), qPrintable(why));
    QCOMPARE(hostUnids(), localUnids());
    const NetSqlTable* products = db()->base_modele()->getNsTable(TableProduct::TABLE_NAME);
    // Three names are filled in and %4 stays open, for the lambda below to put in the id of the
    // product asked for.
    const QString unidOf = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4")
                               .arg(products->fieldUnid()->sqlName(), products->sqlName(), products->fieldId()->sqlName());
    // Goes through db() at each call, so it still works after the project was closed and reopened.
    // A missing row gives an empty string.
    const auto unid = [this, &unidOf](long long id) {
        QSqlQuery query(db()->database());
        return query.exec(unidOf.arg(id)) && query.next() ? query.value(0).toString() : QString();
    };
    // Remembered from before the write, to tell at the end which of two products sharing a unique
    // id kept it.
    const QString secondUnid = unid(second);
    // Done while the project is still open, since unid() reads from it. A row uses only some of
    // the markers, and replace() simply leaves a statement alone when one is absent.
    sql.replace(QStringLiteral("%1"), QString::number(first))
        .replace(QStringLiteral("%2"), unid(first))
        .replace(QStringLiteral("%3"), QString::number(second))
        .replace(QStringLiteral("%4"), unid(second))
        .replace(QStringLiteral("%5"), QString::number(full));
    const QString file = db()->filePath();
    if (!whileOpen)
        ProjectShop::instance()->closeProject();
    const bool written = runShell(file, QStringLiteral("PRAGMA busy_timeout = 20000;\n") + sql, &why);
    // The shell must succeed exactly when no refusal is expected. The next check holds for a
    // successful write too, as any string contains the empty one.
    QVERIFY2(written == refusal.isEmpty(), qPrintable(why));
    QVERIFY2(why.contains(refusal), qPrintable(why));
    if (!whileOpen)
        QVERIFY2(ProjectShop::instance()->openProject(QFileInfo(file).absolutePath(), false, nullptr),
                 qPrintable(ProjectShop::instance()->errorMessage()));
    QTRY_COMPARE_WITH_TIMEOUT(localId(QStringLiteral("SELECT COUNT(*) FROM changes_to_record")), 0LL, 20000);
    long long pending = 0;
    QVERIFY(ChangeLogWriter::countPending(db(), pending));
    // The row that writes a value again is recognised by its SQL, which must keep the text "=
    // vc_32_reference".
    if (!refusal.isEmpty() || sql.contains(QStringLiteral("= vc_32_reference")))
        QCOMPARE(pending, 0LL);
    // Checked before synchronising: recording the change must by itself have dealt with texts and
    // combinations whose product is gone.
    QVERIFY(danglingRowsOfOpenProject().isEmpty());
    QVERIFY2(synchroniseAsDashboard(mServers, &why), qPrintable(why));
    QCOMPARE(hostUnids(), localUnids());
    QCOMPARE(hostPrices(), localPrices());
    // The product nobody touched kept its unique id.
    if (sql.contains(QStringLiteral("DROP INDEX")))
        QVERIFY(unid(second) == secondUnid && unid(first) != secondUnid);
}

void TestChangesElsewhereOnHost::writtenDuringASynchronisation_data()
{
    QTest::addColumn<int>("run");
    // Runs alike: a unique id changed while its row waits to be sent doubled a product once in
    // a few runs.
    for (int run = 1; run <= 3; ++run)
        QTest::newRow(qPrintable(QStringLiteral("run %1").arg(run))) << run;
}

// While a synchronisation sends many products, another program raises their prices and tries to
// change unique ids: refused, and after one more synchronisation the shop holds the desktop's
// products, each once, at the desktop's prices.
void TestChangesElsewhereOnHost::writtenDuringASynchronisation()
{
    QFETCH(int, run);
    // Enough for the send to take several batches (the on-host size stays small for CI).
    const int many = 1500;
    // The first run to execute creates the products and later runs reuse them, so a single run
    // chosen on the command line works as well. One transaction covers the 1500 saves instead of
    // one for each.
    if (mFirstOfMany < 0) {
        TransactionSqlToken token(db());
        for (int i = 0; i < many; ++i) {
            const long long id = saveProduct(QStringLiteral("Many %1").arg(i), 10 + i % 50);
            QVERIFY(id > 0);
            if (i == 0)
                mFirstOfMany = id;
        }
        QVERIFY(token.commit());
    }
    const NetSqlTable* products = db()->base_modele()->getNsTable(TableProduct::TABLE_NAME);
    // Ids grow as rows are inserted, so "from the first one on" selects the whole set without a
    // list, and leaves out the products of earlier tests.
    const QString ofMany = QStringLiteral(" WHERE %1 >= %2").arg(products->fieldId()->sqlName()).arg(mFirstOfMany);
    // %3 stays open for the amount. The raises add up over the runs: the first product goes from
    // 10 to 11.25 in run 1 (+1, +0.25), then to 13.5 in run 2 (+2, +0.25).
    const QString raise = QStringLiteral("UPDATE %1 SET %2 = %2 + %3").arg(products->sqlName(), products->getField(FormProduct::F_PRICE)->sqlName());
    QString why;
    const QString file = db()->filePath();
    // Every product waits to be sent.
    QVERIFY2(runShell(file, QStringLiteral("PRAGMA busy_timeout = 20000;\n") + raise.arg(run) + ofMany + QLatin1Char(';'), &why),
             qPrintable(why));
    // Until the marks are recorded, the synchronisation would find only part of the products to
    // send.
    QTRY_COMPARE_WITH_TIMEOUT(localId(QStringLiteral("SELECT COUNT(*) FROM changes_to_record")), 0LL, 20000);
    BaseThreadSynchroGlobal* synchro = ProjectShop::instance()->threadSync();
    // Listens before the synchronisation starts, so that its end cannot be missed, however early
    // it comes.
    QSignalSpy finished(synchro, &BaseThreadSynchroGlobal::syncFinished);
    QVERIFY(ProjectShop::instance()->syncServer());
    // The synchronisation is under way and may hold the file's lock, so the shell is given 60
    // seconds. Prices raised now may concern products already sent, which the second
    // synchronisation has to send again.
    QVERIFY2(runShell(file, QStringLiteral("PRAGMA busy_timeout = 60000;\n") + raise.arg(0.25) + ofMany + QLatin1Char(';'), &why),
             qPrintable(why));
    // Asks for a new unique id on each row whose id is a multiple of 400. Among 1500 consecutive
    // ids there are three or four, so there is a row for the file to refuse.
    const QString unids = QStringLiteral("PRAGMA busy_timeout = 60000;\nUPDATE %1 SET %2 = 'during-%3-' || %4%5 AND %4 % 400 = 0;")
                              .arg(products->sqlName(), products->fieldUnid()->sqlName())
                              .arg(run)
                              .arg(products->fieldId()->sqlName(), ofMany);
    QVERIFY(!runShell(file, unids, &why));
    QVERIFY2(why.contains(QStringLiteral("keys the shop knows it by")), qPrintable(why));
    // wait() sees only a signal emitted after it is called; the second test covers an end that
    // came while the shell was running.
    QVERIFY(finished.wait(300000) || !finished.isEmpty());
    // The signal comes from a thread that may still be finishing, so its real end is awaited
    // before another synchronisation is started.
    synchro->wait();
    QVERIFY2(synchroniseAsDashboard(mServers, &why), qPrintable(why));
    // The shell's error shows that the statement was refused; this shows that none of its values
    // stayed in the file.
    QCOMPARE(localId(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 LIKE 'during-%'").arg(products->sqlName(), products->fieldUnid()->sqlName())),
             0LL);
    // The prices, being keyed by unique id, would hide a product sent twice, so the ids are
    // compared first, doubles included.
    QCOMPARE(hostUnids(), localUnids());
    QCOMPARE(hostPrices(), localPrices());
}

// A product editor open while another program renames its product shows the new name; once the
// merchant edits it, a rename elsewhere leaves the merchant's values and says so.
void TestChangesElsewhereOnHost::openEditorFollowsAnotherProgram()
{
    const long long id = saveProduct(QStringLiteral("Editor follows"), 10);
    QVERIFY(id > 0);
    const NetSqlTableLocalized* texts = db()->base_modele()->getNsTableLocalized(TableProduct::TABLE_NAME);
    // %4 and %5 stay open for the new name and the product's id, filled in that order at each use.
    // The rename touches the product's text in each language.
    const QString rename = QStringLiteral("PRAGMA busy_timeout = 20000;\nUPDATE %1 SET %2 = '%4' WHERE %3 = %5;")
                               .arg(texts->sqlName(), texts->getField(FormProduct::F_LOC_NAME)->sqlName(),
                                    texts->fieldMainId()->sqlName());
    // Declared before the frame, which keeps a pointer to it, so that it is destroyed after the
    // frame.
    DocumentProduct product(db(), GlobalNexaDBEventDispatcher::currentIdLang());
    QVERIFY(product.load(id));
    FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    auto* name = frame.findChild<QLineEdit*>(QStringLiteral("edit_product_name"));
    auto* reference = frame.findChild<QLineEdit*>(QStringLiteral("edit_reference"));
    QVERIFY(name && reference && name->isVisible() && reference->isVisible());
    QCOMPARE(name->text(), QStringLiteral("Editor follows"));
    QString why;
    QVERIFY2(runShell(db()->filePath(), rename.arg(QStringLiteral("Renamed elsewhere")).arg(id), &why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(name->text(), QStringLiteral("Renamed elsewhere"), 20000);
    // Following the other program must not count as an edit by the merchant, or the next rename
    // would be taken for a conflict.
    QVERIFY(!frame.buttonSave()->isEnabled());

    reference->setFocus();
    // Real key presses, so that the editor sees an edit by the merchant; the Save button becoming
    // enabled confirms it.
    QTest::keyClicks(reference, QStringLiteral("REF-9"));
    QVERIFY(frame.buttonSave()->isEnabled());
    // Looks through the visible labels only, so a warning that exists but is hidden does not count
    // as told.
    const auto told = [&frame] {
        for (QLabel* label : frame.findChildren<QLabel*>()) {
            if (label->isVisible() && label->text().contains(QStringLiteral("changed outside this window")))
                return true;
        }
        return false;
    };
    // Another product renamed: nothing to say.
    const long long other = saveProduct(QStringLiteral("Another one"), 12);
    QVERIFY2(runShell(db()->filePath(), rename.arg(QStringLiteral("Another, renamed")).arg(other), &why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(localId(QStringLiteral("SELECT COUNT(*) FROM changes_to_record")), 0LL, 20000);
    // The absence of a warning proves something only once the editor had time to show one: the
    // change is recorded, then two more periods of the watcher go by.
    QTest::qWait(2 * OutsideWritesWatcher::LOOK_EVERY_MS);
    QVERIFY(!told());
    QVERIFY2(runShell(db()->filePath(), rename.arg(QStringLiteral("Renamed again")).arg(id), &why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(told(), 20000);
    // The name stays at the first rename, which was loaded before the merchant's edit; "Renamed
    // again" is announced but not put in its place.
    QCOMPARE(name->text(), QStringLiteral("Renamed elsewhere"));
    QCOMPARE(reference->text(), QStringLiteral("REF-9"));
}

// The disk fills while another program's change waits to be recorded (SQLite's error, raised by
// the file: a disk can't be filled here): the dashboard tells the merchant in words; once there is
// room again it is recorded at the next try, the banner goes, and one synchronisation later the
// shop has it.
void TestChangesElsewhereOnHost::recordingThatFailsIsToldAndTriedAgain()
{
    const long long id = saveProduct(QStringLiteral("Disk full"), 10);
    QVERIFY(id > 0);
    QString why;
    QVERIFY2(synchroniseAsDashboard(mServers, &why), qPrintable(why));
    DashboardWidget dashboard;
    dashboard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dashboard));
    auto* banner = dashboard.findChild<WidgetGlobalWarning*>();
    QVERIFY(banner && !banner->isMessageVisible());
    const NetSqlTable* products = db()->base_modele()->getNsTable(TableProduct::TABLE_NAME);
    const QString log = db()->base_modele()->getTable(TableChangeLog::TABLE_NAME)->sqlName();
    // The trigger aborts each insertion into the change log with SQLite's words for a full disk.
    // The price is still written, since the product's table accepts it; only its recording fails.
    QVERIFY2(runShell(db()->filePath(),
                      QStringLiteral("PRAGMA busy_timeout = 20000;\nCREATE TRIGGER disk_full BEFORE INSERT ON %1 BEGIN "
                                     "SELECT RAISE(ABORT, 'database or disk is full'); END;\nUPDATE %2 SET %3 = 44 WHERE %4 = %5;")
                          .arg(log, products->sqlName(), products->getField(FormProduct::F_PRICE)->sqlName(),
                               products->fieldId()->sqlName())
                          .arg(id),
                      &why),
             qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(banner->isMessageVisible(), 20000);
    QVERIFY2(banner->message().contains(QStringLiteral("disk holding the project is full")), qPrintable(banner->message()));
    QVERIFY(banner->message().contains(QStringLiteral("nothing is lost")));
    // The mark is still there, which is what makes another try possible and the banner's promise
    // true.
    QCOMPARE(localId(QStringLiteral("SELECT COUNT(*) FROM changes_to_record")), 1LL);
    // Only the trigger is removed and no product is written, so what gets recorded next can only
    // be the change that failed before.
    QVERIFY2(runShell(db()->filePath(), QStringLiteral("PRAGMA busy_timeout = 20000;\nDROP TRIGGER disk_full;"), &why),
             qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(localId(QStringLiteral("SELECT COUNT(*) FROM changes_to_record")), 0LL, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!banner->isMessageVisible(), 20000);
    QVERIFY2(synchroniseAsDashboard(mServers, &why), qPrintable(why));
    QCOMPARE(hostPrices(), localPrices());
    // The product is found by its price, then looked up on the host by unique id. If no local
    // product cost 44 the key would be empty, the host's value 0, and the check would fail.
    QCOMPARE(hostPrices().value(localPrices().key(44)), 44.0);
}

TM_REGISTER_TEST(TestChangesElsewhereOnHost);
#include "tst_changes_elsewhere_on_host.moc"
