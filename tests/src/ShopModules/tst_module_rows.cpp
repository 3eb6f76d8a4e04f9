// Module rows in a real project: look-ups, the document wrapper, settings through the row, the
// generated PHP file read back by PHP, and credentials kept out of the project's files and log.
#include "TestRegistry.h"
#include "PhpCli.h"
#include "TestFiles.h"

#include "GatewayTestModule.h"
#include "SecretKeptOut.h"

#include "DocumentInfos.h"
#include "Errorable.h"
#include "DocumentModuleWrapper.h"
#include "GeneratedResourceFileManager.h"
#include "InstallContextForGeneratedFile.h"
#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "MarketDatabaseModel.h"
#include "ModuleShopManager.h"
#include "ProjectShop.h"
#include "SqliteQueryMultiThread.h"
#include "Field.h"
#include "NetSqlTable.h"
#include "SystemTables.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

namespace {

// Asks for the database anew on each call, so it follows the open project: use it only between
// openProject in initTestCase and closeProject in cleanupTestCase.
const LocalSqlDatabase* db()
{
    return ProjectShop::instance()->activeLocalDB();
}

// Counts in the table itself, without ModuleShopManager, so rows that its look-ups leave out, such
// as those of another processor type, count too. A query that fails gives -1.
long long countGenCodeRows()
{
    QSqlQuery query;
    SqliteQueryMultiThread::initQuery(query, db());
    const NetSqlTable* table = db()->base_modele()->getNsTable(TableGeneratedCode::TABLE_NAME);
    // After exec the query stands before its first record; next() has to move onto it before
    // value(0) can be read.
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table->sqlName()) || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

// A generated-code row written as it stands (processor type, module type, key, settings text).
long long storeRow(int processorType, int type, const QString& key, const QString& sourceCode = QString())
{
    // The id -1 stands for a row not stored yet; saving gives it its real id, which is what the
    // function returns.
    Document row(db(), DocumentInfos::DOCUMENT_GENERATED_CODE, -1);
    row.setValue(TableGeneratedCode::FIELD_TYPE_PROCESSOR, processorType);
    row.setValue(TableGeneratedCode::F_TYPE_GROUP, type);
    row.setValue(TableGeneratedCode::F_KEYFILE, key);
    // Without a text the field is left unset instead of being written as an empty string.
    if (!sourceCode.isEmpty())
        row.setValue(TableGeneratedCode::FIELD_SOURCE_CODE, sourceCode);
    // A failed save gives -1, so callers can test the result with > 0.
    return row.saveAndMarkAsUpdated() ? row.sqlId() : -1;
}

// Gives the tests typed access to the gateway's settings and to the generated-code unid of the row
// the wrapper holds.
class GatewayWrapper : public DocumentModuleWrapper
{
public:
    // Null when the wrapper holds no settings or those of another module, so a test that opens an
    // existing row checks the pointer before using it.
    GatewayTestSettings* gateway() const { return dynamic_cast<GatewayTestSettings*>(settings()); }
    QString unidGencode() const { return document().valueString(TableGeneratedCode::F_UNID_GENCODE); }
};

// Counts the calls of initDefaultValues and fills nothing.
class CountingWrapper : public DocumentModuleWrapper
{
public:
    // Tells a created row from a reopened one: the count is 1 after a creation and stays 0 when an
    // existing row is opened or the opening fails.
    void initDefaultValues() override { ++defaults; }
    int defaults = 0;
};

// The first quote would end a single-quoted string, the call would then run, and the slashes would
// hide the rest of the line, if the text were written to PHP without escaping.
const QString HOSTILE_ROW_TEXT = QStringLiteral("x'; system('id'); //");

} // namespace

// The slots run in the order they are declared, on one project opened once. The look-up test
// leaves its two rows in the table, so later tests compare counts with one taken just before, not
// with fixed numbers.
class TstModuleRows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void lookUpRowsByKeyAndId();
    void openingFailuresAreReported_data();
    void openingFailuresAreReported();
    void singleRowCreatedOnce();
    void settingsRoundTripThroughTheRow_data();
    void settingsRoundTripThroughTheRow();
    void generatedPhpFileReadBackByPhp();
    void rowWithoutUnidGencodeNamedAfterItsUnid();
    void secretNeverInProjectFilesBackupOrLog();

private:
    // Holds the settings, the log, the project and the generated sites; the folder is deleted with
    // this object, after cleanupTestCase has closed the project.
    std::unique_ptr<QTemporaryDir> mDir;
    QString mLogFile;
};

void TstModuleRows::initTestCase()
{
    mDir.reset(new QTemporaryDir());
    QVERIFY(mDir->isValid());
    // Comes before the log, the key and the project are set up, so that they all land in the
    // temporary folder.
    useTestFolders(mDir->path());
    // The secrets' key in a protected file of the test's settings folder.
    qputenv("TM_SECRET_STORE", "file");
    mLogFile = mDir->path() + QStringLiteral("/log/tessaline.log");
    LogUtils::setLogFile(mLogFile);
    // The gateway must be known before a test opens a row for it: a key that no module has is
    // refused, as openingFailuresAreReported checks.
    registerGatewayTestModule();
    MarketDatabaseModel::initSettingsNexaDBForShop();
    const QString path = mDir->path() + QStringLiteral("/shop/");
    QVERIFY(QDir().mkpath(path));
    QVERIFY(ProjectShop::instance()->openProject(path, true, nullptr));
}

void TstModuleRows::cleanupTestCase()
{
    ProjectShop::instance()->closeProject();
}

// Checks both look-ups for a match, for no match and for no database. Finding nothing counts as
// success; only the lack of a database makes them return false.
void TstModuleRows::lookUpRowsByKeyAndId()
{
    ModuleShopManager manager;
    CountingWrapper rule;
    // There is no save() here: initializeNew alone has to store the row, since the look-up below
    // reads it from the table.
    QVERIFY(rule.initializeNew(db(), ModuleShopManager::TYPE_MODULE_TAX_RULE, QStringLiteral("taxrule")));
    // The same type and key under another processor type is no module row.
    const long long foreign = storeRow(7, ModuleShopManager::TYPE_MODULE_TAX_RULE, QStringLiteral("taxrule"));
    QVERIFY(foreign > 0);

    QList<Document> rows;
    QVERIFY(manager.getDocGenCodeByKeyModule(db(), ModuleShopManager::TYPE_MODULE_TAX_RULE, QStringLiteral("taxrule"), rows));
    QList<long long> ids;
    for (const Document& row : qAsConst(rows))
        ids << row.sqlId();
    // Comparing the whole list catches a missing row, a duplicate and the foreign row in one
    // check.
    QCOMPARE(ids, QList<long long>{rule.sqlId()});

    // Emptied by hand, so that isEmpty() below speaks of the new look-up and not of rows left from
    // the one before.
    rows.clear();
    QVERIFY(manager.getDocGenCodeByKeyModule(db(), ModuleShopManager::TYPE_MODULE_DELIVERY, QStringLiteral("taxrule"), rows));
    QVERIFY(rows.isEmpty());
    // Pasted into the SQL text, this key would end the string and make the condition true for
    // other rows; taken as a value it equals no stored key.
    QVERIFY(manager.getDocGenCodeByKeyModule(db(), ModuleShopManager::TYPE_MODULE_TAX_RULE,
                                             QStringLiteral("taxrule' OR '1'='1"), rows));
    QVERIFY(rows.isEmpty());

    Document found;
    QVERIFY(manager.getDocGenCodeById(db(), rule.sqlId(), found));
    QCOMPARE(found.sqlId(), rule.sqlId());
    QCOMPARE(found.valueString(TableGeneratedCode::F_KEYFILE), QStringLiteral("taxrule"));
    // No module row with that id: true, the result as it was.
    QVERIFY(manager.getDocGenCodeById(db(), foreign, found));
    QCOMPARE(found.sqlId(), rule.sqlId());
    // An id that no row of this small project has.
    QVERIFY(manager.getDocGenCodeById(db(), 987654, found));
    QCOMPARE(found.sqlId(), rule.sqlId());
    // No database to query: reported.
    QVERIFY(!manager.getDocGenCodeById(nullptr, rule.sqlId(), found));
    QVERIFY(!manager.getDocGenCodeByKeyModule(nullptr, ModuleShopManager::TYPE_MODULE_TAX_RULE, QStringLiteral("taxrule"), rows));
}

// The column "how" picks the call made in the test. The key is empty for the two rows that open by
// id, where it isn't used.
void TstModuleRows::openingFailuresAreReported_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("key");
    QTest::newRow("new, no database") << "new-no-db" << "taxrule";
    QTest::newRow("new, unknown module") << "new" << "no_such_module";
    QTest::newRow("single, unknown module") << "single" << "no_such_module";
    QTest::newRow("id -1") << "id" << "";
    QTest::newRow("unknown id") << "unknown-id" << "";
    QTest::newRow("row of an unknown module") << "row" << "no_such_module";
    QTest::newRow("row with unreadable settings") << "damaged-row" << "taxrule";
}

// Each way of opening must fail cleanly: it returns false, holds no settings, fills no defaults
// and leaves the number of rows as it was.
void TstModuleRows::openingFailuresAreReported()
{
    QFETCH(QString, how);
    QFETCH(QString, key);
    const auto type = ModuleShopManager::TYPE_MODULE_TAX_RULE;
    long long stored = -1;
    // The two cases that need a bad row store it before the count is taken, so the count covers
    // only what the wrapper does. The second one's settings text breaks off inside a tag.
    if (how == QLatin1String("row"))
        stored = storeRow(2, type, key);
    else if (how == QLatin1String("damaged-row"))
        stored = storeRow(2, type, key, QStringLiteral("<Serializable><name val='unfinished'"));
    const long long before = countGenCodeRows();

    CountingWrapper wrapper;
    // Starts as true, so only a refusal returned by the wrapper can pass the check below.
    bool opened = true;
    if (how == QLatin1String("new-no-db"))
        opened = wrapper.initializeNew(nullptr, type, key);
    else if (how == QLatin1String("new"))
        opened = wrapper.initializeNew(db(), type, key);
    else if (how == QLatin1String("single"))
        opened = wrapper.initializeSingle(db(), type, key);
    else if (how == QLatin1String("id"))
        opened = wrapper.initialize(db(), -1);
    else if (how == QLatin1String("unknown-id"))
        opened = wrapper.initialize(db(), 987654);
    else
        opened = wrapper.initialize(db(), stored);

    QVERIFY(!opened);
    QVERIFY(!wrapper.settings());
    QCOMPARE(wrapper.defaults, 0);
    // A wrapper that failed to open must refuse these too, or it could write or remove a row it
    // never had.
    QVERIFY(!wrapper.save());
    QVERIFY(!wrapper.remove());
    // Nothing was written.
    QCOMPARE(countGenCodeRows(), before);

    // The generation of the other tests would refuse a damaged row.
    if (stored > 0) {
        // The wrapper would not open this row, so a plain Document loads and removes it.
        Document row(db(), DocumentInfos::DOCUMENT_GENERATED_CODE, -1);
        QVERIFY(row.load(stored) && row.removeAndMarkAsTrashed());
    }
}

// The first initializeSingle creates the row and fills the defaults; the second finds that row,
// keeps its id and leaves the defaults alone.
void TstModuleRows::singleRowCreatedOnce()
{
    const auto type = ModuleShopManager::TYPE_MODULE_SINGLE_PARAMETERS;
    const QString key = QStringLiteral("global_promotion_serializable");
    QList<Document> rows;
    // Makes sure that no such row exists yet, otherwise the first wrapper would reopen it and its
    // count of defaults would be 0.
    QVERIFY(ModuleShopManager().getDocGenCodeByKeyModule(db(), type, key, rows));
    QVERIFY(rows.isEmpty());

    CountingWrapper first;
    QVERIFY(first.initializeSingle(db(), type, key));
    QCOMPARE(first.defaults, 1);
    QVERIFY(first.sqlId() > 0);
    CountingWrapper second;
    QVERIFY(second.initializeSingle(db(), type, key));
    QCOMPARE(second.defaults, 0);
    QCOMPARE(second.sqlId(), first.sqlId());
    QVERIFY(ModuleShopManager().getDocGenCodeByKeyModule(db(), type, key, rows));
    QCOMPARE(rows.size(), 1);
    // The framework gave the row a unid usable in PHP names.
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$"))
                .match(rows.first().valueString(TableGeneratedCode::F_UNID_GENCODE))
                .hasMatch());

    // Both wrappers stand for the same row, so removing it through the second leaves nothing for
    // the first: don't use that one after this line.
    QVERIFY(second.remove());
    rows.clear();
    QVERIFY(ModuleShopManager().getDocGenCodeByKeyModule(db(), type, key, rows));
    QVERIFY(rows.isEmpty());
}

void TstModuleRows::settingsRoundTripThroughTheRow_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("secret");
    QTest::newRow("plain") << "Card payment" << "sk_test_4eC39HqLyjWDarjtT1zdp7dc";
    // The label has blanks at both ends and inside, and must come back unchanged, neither trimmed
    // nor collapsed.
    QTest::newRow("inner blanks kept") << "  Card   payment  " << "sk test  with   inner blanks";
    QTest::newRow("hostile") << HOSTILE_ROW_TEXT << QStringLiteral("a'b\"c\\d?>e\nf");
    // The label already holds an entity: it must return as "&amp;", not decoded to "&". The secret
    // starts with the mark that would close a CDATA section.
    QTest::newRow("xml and non-ASCII") << "<b>&amp; é ü 中</b>" << "]]><x/>€";
}

// One wrapper writes and a second one reads the row by its id, so the values compared come from
// the database and not from the first wrapper's memory.
void TstModuleRows::settingsRoundTripThroughTheRow()
{
    QFETCH(QString, label);
    QFETCH(QString, secret);
    GatewayWrapper created;
    QVERIFY(created.initializeNew(db(), ModuleShopManager::TYPE_MODULE_PAYMENT, GatewayTestModule::id()));
    // A new gateway has no keys and so is not ready; the same check is expected to be true once
    // the keys are read back.
    QVERIFY(!created.gateway()->settingsAreCorrectlyFilled());
    created.gateway()->label = label;
    created.gateway()->publicKey = QStringLiteral("pk_1");
    // The secret goes through a setter that can fail, unlike the label and the public key, which
    // are plain members; hence the check.
    QVERIFY(created.gateway()->secretKey.setValue(secret));
    QVERIFY(created.save());

    GatewayWrapper read;
    QVERIFY(read.initialize(db(), created.sqlId()));
    // Stops here if the settings are missing or of another type, before the next lines use the
    // pointer.
    QVERIFY(read.gateway());
    QCOMPARE(read.gateway()->label, label);
    QCOMPARE(read.gateway()->publicKey, QStringLiteral("pk_1"));
    QCOMPARE(read.gateway()->secretKey.value(), secret);
    QVERIFY(read.gateway()->settingsAreCorrectlyFilled());
    QVERIFY(read.remove());
}

// Generates the site's files, then lets PHP itself parse the module's file and hand its constant
// back, so the escaping is judged by the values PHP sees.
void TstModuleRows::generatedPhpFileReadBackByPhp()
{
    const QString secret = QStringLiteral("sk_live ") + HOSTILE_ROW_TEXT + QStringLiteral(" \\ \" ?> \n end");
    GatewayWrapper gateway;
    QVERIFY(gateway.initializeNew(db(), ModuleShopManager::TYPE_MODULE_PAYMENT, GatewayTestModule::id()));
    gateway.gateway()->label = HOSTILE_ROW_TEXT + QStringLiteral("\n<?php echo 'x'; ?>");
    // The text is pk_'\' with a backslash before the last quote. Escaping the quotes alone would
    // write \\' there, which PHP reads as one backslash followed by the end of the string.
    gateway.gateway()->publicKey = QStringLiteral("pk_'\\'");
    QVERIFY(gateway.gateway()->secretKey.setValue(secret));
    QVERIFY(gateway.save());
    const QString unid = gateway.unidGencode();
    QVERIFY(!unid.isEmpty());

    const QString www = mDir->path() + QStringLiteral("/www");
    Errorable error;
    const InstallContextForGeneratedFile context(db(), QStringLiteral("https://shop.example/"), false);
    QVERIFY2(GeneratedResourceFileManager::instance()->generate(*db()->base_modele(), context, www, &error),
             qPrintable(error.errorMessage()));

    // The unid is part of both the file name and the class name, which keeps several rows of one
    // module apart. Payment rows go under Modules/1; the tax rule of the next test goes under
    // Modules/4.
    const QString relative = QStringLiteral("Modules/1/mod_testgateway_%1.php").arg(unid);
    const QString path = www + QLatin1Char('/') + relative;
    const QString text = QString::fromUtf8(readFile(path));
    const QString className = QStringLiteral("Class_testgateway_") + unid;
    // The start is compared exactly, with the blank after the opening tag: anything before that
    // tag would be sent out as page text.
    QVERIFY2(text.startsWith(QStringLiteral("<?php \nclass ") + className + QStringLiteral(" {\n")), qPrintable(text));
    QVERIFY(text.endsWith(QStringLiteral("}\n")));
    QByteArray output;
    // This only parses the file, so a syntax error is reported as such before the file is loaded
    // and run below.
    QVERIFY2(runPhp({QStringLiteral("-l"), path}, &output), output.constData());

    bool ran = false;
    const QByteArray json = phpEval({path}, QStringLiteral("echo json_encode(%1::CREDENTIALS);").arg(className), &ran);
    QVERIFY2(ran, json.constData());
    // Output that isn't JSON gives an empty object, whose missing values read as empty strings and
    // fail the comparisons.
    const QJsonObject credentials = QJsonDocument::fromJson(json).object();
    QCOMPARE(credentials.value(QStringLiteral("label")).toString(), gateway.gateway()->label);
    QCOMPARE(credentials.value(QStringLiteral("public_key")).toString(), QStringLiteral("pk_'\\'"));
    QCOMPARE(credentials.value(QStringLiteral("secret_key")).toString(), secret);
    QVERIFY(gateway.remove());
}

// Empties the field of a stored row, then checks that the generated file is still named after the
// row's own unid.
void TstModuleRows::rowWithoutUnidGencodeNamedAfterItsUnid()
{
    CountingWrapper rule;
    QVERIFY(rule.initializeNew(db(), ModuleShopManager::TYPE_MODULE_TAX_RULE, QStringLiteral("taxrule")));
    Document row(db(), DocumentInfos::DOCUMENT_GENERATED_CODE, -1);
    QVERIFY(row.load(rule.sqlId()));
    // Works on a copy, because remove() changes the string in place. Without its dashes the unid
    // is the 32 hexadecimal digits that singleRowCreatedOnce expects.
    const QString expected = QString(row.mainRecord().unid()).remove(QLatin1Char('-'));
    QCOMPARE(row.valueString(TableGeneratedCode::F_UNID_GENCODE), expected);

    // A row stored before the framework filled the field.
    const NetSqlTable* table = db()->base_modele()->getNsTable(TableGeneratedCode::TABLE_NAME);
    QSqlQuery query;
    SqliteQueryMultiThread::initQuery(query, db());
    // Plain SQL sets the field to NULL, so no save through the framework can fill it again. The
    // first arg() puts the three names in %1 to %3, the second the id in %4.
    QVERIFY(query.exec(QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %3 = %4")
                           .arg(table->sqlName(), table->getField(TableGeneratedCode::F_UNID_GENCODE)->sqlName(),
                                table->syncId()->sqlName())
                           .arg(rule.sqlId())));
    // Document still holds the old value until it is loaded again; the NULL must then read as
    // empty.
    QVERIFY(row.load(rule.sqlId()));
    QVERIFY(row.valueString(TableGeneratedCode::F_UNID_GENCODE).isEmpty());

    // A folder of its own, so the file found there can only come from this generation.
    const QString www = mDir->path() + QStringLiteral("/www-legacy");
    Errorable error;
    const InstallContextForGeneratedFile context(db(), QStringLiteral("https://shop.example/"), false);
    QVERIFY2(GeneratedResourceFileManager::instance()->generate(*db()->base_modele(), context, www, &error),
             qPrintable(error.errorMessage()));
    QVERIFY(QFileInfo::exists(www + QStringLiteral("/Modules/4/mod_taxrule_") + expected + QStringLiteral(".php")));
    QVERIFY(rule.remove());
}

// Stores a secret through the usual wrapper, then searches the project, the log and the test
// folder for it in clear.
void TstModuleRows::secretNeverInProjectFilesBackupOrLog()
{
    // The time makes the secret different on each run, so a hit can't come from text that was
    // there before.
    const QString secret = QStringLiteral("sk_live_Zq81 never-in-clear %1").arg(QDateTime::currentMSecsSinceEpoch());
    GatewayWrapper gateway;
    QVERIFY(gateway.initializeNew(db(), ModuleShopManager::TYPE_MODULE_PAYMENT, GatewayTestModule::id()));
    gateway.gateway()->publicKey = QStringLiteral("pk_live_visible");
    QVERIFY(gateway.gateway()->secretKey.setValue(secret));
    QVERIFY(gateway.save());
    // Shows first that the secret really was stored and can be read back; without that, not
    // finding it in the files would prove nothing.
    GatewayWrapper reread;
    QVERIFY(reread.initialize(db(), gateway.sqlId()));
    QCOMPARE(reread.gateway()->secretKey.value(), secret);

    // The server's file is the one place the secret is written.
    verifySecretOnlyInGeneration(db(), mDir->path(), mDir->path() + QStringLiteral("/shop"), mLogFile, secret,
                                 "pk_live_visible");
}

// The .moc file is included by hand because the Q_OBJECT class is declared in a .cpp file.
TM_REGISTER_TEST(TstModuleRows);
#include "tst_module_rows.moc"
