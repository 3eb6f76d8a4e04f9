// The developer harness's structure scenarios on a demo shop installed on a loopback host:
// both run in order, bring their source's schema up to their target's, and leave nothing
// different and no scratch table behind.
#include "MissingPart.h"
#include "DemoShopOnHost.h"
#include "TestMain.h"

#include "ConnexionWalletManager.h"
#include "MariaDbDialect.h"
#include "SyncStructureTester.h"
#include "SystemTables.h"
#include "TableCategory.h"
#include "TableProduct.h"
#include "TestSyncStructScenarioMarket01.h"
#include "TestSyncStructScenarioMarket02.h"
#include "Tester.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

QStringList tableNames(Database* model)
{
    QStringList names;
    for (const Table* table : model->tables())
        names << table->name();
    return names;
}

// Whether `differences` holds an applied one of `kind` on the scratch copy of `table`.
bool applied(const QList<StructureDifference>& differences, StructureDifference::Kind kind, const QString& table,
             const QString& name = QString())
{
    const QRegularExpression scratch("^nxst[0-9a-f]{8}_" + QRegularExpression::escape(table) + "$");
    for (const StructureDifference& difference : differences) {
        if (difference.kind == kind && difference.applied && scratch.match(difference.table).hasMatch()
            && (name.isNull() || difference.name == name))
            return true;
    }
    return false;
}

QString describe(const TestSyncStructScenario* scenario)
{
    QStringList lines{scenario->name(), scenario->errorMessage()};
    for (const StructureDifference& difference : scenario->updateDifferences())
        lines << difference.toString();
    lines << "left:";
    for (const StructureDifference& difference : scenario->remainingDifferences())
        lines << difference.toString();
    return lines.join('\n');
}

} // namespace

class TestStructureScenarios : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TM_VERIFY_ON_HOST(installDemoShopOnHost(mServers, mDir, "shop", "Adm1n-of-the-shop", &mShop));
    }

    void cleanupTestCase()
    {
        ProjectShop::instance()->closeProject();
        mServers.stop();
    }

    // What each scenario compares: the whole shop model; no table, then products and categories.
    void scenarioModels()
    {
        TestSyncStructScenarioMarket01 market("Test market modele");
        QCOMPARE(market.name(), QString("Test market modele"));
        QCOMPARE(tableNames(market.source()), QStringList({TableLang::TABLE_NAME, TableEmailPooling::TABLE_NAME}));
        QCOMPARE(tableNames(market.target()), tableNames(ProjectShop::instance()->base_modele()));

        TestSyncStructScenarioMarket02 keys("Test foreign key options modele");
        QCOMPARE(tableNames(keys.source()), QStringList());
        QCOMPARE(tableNames(keys.target()), QStringList({TableProduct::TABLE_NAME, TableCategory::TABLE_NAME}));
        const Table* product = keys.target()->getTable(TableProduct::TABLE_NAME);
        QStringList parents;
        for (const Field* key : product->foreignKeys())
            parents << key->foreignTableName();
        QVERIFY(parents.contains(TableCategory::TABLE_NAME));
    }

    // Both scenarios, in the harness's order, on the loopback shop: every difference of the
    // update is applied and nothing differs afterwards; the shop's own tables stay as they were.
    void scenariosRunOnTheShop()
    {
        const QString database = mShop.sqlSettings().database();
        const QStringList shopTables = mServers.database().rows("SHOW TABLES", database);
        SyncStructureTester tester(mShop);
        tester.append(new TestSyncStructScenarioMarket01("Test market modele"));
        tester.append(new TestSyncStructScenarioMarket02("Test foreign key options modele"));
        QVERIFY(tester.runScenarios());
        QCOMPARE(tester.scenarios().size(), 2);
        TestSyncStructScenario* market = tester.scenarios().at(0);
        const TestSyncStructScenario* keys = tester.scenarios().at(1);
        QCOMPARE(market->name(), QString("Test market modele"));
        for (const TestSyncStructScenario* scenario : tester.scenarios()) {
            QVERIFY2(scenario->passed(), qPrintable(describe(scenario)));
            QVERIFY2(scenario->remainingDifferences().isEmpty(), qPrintable(describe(scenario)));
            for (const StructureDifference& difference : scenario->updateDifferences())
                QVERIFY2(difference.applied, qPrintable(difference.toString()));
        }
        // The older framework tables got their columns, the shop's tables were made.
        const Field* body = market->target()->getTable(TableEmailPooling::TABLE_NAME)->getField(TableEmailPooling::F_BODY);
        QVERIFY2(applied(market->updateDifferences(), StructureDifference::MissingColumn, TableEmailPooling::TABLE_NAME,
                         MariaDbDialect().columnName(body)), qPrintable(describe(market)));
        QVERIFY2(applied(market->updateDifferences(), StructureDifference::MissingTable, TableProduct::TABLE_NAME),
                 qPrintable(describe(market)));
        QVERIFY2(applied(keys->updateDifferences(), StructureDifference::MissingTable, TableCategory::TABLE_NAME), qPrintable(describe(keys)));
        QVERIFY2(applied(keys->updateDifferences(), StructureDifference::MissingForeignKey, TableProduct::TABLE_NAME), qPrintable(describe(keys)));

        QCOMPARE(mServers.database().rows("SHOW TABLES", database), shopTables);
    }

    // The developer's entry point runs the same two on the wallet connection it is given, and
    // does nothing without one.
    void developerEntryPoint()
    {
        qunsetenv(Tester::ENV_DEVELOPER_CONNECTION);
        QVERIFY(!Tester().runTestUnitaires());
        qputenv(Tester::ENV_DEVELOPER_CONNECTION, "unknown-connection");
        QVERIFY(!Tester().runTestUnitaires());

        ServerSettings saved = mShop;
        ConnexionWalletManager wallet;
        QVERIFY2(wallet.save(saved), qPrintable(wallet.errorString()));
        qputenv(Tester::ENV_DEVELOPER_CONNECTION, saved.connexionId().toUtf8());
        const QStringList shopTables = mServers.database().rows("SHOW TABLES", mShop.sqlSettings().database());
        QVERIFY(Tester().runTestUnitaires());
        QCOMPARE(mServers.database().rows("SHOW TABLES", mShop.sqlSettings().database()), shopTables);
        qunsetenv(Tester::ENV_DEVELOPER_CONNECTION);
    }

private:
    QTemporaryDir mDir;
    ShopServerFixture mServers;
    ServerSettings mShop;
};

TM_REGISTER_TEST(TestStructureScenarios);

#include "tst_structure_scenarios.moc"
