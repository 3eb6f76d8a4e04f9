// The structure update of a shop's database on its host (FTP, Apache with mod_php, MariaDB on
// 127.0.0.1): an older shop brought up to the model by the installer with its rows kept,
// differences that are not additive reported and left alone, and the structure tester's
// scenarios on scratch tables of their own.
#include "MissingPart.h"
#include "DemoShopOnHost.h"
#include "TestMain.h"

#include "DatabaseTestSource1.h"
#include "FTPCurl.h"
#include "MariaDbDialect.h"
#include "NetSqlTable.h"
#include "ServerStructureUpdate.h"
#include "ServerTester.h"
#include "SqlSynchroContext.h"
#include "SyncStructureTester.h"
#include "SystemTables.h"
#include "TestSyncStructScenario.h"

#include <QRegularExpression>
#include <algorithm>
#include <QTemporaryDir>

namespace {

// Installs shops on a local host, changes their databases with raw SQL, runs the installation
// again and checks both the differences it reports and what the database then holds. Server names
// of tables, columns, indexes and keys are worked out from the open project's model through
// MariaDbDialect, so the SQL follows the model. The three update tests work on a shop of their own
// from installedShop(), while the tester and runner tests share mShop and compare its table list
// before and after. The project opened in initTestCase() has to stay open throughout, because
// model() reads from it.
const QString UPDATE_ADMIN_PASSWORD = QStringLiteral("Adm1n-of-the-shop");

// Two models given to the tester as they are.
class ModelScenario : public TestSyncStructScenario
{
public:
    // Takes over both models: the tests pass freshly made objects and never delete them
    // themselves.
    ModelScenario(Database* source, Database* target) : TestSyncStructScenario("models"), mSource(source), mTarget(target) {}
    // The models live as long as the scenario, so target() can still be asked for tables and
    // fields after the run, as testerScenarioPasses() does to work out a column name.
    ~ModelScenario() override
    {
        delete mTarget;
        delete mSource;
    }
    Database* source() override { return mSource; }
    Database* target() override { return mTarget; }

private:
    Database* mSource;
    Database* mTarget;
};

// The framework's synchronised tables of today, whole.
class FrameworkTables : public Database
{
public:
    FrameworkTables()
    {
        new TableLang(this);
        new TableEmailPooling(this);
    }
};

// The languages' table of today, and a note table whose "label" column is a string or a number.
class ConflictingModel : public Database
{
public:
    // With withNotes false there is no note table at all and numberLabel has no effect: (true,
    // false) is the languages' table alone, whereas (true, true) adds a note table with a number
    // as label.
    explicit ConflictingModel(bool numberLabel, bool withNotes)
    {
        new TableLang(this);
        if (withNotes) {
            NetSqlTable* notes = new NetSqlTable("note", this);
            // The length of 40 comes back in testerReportsWhatItCannotApply(), where the old
            // string column is found on the server as varchar(40).
            new Field(notes, "label", numberLabel ? FieldTypeDef::TypeInt : FieldTypeDef::TypeVarchar, 40);
        }
    }
};

// Kind, table, name and applied must all match in the same entry. A difference that was reported
// but not applied therefore does not count when applied is true, and differences about a whole
// table are looked up with an empty name.
bool hasDifference(const QList<StructureDifference>& differences, StructureDifference::Kind kind,
                   const QString& table, const QString& name, bool applied)
{
    for (const StructureDifference& difference : differences) {
        if (difference.kind == kind && difference.table == table && difference.name == name && difference.applied == applied)
            return true;
    }
    return false;
}

// An empty list gives an empty string, so comparing the result with QString() checks that nothing
// differs and prints the differences when something does.
QString describe(const QList<StructureDifference>& differences)
{
    QStringList lines;
    for (const StructureDifference& difference : differences)
        lines << difference.toString();
    return lines.join('\n');
}

} // namespace

class TestStructureUpdate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The project has to be open before a shop is installed, since installedShop() installs
        // the open project.
        TM_VERIFY_ON_HOST(openDemoShopOnHost(mServers, mDir));
        // This shop is for the tester and runner tests. The update tests damage shops of their
        // own, so their changes never reach it.
        QVERIFY(installedShop(&mShop));
    }

    void cleanupTestCase()
    {
        ProjectShop::instance()->closeProject();
        mServers.stop();
    }

    // A shop installed by an older model (its languages without their code, no e-mail pool, no
    // index on the server version that the receive reads by): installing again adds the column,
    // the indexes and the table; the rows stay.
    void olderShopUpdatedWithRowsKept()
    {
        ServerSettings settings;
        QVERIFY(installedShop(&settings));
        const QString database = settings.sqlSettings().database();
        const Table* langTable = model()->getTable(TableLang::TABLE_NAME);
        const QString lang = serverName(langTable);
        const QString pool = serverName(model()->getTable(TableEmailPooling::TABLE_NAME));
        const QString code = MariaDbDialect().columnName(langTable->getField(TableLang::F_LANG_CODE));
        // The cast gives access to fieldUnid() and fieldVersionServer(), which are called on
        // NetSqlTable here; it is unchecked, so the table has to be one of the synchronised ones.
        const QString unid = MariaDbDialect().columnName(static_cast<const NetSqlTable*>(langTable)->fieldUnid());
        const QString version = MariaDbDialect().columnName(static_cast<const NetSqlTable*>(langTable)->fieldVersionServer());
        const QList<Table::Index> indexes = MariaDbDialect::serverIndexesOf(langTable);
        // The index is recognised by its one field having the ServerVersion role, not by a name.
        // An index that merely includes that field among others does not match.
        const auto versionIndex = std::find_if(indexes.begin(), indexes.end(), [](const Table::Index& index) {
            return index.fields.size() == 1 && index.fields.first()->role() == FieldRole::ServerVersion;
        });
        // Must come before the iterator is dereferenced for the index name.
        QVERIFY(versionIndex != indexes.end());
        const QString versionIndexName = MariaDbDialect::indexName(langTable, *versionIndex);
        QString problem;
        // Takes the shop back to the older structure. The rows are inserted last, once the code
        // column is gone, so they are true rows of the older table; they give just the unid and
        // leave the other columns to their defaults.
        QVERIFY2(mServers.database().runStatements({QStringLiteral("DROP TABLE `%1`").arg(pool),
                                                    QStringLiteral("DROP INDEX `%1` ON `%2`").arg(versionIndexName, lang),
                                                    QStringLiteral("ALTER TABLE `%1` DROP COLUMN `%2`").arg(lang, code),
                                                    QStringLiteral("INSERT INTO `%1` (`%2`) VALUES ('unid-a'), ('unid-b')").arg(lang, unid)},
                                                   database, &problem), qPrintable(problem));
        // Sorting by the first column, here and in the later query, lets the rows be paired by
        // position.
        const QStringList rowsBefore = mServers.database().rows(QStringLiteral("SELECT * FROM `%1` ORDER BY 1").arg(lang), database);
        // Two rows in total also shows that the fresh installation had left this table empty.
        QCOMPARE(rowsBefore.size(), 2);

        // Same settings as the first installation, so this one meets the existing database and has
        // to update it.
        ServerInstallOperation update(settings, ProjectShop::instance(), UPDATE_ADMIN_PASSWORD);
        QVERIFY2(update.run(), qPrintable(update.errorMessage()));
        const QList<StructureDifference> differences = update.structureDifferences();
        QVERIFY2(hasDifference(differences, StructureDifference::MissingTable, pool, "", true), qPrintable(describe(differences)));
        QVERIFY2(hasDifference(differences, StructureDifference::MissingColumn, lang, code, true), qPrintable(describe(differences)));
        // This index is looked for although no statement above names it as such: MariaDB takes a
        // dropped column out of its indexes, and an index left without columns disappears with it.
        QVERIFY2(hasDifference(differences, StructureDifference::MissingIndex, lang,
                               MariaDbDialect::indexName(langTable, langTable->indexes().first()), true), qPrintable(describe(differences)));
        QVERIFY2(hasDifference(differences, StructureDifference::MissingIndex, lang, versionIndexName, true),
                 qPrintable(describe(differences)));
        // Whatever else the update reported must also be additive and applied; a single entry left
        // alone fails the test.
        for (const StructureDifference& difference : differences)
            QVERIFY2(difference.applied && difference.isAdditive(), qPrintable(difference.toString()));

        // The rows are those of before, with the new column empty.
        const QStringList rowsAfter = mServers.database().rows(
            QStringLiteral("SELECT *, `%2` IS NULL FROM `%1` ORDER BY 1").arg(lang, code), database);
        QCOMPARE(rowsAfter.size(), 2);
        for (int i = 0; i < rowsAfter.size(); ++i) {
            // A prefix comparison is enough because the new column comes after the old ones and
            // the IS NULL flag after that: a row "x<tab>y" before becomes
            // "x<tab>y<tab>code<tab>1". It would fail if the column were added anywhere but at the
            // end.
            QVERIFY2(rowsAfter.at(i).startsWith(rowsBefore.at(i)), qPrintable(rowsAfter.at(i)));
            // The last value is the IS NULL flag, 1 when the code of the row is NULL.
            QVERIFY(rowsAfter.at(i).endsWith("\t1"));
        }
        // An underscore in a LIKE pattern matches any one character, so comparing with a list of
        // one name also checks that no similar table was caught.
        QCOMPARE(mServers.database().rows(QStringLiteral("SHOW TABLES LIKE '%1'").arg(pool), database), QStringList{pool});
        QCOMPARE(structureLeft(settings), QString());
        // The receive's page of a table is read through that index, not by sorting the table.
        const QStringList plan = mServers.database().rows(
            QStringLiteral("EXPLAIN SELECT * FROM `%1` WHERE `%2` > 0 ORDER BY `%2` LIMIT 501").arg(lang, version), database);
        // EXPLAIN gives one row for a query reading a single table, so the first row holds the
        // whole plan.
        QCOMPARE(plan.size(), 1);
        // MariaDB notes "Using filesort" in the plan when it has to sort rows itself; the index
        // must be named and that note absent.
        QVERIFY2(plan.first().contains(versionIndexName) && !plan.first().contains("filesort"), qPrintable(plan.first()));

        // Up to date: a further run finds nothing.
        ServerInstallOperation again(settings, ProjectShop::instance(), UPDATE_ADMIN_PASSWORD);
        QVERIFY2(again.run(), qPrintable(again.errorMessage()));
        QCOMPARE(describe(again.structureDifferences()), QString());
    }

    // Another type, a column and a table the model does not have: reported, never applied;
    // the install finishes and every value stays.
    void nonAdditiveDifferencesReportedNotApplied()
    {
        ServerSettings settings;
        QVERIFY(installedShop(&settings));
        const QString database = settings.sqlSettings().database();
        const Table* langTable = model()->getTable(TableLang::TABLE_NAME);
        const QString lang = serverName(langTable);
        const QString code = MariaDbDialect().columnName(langTable->getField(TableLang::F_LANG_CODE));
        QString problem;
        // The order matters: legacy_note exists with its default before the row is inserted, so
        // the row receives 'kept' without naming the column. The value 'fr-fr' has 5 characters
        // and fits the narrowed VARCHAR(8).
        QVERIFY2(mServers.database().runStatements(
                     {QStringLiteral("ALTER TABLE `%1` MODIFY `%2` VARCHAR(8)").arg(lang, code),
                      QStringLiteral("ALTER TABLE `%1` ADD COLUMN legacy_note VARCHAR(20) DEFAULT 'kept'").arg(lang),
                      QStringLiteral("INSERT INTO `%1` (`%2`) VALUES ('fr-fr')").arg(lang, code),
                      QStringLiteral("CREATE TABLE shop_legacy (id INT)"), QStringLiteral("INSERT INTO shop_legacy VALUES (7)")},
                     database, &problem), qPrintable(problem));

        ServerInstallOperation update(settings, ProjectShop::instance(), UPDATE_ADMIN_PASSWORD);
        QVERIFY2(update.run(), qPrintable(update.errorMessage()));
        const QList<StructureDifference> differences = update.structureDifferences();
        // The exact count matters as much as the entries: a fourth difference would mean that
        // something untouched by the statements above was reported too.
        QCOMPARE(differences.size(), 3);
        QVERIFY2(hasDifference(differences, StructureDifference::OtherType, lang, code, false), qPrintable(describe(differences)));
        QVERIFY2(hasDifference(differences, StructureDifference::ExtraColumn, lang, "legacy_note", false), qPrintable(describe(differences)));
        QVERIFY2(hasDifference(differences, StructureDifference::ExtraTable, "shop_legacy", "", false), qPrintable(describe(differences)));
        // The type difference may stand before or after the extra column, so the first two places
        // are considered. The check above has already shown that the entry exists.
        const StructureDifference type = differences.at(0).kind == StructureDifference::OtherType ? differences.at(0) : differences.at(1);
        // The expected type is the model's and the found one the server's, narrowed above from 16
        // to 8.
        QCOMPARE(type.expected, QString("varchar(16)"));
        QCOMPARE(type.found, QString("varchar(8)"));

        // Asks the server itself, so the check does not rest on what the update says it left
        // alone.
        QCOMPARE(mServers.database().rows(QStringLiteral("SELECT COLUMN_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = '%1' "
                                                         "AND TABLE_NAME = '%2' AND COLUMN_NAME = '%3'").arg(database, lang, code)),
                 QStringList{"varchar(8)"});
        QCOMPARE(mServers.database().rows(QStringLiteral("SELECT `%2`, legacy_note FROM `%1`").arg(lang, code), database),
                 QStringList{"fr-fr\tkept"});
        QCOMPARE(mServers.database().rows("SELECT id FROM shop_legacy", database), QStringList{"7"});
    }

    // A shop made before an order's addresses and a customer's promo-code uses had their keys:
    // an address whose order is gone goes, and a use whose customer is gone stays under no
    // customer, as the keys' delete rules would have done; then the keys are made. The other
    // rows stay.
    void rowsANewKeyWouldRefuseGoFirst()
    {
        ServerSettings settings;
        QVERIFY(installedShop(&settings));
        const QString database = settings.sqlSettings().database();
        // Key names are made with the same "shop" context that serverName() uses for the tables;
        // another context could give names that do not match the installed keys.
        const SqlSynchroContext context("shop");
        const MariaDbDialect dialect;
        const auto* orders = static_cast<const NetSqlTable*>(model()->getTable("shop_order"));
        const auto* addresses = static_cast<const NetSqlTable*>(model()->getTable("order_address"));
        const auto* uses = static_cast<const NetSqlTable*>(model()->getTable("promo_code_accepted"));
        // The key's field is looked up by the table it refers to; the check below stops the test
        // if either key is absent from the model, before the pointers are used.
        const Field* addressKey = addresses->foreignKeyOnTable(orders->name());
        const Field* useKey = uses->foreignKeyOnTable("customer_account");
        QVERIFY(addressKey && useKey);
        const QString order = serverName(orders), address = serverName(addresses), use = serverName(uses);
        const QString orderId = dialect.columnName(orders->fieldId()), orderUnid = dialect.columnName(orders->fieldUnid());
        const QString addressUnid = dialect.columnName(addresses->fieldUnid()), addressOrder = dialect.columnName(addressKey);
        const QString useUnid = dialect.columnName(uses->fieldUnid()), useCustomer = dialect.columnName(useKey);
        QString problem;
        // The keys have to go first, as MariaDB would otherwise refuse rows pointing at 999999, an
        // id that no order or customer has here. The kept address takes the id of 'order-kept'
        // through a SELECT, because the server assigns that id on insertion.
        QVERIFY2(mServers.database().runStatements(
                     {QStringLiteral("ALTER TABLE `%1` DROP FOREIGN KEY `%2`")
                          .arg(address, MariaDbDialect::foreignKeyName(addressKey, &context)),
                      QStringLiteral("ALTER TABLE `%1` DROP FOREIGN KEY `%2`").arg(use, MariaDbDialect::foreignKeyName(useKey, &context)),
                      QStringLiteral("INSERT INTO `%1` (`%2`) VALUES ('order-kept')").arg(order, orderUnid),
                      QStringLiteral("INSERT INTO `%1` (`%2`, `%3`) VALUES ('address-orphan', 999999)").arg(address, addressUnid, addressOrder),
                      QStringLiteral("INSERT INTO `%1` (`%2`, `%3`) SELECT 'address-kept', `%4` FROM `%5` WHERE `%6` = 'order-kept'")
                          .arg(address, addressUnid, addressOrder, orderId, order, orderUnid),
                      QStringLiteral("INSERT INTO `%1` (`%2`, `%3`) VALUES ('use-orphan', 999999)").arg(use, useUnid, useCustomer)},
                     database, &problem),
                 qPrintable(problem));

        ServerInstallOperation update(settings, ProjectShop::instance(), UPDATE_ADMIN_PASSWORD);
        QVERIFY2(update.run(), qPrintable(update.errorMessage()));
        const QList<StructureDifference> differences = update.structureDifferences();
        QVERIFY2(hasDifference(differences, StructureDifference::MissingForeignKey, address,
                               MariaDbDialect::foreignKeyName(addressKey, &context), true),
                 qPrintable(describe(differences)));
        QVERIFY2(hasDifference(differences, StructureDifference::MissingForeignKey, use,
                               MariaDbDialect::foreignKeyName(useKey, &context), true),
                 qPrintable(describe(differences)));
        // The orphan address is deleted and the one with an existing order remains, so the
        // clean-up follows the reference and does not empty the table.
        QCOMPARE(mServers.database().rows(QStringLiteral("SELECT `%2` FROM `%1`").arg(address, addressUnid), database),
                 QStringList{"address-kept"});
        // The use survives with its customer set to NULL, which IFNULL turns into 'none' so that
        // it can be compared as text.
        QCOMPARE(mServers.database().rows(QStringLiteral("SELECT `%2`, IFNULL(`%3`, 'none') FROM `%1`").arg(use, useUnid, useCustomer),
                                          database),
                 QStringList{"use-orphan\tnone"});
        QCOMPARE(structureLeft(settings), QString());
    }

    // The framework's older test model brought up to today's tables: every missing column is
    // added, nothing differs afterwards, and the scratch tables are gone; the shop's own tables
    // are not touched.
    void testerScenarioPasses()
    {
        const QStringList shopTables = tablesOf(mShop);
        SyncStructureTester tester(mShop);
        // The source is the older model and the target today's: the scratch tables start as the
        // first and are updated to the second.
        ModelScenario* scenario = new ModelScenario(new DatabaseTestSource1, new FrameworkTables);
        tester.append(scenario);
        QVERIFY(tester.runScenarios());
        QVERIFY(scenario->hasRun());
        QVERIFY2(scenario->passed(), qPrintable(scenario->errorMessage() + describe(scenario->remainingDifferences())));
        const QList<StructureDifference> update = scenario->updateDifferences();
        QVERIFY2(update.size() >= 3, qPrintable(describe(update)));
        // Each change must be applied and fall on a table with the scratch prefix, which is how
        // the test sees that the update kept to its own tables.
        for (const StructureDifference& difference : update)
            QVERIFY2(difference.applied && difference.table.startsWith("nxst"), qPrintable(difference.toString()));
        // A scratch name is "nxst", eight lower-case hexadecimal digits, an underscore and the
        // table's name, so a prefix can look like "nxst0a1b2c3d_".
        const QRegularExpression scratch("^nxst[0-9a-f]{8}_" + TableEmailPooling::TABLE_NAME + "$");
        const QString bodyColumn = MariaDbDialect().columnName(
            scenario->target()->getTable(TableEmailPooling::TABLE_NAME)->getField(TableEmailPooling::F_BODY));
        // Becomes true once one added column is the e-mail pool's body, and stays true for the
        // remaining entries.
        bool body = false;
        for (const StructureDifference& difference : update)
            body = body || (difference.kind == StructureDifference::MissingColumn && scratch.match(difference.table).hasMatch()
                            && difference.name == bodyColumn);
        QVERIFY2(body, qPrintable(describe(update)));
        QCOMPARE(tablesOf(mShop), shopTables);
    }

    // A table the target no longer has and a column whose type changed stay different after the
    // update: the scenario fails and says so, and the scratch tables are dropped all the same.
    void testerReportsWhatItCannotApply()
    {
        const QStringList shopTables = tablesOf(mShop);
        SyncStructureTester tester(mShop);
        // The first scenario loses the whole note table. The second keeps it and turns its label
        // from a string into a number, which tests a column conflict apart from a table conflict.
        ModelScenario* scenario = new ModelScenario(new ConflictingModel(false, true), new ConflictingModel(true, false));
        ModelScenario* numbers = new ModelScenario(new ConflictingModel(false, true), new ConflictingModel(true, true));
        tester.append(scenario);
        tester.append(numbers);
        QVERIFY(!tester.runScenarios());
        // No error message: the scenario ran through, and it fails because of the difference that
        // remains, not because a step broke.
        QVERIFY(scenario->errorMessage().isEmpty());
        QVERIFY(!scenario->passed());
        const QList<StructureDifference> left = scenario->remainingDifferences();
        // Both models share the languages' table, so the note table is the one thing left over.
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().kind, StructureDifference::ExtraTable);
        QVERIFY(!left.first().applied);
        // A column whose type changed has another name on the server: the new one is added, the
        // old one stays with its values.
        QVERIFY(!numbers->passed());
        QCOMPARE(numbers->remainingDifferences().size(), 1);
        const StructureDifference old = numbers->remainingDifferences().first();
        QCOMPARE(old.kind, StructureDifference::ExtraColumn);
        // The server's column name ends with the model's name. Old and new share that ending,
        // which is why the full names are compared below.
        QVERIFY2(old.name.endsWith("label") && !old.applied, qPrintable(old.toString()));
        QCOMPARE(old.found, QString("varchar(40)"));
        const QString added = MariaDbDialect().columnName(numbers->target()->getTable("note")->getField("label"));
        QVERIFY(added != old.name);
        // The same update pass adds the new column and reports the old one without applying
        // anything to it, so both entries are expected in updateDifferences().
        QVERIFY2(hasDifference(numbers->updateDifferences(), StructureDifference::MissingColumn, old.table, added, true),
                 qPrintable(describe(numbers->updateDifferences())));
        QVERIFY(hasDifference(numbers->updateDifferences(), StructureDifference::ExtraColumn, old.table, old.name, false));
        QCOMPARE(tablesOf(mShop), shopTables);
    }

    // The runner drops scratch tables only, and never stays on the host.
    void runnerRefusesOthers()
    {
        const QStringList shopTables = tablesOf(mShop);
        FTPCurl ftp;
        QString why;
        QVERIFY2(ServerTester::setUpFtp(ftp, mShop, &why), qPrintable(why));
        ServerStructureUpdate update(mShop, CurlClient::Options());
        // "shop" is the prefix context of the real tables, so accepting it would drop the shop's
        // own data.
        QVERIFY(!update.dropTestTables(ftp, "shop"));
        QVERIFY2(update.errorMessage().contains("scratch prefix"), qPrintable(update.errorMessage()));
        // Right start and right length, but the last character is not a hexadecimal digit: "nxst"
        // followed by "0000000g". Checking the start of the prefix alone would let it through.
        QVERIFY(!update.dropTestTables(ftp, "nxst0000000g"));
        QCOMPARE(tablesOf(mShop), shopTables);

        // The servers run on this machine, so the shop's FTP folder can be listed directly on
        // disk.
        const QString folder = mServers.root() + "/" + mShop.ftpFolder();
        // Nothing may be there yet, neither from the installation nor from the refused calls; this
        // also makes the listing after the run meaningful.
        QStringList names = QDir(folder).entryList({ServerStructureUpdate::RUNNER_PREFIX + "*"}, QDir::Files);
        QCOMPARE(names, QStringList());
        // An empty plan is enough to have the runner used once; what counts is that its file is
        // gone from the folder afterwards.
        QVERIFY(update.run(ftp, QJsonObject(), false));
        names = QDir(folder).entryList({ServerStructureUpdate::RUNNER_PREFIX + "*"}, QDir::Files);
        QCOMPARE(names, QStringList());
    }

private:
    // The model belongs to the open project, so the pointers taken from it are good until
    // closeProject().
    const Database* model() const { return ProjectShop::instance()->base_modele(); }

    QString serverName(const Table* table) const
    {
        const SqlSynchroContext context("shop");
        return MariaDbDialect().tableName(table, &context);
    }

    // A new shop folder and database with the demo shop installed.
    bool installedShop(ServerSettings* settings)
    {
        // Each call raises the counter first, giving upshop1, upshop2 and so on, so no test meets
        // the tables of another. A failure is printed as a warning and returned as false, for the
        // caller's QVERIFY to stop the test.
        QString why;
        if (installOpenProject(mServers, QStringLiteral("upshop") + QString::number(++mShops), UPDATE_ADMIN_PASSWORD, settings, &why))
            return true;
        qWarning("%s", qPrintable(why));
        return false;
    }

    QStringList tablesOf(const ServerSettings& settings)
    {
        return mServers.database().rows(QStringLiteral("SHOW TABLES"), settings.sqlSettings().database());
    }

    // What still differs between the model and the shop's database, one line each.
    QString structureLeft(const ServerSettings& settings) const
    {
        // A failed connection or run returns its message instead of a list of differences. Callers
        // compare with an empty string, so such a failure cannot pass for a matching structure and
        // its reason shows in the test output.
        FTPCurl ftp;
        QString why;
        if (!ServerTester::setUpFtp(ftp, settings, &why))
            return why;
        const SqlSynchroContext context("shop");
        ServerStructureUpdate update(settings, CurlClient::Options());
        // The plan is built from the open project's model with the "shop" context, giving the same
        // table names as serverName().
        if (!update.run(ftp, MariaDbDialect().structurePlan(model(), &context), false))
            return update.errorMessage();
        return describe(update.differences());
    }

    // Declared before the servers, so it is destroyed after them: members go in reverse order, and
    // the folder is removed once the fixture using it is gone.
    QTemporaryDir mDir;
    ShopServerFixture mServers;
    // Shared by the tester and runner tests, which must leave its tables as they found them.
    ServerSettings mShop;
    int mShops = 0;
};

TM_REGISTER_TEST(TestStructureUpdate);

#include "tst_structure_update.moc"
