// The twelve payment modules on a real project: settings through the module row, completeness,
// the PHP file of each read back by PHP, the demo payments, and secrets kept out of the project
// database, its backup and the log.
#include "TestRegistry.h"

#include "ModulePhpFile.h"
#include "PaymentTestValues.h"
#include "TestFiles.h"

#include "BankAccountCodes.h"
#include "Cheque.h"
#include "Document.h"
#include "DocumentInfos.h"
#include "DocumentModuleProcessor.h"
#include "Errorable.h"
#include "GeneratedResourceFileManager.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "InstallContextForGeneratedFile.h"
#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "MarketDatabaseModel.h"
#include "ModulePayment.h"
#include "ModuleShop.h"
#include "ModuleShopManager.h"
#include "ProjectShop.h"
#include "SecretStore.h"
#include "SystemTables.h"
#include "Virement.h"

#include <JlCompress.h>

#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

namespace {

// Merchant text that must reach PHP unchanged.
const QString HOSTILE = QStringLiteral("x'; system('id'); // \"quoted\" back\\slash ?> <?php $x {$y}\nsecond line");
// Secrets carry this marker, which XML escaping leaves as it is, so that a search of raw files finds them.
const QString MARKER = QStringLiteral("Zq9SecretMarker");
// The result starts with MARKER, which is how settingsThroughTheRowAndPhp recognises a secret, and
// `name` keeps the secrets of different rows apart. Quotes, a backslash and a PHP closing tag
// follow, so each secret also tests the escaping.
QString secret(const QString& name)
{
    // Blanks inside, which the server gets simplified.
    return MARKER + name + QStringLiteral("  inner  blanks ' \" \\ ?>");
}

} // namespace

// Qt Test runs the private slots in declaration order, and they share one project, opened in
// initTestCase. Rows saved by one test stay for the next, so the order matters:
// settingsThroughTheRowAndPhp fills the database and mSecrets, and the last test then looks for
// those secrets on disk.
class TstPaymentModules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void registeredPaymentModules();
    // First: the rows of the other tests are not demo rows.
    void demoPaymentsNeverConfigured();
    // Qt Test calls a slot ending in _data first, then runs the slot of the same name once for
    // each row it added.
    void settingsThroughTheRowAndPhp_data();
    void settingsThroughTheRowAndPhp();
    void completeness_data();
    void completeness();
    void sandboxCredentialsDetected_data();
    void sandboxCredentialsDetected();
    void ibanCodes_data();
    void ibanCodes();
    void bicCodes_data();
    void bicCodes();
    void atosBankTable();
    void demoPaymentsKeepExistingRows();
    // Last: closes the project to back it up.
    void secretsStayOutOfProjectBackupAndLog();

private:
    // Asked for at each call rather than kept, because it becomes null once the project is closed.
    // The helpers below use it unchecked, so they need the open project.
    LocalSqlDatabase* db() const { return ProjectShop::instance()->activeLocalDB(); }
    // Saves a new payment row of `id` with `values`; its SQL id, -1 on failure.
    qint64 saveRow(const QString& id, const QVariantMap& values);
    // Read from the database at each call, so a list taken earlier does not follow later saves or
    // removals.
    QList<Document> paymentRows() const;

    // Holds the project, the log and the generated site. QTemporaryDir deletes the folder when
    // destroyed, so as a member it outlasts cleanupTestCase, which closes the project and leaves
    // the log file first.
    std::unique_ptr<QTemporaryDir> mRoot;
    QString mProject;
    QString mPreviousLog;
    // Filled by settingsThroughTheRowAndPhp. The last test only checks that it is not empty; its
    // search uses MARKER, which begins each of these values.
    QStringList mSecrets;
};

// Folders, secret store, log file and settings are prepared before openProject, so that opening
// already works with the test's own places and nothing is left to switch afterwards.
void TstPaymentModules::initTestCase()
{
    mRoot.reset(new QTemporaryDir);
    QVERIFY(mRoot->isValid());
    useTestFolders(mRoot->path());
    qputenv(SecretStore::ENV_STORE, "file");
    mPreviousLog = LogUtils::logFile();
    LogUtils::setLogFile(mRoot->filePath(QStringLiteral("tessaline.log")));
    MarketDatabaseModel::initSettingsNexaDBForShop();
    // The slash at the end is part of the path given to openProject and, later, to the backup.
    mProject = mRoot->path() + QStringLiteral("/shop/");
    QVERIFY(QDir().mkpath(mProject));
    QVERIFY2(ProjectShop::instance()->openProject(mProject, true, nullptr),
             qPrintable(ProjectShop::instance()->errorMessage()));
    // Stops here when no database is active, since saveRow and paymentRows pass the pointer on
    // without a check.
    QVERIFY(db());
    // A new empty shop has no payment method.
    QVERIFY(paymentRows().isEmpty());
}

void TstPaymentModules::cleanupTestCase()
{
    // The last test normally closes the project itself. This covers a run in which it failed or
    // was not selected.
    if (ProjectShop::instance()->activeLocalDB())
        ProjectShop::instance()->closeProject();
    // The log goes back to its former file before mRoot is destroyed; otherwise logging would go
    // on pointing into a deleted folder.
    LogUtils::setLogFile(mPreviousLog);
}

// The values travel from the map into the settings object owned by the processor, from there into
// the row, and then into the database. The processor is local, so a caller who wants the settings
// again has to load them from the row.
qint64 TstPaymentModules::saveRow(const QString& id, const QVariantMap& values)
{
    DocumentModuleProcessor processor;
    if (!processor.initializeModule(id))
        return -1;
    Document row = ModuleShopManager().intializeDocument(db(), ModuleShopManager::TYPE_MODULE_PAYMENT, id);
    // The order counts: || stops at the first failure, so a row is not saved when a value could
    // not be applied or the settings could not be written into it.
    if (!applyPaymentValues(processor.moduleSettings(), values) || !processor.saveProcessorValues(&row)
        || !row.saveAndMarkAsUpdated())
        return -1;
    // Read after the save, which gives a new row its id.
    return row.sqlId();
}

QList<Document> TstPaymentModules::paymentRows() const
{
    QList<Document> rows;
    ModulePayment::retrievePaymentSystems(db(), rows);
    return rows;
}

void TstPaymentModules::registeredPaymentModules()
{
    QStringList ids;
    for (const ModuleShop* module : ModuleShopManager().listModules(ModuleShopManager::TYPE_MODULE_PAYMENT)) {
        ids << module->idModule();
        // The same number appears in the path of the generated files, Modules/1/, which later
        // tests compare and search for.
        QCOMPARE(module->typeModule(), 1);
        QVERIFY(module->hasLocalizedName());
        QVERIFY2(module->hasWidgetSettings(), qPrintable(module->idModule()));
        QVERIFY(!module->label(ModuleShop::LABEL_NAME).isEmpty());
    }
    // SystemPay is offered on developer machines only, yet found everywhere.
    QStringList expected{"stripev3", "payplug", "payline", "paypal_v2", "wire", "check", "pagseguro",
                         "paymentwhendelivery", "atos_generic", "systempay", "paypal", "stripe"};
    // Dropped from the expected list only when the machine does not offer it, so the comparison
    // holds on both kinds of machine and still checks the order of the others.
    if (!ids.contains(QStringLiteral("systempay")))
        expected.removeAll(QStringLiteral("systempay"));
    QCOMPARE(ids, expected);
    // The list holds "systempay", so this lookup also shows that letter case does not matter,
    // whether or not the module is offered here.
    QVERIFY(ModuleShopManager().module(QStringLiteral("SystemPay")));
}

// `values` is what gets applied to the settings, and `constants` is what PHP must report for the
// generated class, by constant name. A setting left out of `values` keeps the module's default.
void TstPaymentModules::settingsThroughTheRowAndPhp_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<QVariantMap>("constants");

    // The server gets every key simplified, whatever blanks the stored one holds.
    auto credentials = [](QVariantMap map) {
        // The map came by value, so changing it in place leaves the caller's alone. simplified()
        // trims the ends and turns each run of white space into one blank: in HOSTILE the line
        // break before "second line" becomes a blank, and in a secret "  inner  blanks" becomes "
        // inner blanks".
        for (QVariant& value : map)
            value = value.toString().simplified();
        return QVariantMap{{"CREDENTIALS", map}};
    };
    // Both records are filled with different keys, so a generator taking the sandbox ones would
    // fail the comparison.
    QTest::newRow("stripev3 live")
        << "stripev3"
        << QVariantMap{{"sandbox_enabled", false}, {"production.publishable_key", HOSTILE},
                       {"production.secret_key", secret("stripev3")}, {"sandbox.publishable_key", "pk_test_1"},
                       {"sandbox.secret_key", "sk_test_1"}}
        << credentials({{"mode", "Live"}, {"publishable_key", HOSTILE}, {"secret_key", secret("stripev3")}});
    // No sandbox_enabled is given, so this also fixes the default mode as sandbox. The production
    // secret is saved but is absent from the expected constants.
    QTest::newRow("stripev3 sandbox")
        << "stripev3"
        << QVariantMap{{"production.publishable_key", "pk_live_1"}, {"production.secret_key", secret("stripev3p")},
                       {"sandbox.publishable_key", "pk_test_2"}, {"sandbox.secret_key", secret("stripev3s")}}
        << credentials({{"mode", "sandbox"}, {"publishable_key", "pk_test_2"}, {"secret_key", secret("stripev3s")}});
    QTest::newRow("paypal_v2 live")
        << "paypal_v2"
        << QVariantMap{{"sandbox_enabled", false}, {"production.client_id", HOSTILE},
                       {"production.secret_key", secret("paypal_v2")}}
        << credentials({{"mode", "Live"}, {"client_id", HOSTILE}, {"secret_key", secret("paypal_v2")}});
    QTest::newRow("stripe sandbox")
        << "stripe"
        << QVariantMap{{"sandbox.publishable_key", HOSTILE}, {"sandbox.secret_key", secret("stripe")}}
        << credentials({{"mode", "sandbox"}, {"publishable_key", HOSTILE}, {"secret_key", secret("stripe")}});
    // The name of the mode differs by module: sandbox is "HOMO" here and "sandbox" for Stripe,
    // while production is "Live", "PRODUCTION" or "production" in other rows.
    QTest::newRow("payline sandbox")
        << "payline"
        << QVariantMap{{"sandbox.merchant_id", HOSTILE}, {"sandbox.access_key", secret("payline")},
                       {"sandbox.CONTRACT_NUMBER", "1234567"}}
        << credentials({{"mode", "HOMO"}, {"merchant_id", HOSTILE}, {"access_key", secret("payline")},
                        {"CONTRACT_NUMBER", "1234567"}});
    QTest::newRow("systempay production")
        << "systempay"
        << QVariantMap{{"sandbox_enabled", false}, {"production.shop_id", HOSTILE},
                       {"production.certificate", secret("systempay")}}
        << credentials({{"mode", "PRODUCTION"}, {"shop_id", HOSTILE}, {"certificate", secret("systempay")}});
    // The constant need not bear the name of the setting: p_key arrives as PrivateKey, and in the
    // next row username arrives as email.
    QTest::newRow("payplug live")
        << "payplug" << QVariantMap{{"sandbox_enabled", false}, {"production.p_key", secret("payplug")}}
        << credentials({{"mode", "Live"}, {"PrivateKey", secret("payplug")}});
    QTest::newRow("pagseguro production")
        << "pagseguro"
        << QVariantMap{{"sandbox_enabled", false}, {"production.username", HOSTILE},
                       {"production.token", secret("pagseguro")}}
        << credentials({{"mode", "production"}, {"email", HOSTILE}, {"token", secret("pagseguro")}});
    // Unlike Stripe above, this module starts in production when sandbox_enabled is not given.
    QTest::newRow("paypal, production by default")
        << "paypal"
        << QVariantMap{{"production.username", HOSTILE}, {"production.password", secret("paypal")},
                       {"production.signature", secret("paypalsig")}}
        << credentials({{"mode", "Live"}, {"acct1.UserName", HOSTILE}, {"acct1.Password", secret("paypal")},
                        {"acct1.Signature", secret("paypalsig")}});
    // These constants do not pass through `credentials`, so HOSTILE must keep its line break. The
    // IBAN and BIC lose their blanks and become upper case, and the free identifier is only
    // trimmed. The identifier type stays at its default, 0.
    QTest::newRow("wire")
        << "wire"
        << QVariantMap{{"account_owner", HOSTILE}, {"iban_code", "fr76 3000 6000 0112 3456 7890 189"},
                       {"swift_code", "BNPA FR PP"}, {"bank_global_identifier", "  free id \n"},
                       {"bank_address", HOSTILE}}
        << QVariantMap{{"INFOS",
                        QVariantMap{{"wire_account_owner", HOSTILE}, {"wire_type_bank_identifier", 0},
                                    {"wire_bank_identifier", "free id"},
                                    {"wire_iban_code", "FR7630006000011234567890189"},
                                    {"wire_swift_code", "BNPAFRPP"}, {"wire_bank_address", HOSTILE}}}};
    QTest::newRow("check")
        << "check" << QVariantMap{{"postal_address", HOSTILE}, {"beneficiaire", HOSTILE}}
        << QVariantMap{{"INFOS", QVariantMap{{"check_postal_address", HOSTILE}, {"check_account_owner", HOSTILE}}}};
    // This module has no settings, so its class is expected to hold no constants.
    QTest::newRow("payment on delivery") << "paymentwhendelivery" << QVariantMap() << QVariantMap();
    // Bank 7 is the one with lcl.png in atosBankTable. The folder is tidied, "//" and "/./" each
    // becoming "/", yet keeps its last slash. HOSTILE is expected unchanged here too, line break
    // included.
    QTest::newRow("atos")
        << "atos_generic"
        << QVariantMap{{"bank_identifier", 7}, {"merchant_id", HOSTILE},
                       {"server_folder_config", "/home//shop/./config_bank/"}, {"merchant_template", HOSTILE}}
        << QVariantMap{{"logo", "third_party/img/payment_icons/atos_generic/banks/lcl.png"},
                       {"CREDENTIALS",
                        QVariantMap{{"mode", "live"}, {"merchant_id", HOSTILE}, {"merchant_template", HOSTILE},
                                    {"server_folder_config", "/home/shop/config_bank/"}}}};
    // Without a bank the logo path stops at the folder, and an empty server folder stays empty
    // instead of turning into "/".
    QTest::newRow("atos, no bank, empty folder")
        << "atos_generic" << QVariantMap{{"merchant_id", "42"}}
        << QVariantMap{{"logo", "third_party/img/payment_icons/atos_generic/banks/"},
                       {"CREDENTIALS",
                        QVariantMap{{"mode", "live"}, {"merchant_id", "42"}, {"merchant_template", ""},
                                    {"server_folder_config", ""}}}};
}

// Each row makes the full trip: save, reload through a second processor, compare the settings,
// generate the PHP text, and let PHP read it back. The saved row is left in the project for the
// tests that follow.
void TstPaymentModules::settingsThroughTheRowAndPhp()
{
    QFETCH(QString, id);
    QFETCH(QVariantMap, values);
    QFETCH(QVariantMap, constants);
    for (const QVariant& value : values) {
        // Only values built by secret() start with the marker; HOSTILE and the short test keys are
        // not collected.
        if (value.toString().startsWith(MARKER))
            mSecrets << value.toString();
    }

    const qint64 sqlId = saveRow(id, values);
    QVERIFY(sqlId >= 0);
    // The processor inside saveRow is gone by now, so a second one gets the same values and serves
    // as the reference. It never touches the database.
    DocumentModuleProcessor written;
    QVERIFY(written.initializeModule(id));
    QVERIFY(applyPaymentValues(written.moduleSettings(), values));

    // Read back from the database through a new processor.
    Document row;
    QVERIFY(ModuleShopManager().getDocGenCodeById(db(), sqlId, row));
    QCOMPARE(row.sqlId(), sqlId);
    DocumentModuleProcessor read;
    // The module is found from the key stored in the row, not from `id`, so a wrongly stored key
    // shows up. The module must be set before initializeModuleFromDoc can fill its settings.
    QVERIFY(read.initializeModule(row.valueString(TableGeneratedCode::F_KEYFILE)));
    QVERIFY(read.initializeModuleFromDoc(&row));
    QCOMPARE(clearPaymentValues(read.moduleSettings()), clearPaymentValues(written.moduleSettings()));

    // The PHP file.
    const QString unid = row.valueString(TableGeneratedCode::F_UNID_GENCODE);
    QVERIFY(!unid.isEmpty());
    // The row's own identifier is part of both class and file name, so two rows of one module,
    // such as the two stripev3 rows of the table, do not collide.
    const QString className = QStringLiteral("Class_%1_%2").arg(id, unid);
    const QString path = read.targetFilepath(&row);
    QCOMPARE(path, QStringLiteral("Modules/1/mod_%1_%2.php").arg(id, unid));
    const QString text = read.toTargetCode(&row);
    QVERIFY(text.startsWith(QStringLiteral("<?php \nclass %1 {\n").arg(className)));
    QVERIFY(text.endsWith(QStringLiteral("}\n")));
    // A plain search for the closing tag would not do, since HOSTILE and the secrets contain one.
    // Only a tag on the line just before a closing brace is ruled out.
    QVERIFY(!text.contains(QStringLiteral("?>\n}")));

    QTemporaryDir generated;
    QString problem;
    const QJsonObject server = phpClassConstants(generated.path(), path, text, className, &problem);
    // Comes before the comparison, because a missing "values" object reads as an empty one and
    // would match the payment on delivery row, which expects no constants.
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // Key order does not matter in a QJsonObject, but types do: wire_type_bank_identifier has to
    // come back as the number 0, not as the text "0".
    QCOMPARE(server.value("values").toObject(), QJsonObject::fromVariantMap(constants));
}

// These rows go straight into a settings object, with no database row or PHP involved.
void TstPaymentModules::completeness_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<bool>("complete");

    const QVariantMap stripeSandbox{{"sandbox.publishable_key", "pk_test_1"}, {"sandbox.secret_key", "sk_test_1"}};
    QVariantMap stripeBoth = stripeSandbox;
    stripeBoth.insert("production.publishable_key", "pk_live_1");
    stripeBoth.insert("production.secret_key", "sk_live_1");
    QVariantMap stripeLiveOnly{{"sandbox_enabled", false}, {"production.publishable_key", "pk_live_1"},
                               {"production.secret_key", "sk_live_1"}};
    QTest::newRow("stripev3 new") << "stripev3" << QVariantMap() << false;
    // Only the record of the mode in use is checked.
    QTest::newRow("stripev3 sandbox keys only") << "stripev3" << stripeSandbox << true;
    QTest::newRow("stripev3 both records") << "stripev3" << stripeBoth << true;
    QTest::newRow("stripev3 live, no sandbox keys") << "stripev3" << stripeLiveOnly << true;
    QVariantMap stripeLiveMissing = stripeLiveOnly;
    // insert() replaces the key already in the copied map. A secret made only of blanks counts as
    // missing.
    stripeLiveMissing.insert("production.secret_key", "   ");
    QTest::newRow("stripev3 live, blank secret") << "stripe" << stripeLiveMissing << false;
    QTest::newRow("payline, no contract")
        << "payline"
        << QVariantMap{{"sandbox_enabled", false}, {"production.merchant_id", "m"}, {"production.access_key", "k"}}
        << false;
    QTest::newRow("payline complete")
        << "payline"
        << QVariantMap{{"sandbox_enabled", false}, {"production.merchant_id", "m"}, {"production.access_key", "k"},
                       {"production.CONTRACT_NUMBER", "c"}}
        << true;
    QTest::newRow("pagseguro, blank token")
        << "pagseguro"
        << QVariantMap{{"sandbox_enabled", false}, {"production.username", "a@b.c"}, {"production.token", " "}}
        << false;
    QTest::newRow("paypal new, production") << "paypal" << QVariantMap() << false;
    QTest::newRow("paypal complete")
        << "paypal"
        << QVariantMap{{"production.username", "u"}, {"production.password", "p"}, {"production.signature", "s"}}
        << true;
    QTest::newRow("payplug live") << "payplug" << QVariantMap{{"sandbox_enabled", false}, {"production.p_key", "k"}}
                                  << true;

    const QVariantMap wire{{"account_owner", "Jane Shop"},
                           {"iban_code", "DE89 3704 0044 0532 0130 00"},
                           {"swift_code", "DEUTDEFF500"}};
    QTest::newRow("wire complete") << "wire" << wire << true;
    QVariantMap wireBlankIban = wire;
    wireBlankIban.insert("iban_code", "    ");
    QTest::newRow("wire, IBAN of blanks") << "wire" << wireBlankIban << false;
    QVariantMap wireBadIban = wire;
    // Same length and shape as the valid number, with 88 for 89, so only the check digit
    // calculation can reject it.
    wireBadIban.insert("iban_code", "DE88 3704 0044 0532 0130 00");
    QTest::newRow("wire, wrong IBAN check digits") << "wire" << wireBadIban << false;
    QVariantMap wireBadBic = wire;
    // Eight characters, which is a valid length, but a digit stands where the country letters
    // belong.
    wireBadBic.insert("swift_code", "DEUT1EFF");
    QTest::newRow("wire, BIC of a wrong shape") << "wire" << wireBadBic << false;
    QVariantMap wireNoOwner = wire;
    wireNoOwner.insert("account_owner", "  ");
    QTest::newRow("wire, no owner") << "wire" << wireNoOwner << false;
    QVariantMap wireDemo = wire;
    // All the other details are still valid here, so the flag alone makes the settings incomplete.
    wireDemo.insert("to_fill_in", true);
    QTest::newRow("wire, demo details to fill in") << "wire" << wireDemo << false;
    // With identifier type 1 the global identifier is what counts: a blank IBAN and no BIC are
    // accepted.
    QTest::newRow("wire, classic identifier")
        << "wire"
        << QVariantMap{{"account_owner", "Jane"}, {"type_bank_identifier", 1}, {"bank_global_identifier", " 123 "},
                       {"iban_code", " "}}
        << true;

    // The length is taken after trimming: "  1234567 " has ten characters but counts as 7, one
    // below the minimum of 8 that the next row meets.
    QTest::newRow("check address of 7") << "check"
                                        << QVariantMap{{"postal_address", "  1234567 "}, {"beneficiaire", "Jane"}}
                                        << false;
    QTest::newRow("check address of 8") << "check"
                                        << QVariantMap{{"postal_address", "12345678"}, {"beneficiaire", "Jan"}}
                                        << true;
    // " Ja " counts as 2 once trimmed, while "Jan" with 3 passes in the row above.
    QTest::newRow("check payee of 2") << "check"
                                      << QVariantMap{{"postal_address", "12345678"}, {"beneficiaire", " Ja "}}
                                      << false;
    QTest::newRow("payment on delivery") << "paymentwhendelivery" << QVariantMap() << true;
    QTest::newRow("atos new") << "atos_generic" << QVariantMap() << false;
    // No merchant template is given, so that setting is optional. The bank is not, as the next row
    // shows.
    QTest::newRow("atos complete")
        << "atos_generic"
        << QVariantMap{{"bank_identifier", 2}, {"merchant_id", "0123"}, {"server_folder_config", "/home/x/"}} << true;
    QTest::newRow("atos, no bank")
        << "atos_generic" << QVariantMap{{"merchant_id", "0123"}, {"server_folder_config", "/home/x/"}} << false;
}

void TstPaymentModules::completeness()
{
    QFETCH(QString, id);
    QFETCH(QVariantMap, values);
    // The caller owns the new instance, hence the unique_ptr. A fresh one for each row means no
    // value carries over from the row before.
    std::unique_ptr<ModuleSettings> settings(ModuleShopManager().module(id)->newInstanceOfModuleSettings());
    QVERIFY(applyPaymentValues(settings.get(), values));
    QTEST(settings->settingsAreCorrectlyFilled(), "complete");
}

void TstPaymentModules::sandboxCredentialsDetected_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<bool>("sandbox");
    QTest::newRow("stripev3 new: sandbox mode") << "stripev3" << QVariantMap() << true;
    QTest::newRow("stripev3 live keys")
        << "stripev3"
        << QVariantMap{{"sandbox_enabled", false}, {"production.publishable_key", "pk_live_1"},
                       {"production.secret_key", "sk_live_1"}}
        << false;
    // The mode alone does not decide: with production selected, keys starting with pk_test_ and
    // sk_test_ still count as sandbox credentials.
    QTest::newRow("stripev3 production mode, test keys")
        << "stripev3"
        << QVariantMap{{"sandbox_enabled", false}, {"production.publishable_key", "pk_test_1"},
                       {"production.secret_key", "sk_test_1"}}
        << true;
    QTest::newRow("payplug production mode, test key")
        << "payplug" << QVariantMap{{"sandbox_enabled", false}, {"production.p_key", "sk_test_9"}} << true;
    // No keys are needed for an answer; here the default mode, production, settles it.
    QTest::newRow("paypal new: production") << "paypal" << QVariantMap() << false;
    QTest::newRow("payline homologation") << "payline" << QVariantMap{{"sandbox_enabled", true}} << true;
    QTest::newRow("wire has no sandbox") << "wire" << QVariantMap() << false;
}

void TstPaymentModules::sandboxCredentialsDetected()
{
    QFETCH(QString, id);
    QFETCH(QVariantMap, values);
    std::unique_ptr<ModuleSettings> settings(ModuleShopManager().module(id)->newInstanceOfModuleSettings());
    QVERIFY(applyPaymentValues(settings.get(), values));
    // Takes any module settings, including those without a mode such as wire, for which the
    // expected answer is false.
    QTEST(PaymentModeSettings::usesSandboxCredentials(settings.get()), "sandbox");
}

// `reason` is a fragment of the message, not its whole text, so the wording around it may change.
// It also proves that a number was refused for the intended cause and not for another.
void TstPaymentModules::ibanCodes_data()
{
    QTest::addColumn<QString>("iban");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("reason");
    QTest::newRow("France, grouped") << "FR76 3000 6000 0112 3456 7890 189" << true << "";
    QTest::newRow("Germany") << "DE89370400440532013000" << true << "";
    QTest::newRow("United Kingdom, lower case") << "gb82 west 1234 5698 7654 32" << true << "";
    QTest::newRow("Norway, shortest") << "NO9386011117947" << true << "";
    QTest::newRow("empty") << "  " << false << "Enter the IBAN";
    // Its 27 digits are within the allowed length, so the refusal comes from the missing country
    // letters.
    QTest::newRow("demo details") << "123456789123456789123456789" << false << "two letters";
    QTest::newRow("one digit changed") << "FR76 3000 6000 0112 3456 7890 188" << false << "check digits";
    // The neighbouring digits 1 and 3 change places, 013 becoming 031. Length and characters stay
    // valid, so only the check digits reveal it.
    QTest::newRow("digits swapped") << "DE89370400440532031000" << false << "check digits";
    QTest::newRow("no check digits") << "FRAB30006000011234567890189" << false << "two check digits";
    // Blanks are not counted: this is 8 characters. The next row has 4 + 31 = 35, just one above
    // the limit, and the Norwegian number above has exactly 15.
    QTest::newRow("too short") << "FR76 3000" << false << "15 to 34";
    QTest::newRow("too long") << "FR76" + QString(31, QLatin1Char('1')) << false << "15 to 34";
    QTest::newRow("punctuation") << "FR76-3000-6000-0112-3456-7890-189" << false << "letters and digits";
    // É is a letter in Unicode, so a check built on QChar::isLetter would let it through; only
    // ASCII letters and digits are accepted.
    QTest::newRow("non-ASCII letter") << QString::fromUtf8("FR76 3000 6000 0112 3456 7890 18É") << false
                                      << "letters and digits";
}

void TstPaymentModules::ibanCodes()
{
    QFETCH(QString, iban);
    QFETCH(QString, reason);
    QTEST(BankAccountCodes::isValidIban(iban), "valid");
    QVERIFY2(BankAccountCodes::ibanProblem(iban).contains(reason), qPrintable(BankAccountCodes::ibanProblem(iban)));
}

void TstPaymentModules::bicCodes_data()
{
    QTest::addColumn<QString>("bic");
    QTest::addColumn<bool>("valid");
    QTest::newRow("8 characters") << "BNPAFRPP" << true;
    QTest::newRow("11 characters") << "DEUTDEFF500" << true;
    // Without its blanks this is BNPAFRPPXXX, 11 characters. Only 8 and 11 are accepted, which is
    // why 10 fails below.
    QTest::newRow("lower case, blanks") << "bnpa fr pp xxx" << true;
    QTest::newRow("digit in the location") << "CHASUS33" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("7 characters") << "BNPAFRP" << false;
    QTest::newRow("10 characters") << "BNPAFRPPXX" << false;
    QTest::newRow("digit in the bank code") << "BNP1FRPP" << false;
    QTest::newRow("digit in the country") << "BNPAF1PP" << false;
    QTest::newRow("punctuation") << "BNPA-FRPP" << false;
}

void TstPaymentModules::bicCodes()
{
    QFETCH(QString, bic);
    QFETCH(bool, valid);
    QCOMPARE(BankAccountCodes::isValidBic(bic), valid);
    // Both functions must agree: the problem text is empty exactly when the code is valid.
    QCOMPARE(BankAccountCodes::bicProblem(bic).isEmpty(), valid);
}

void TstPaymentModules::atosBankTable()
{
    const QList<AtosBankDefinition> first = AtosBankDefinition::list();
    // Calls list() a second time on purpose: a table that was filled again on each call would now
    // hold more than 8 entries.
    QCOMPARE(AtosBankDefinition::list().size(), 8);
    QStringList names;
    for (int i = 0; i < first.size(); ++i) {
        // Identifiers run from 1 to 8 in list order. Settings store this number as
        // bank_identifier, so moving an entry would give saved shops another bank.
        QCOMPARE(first.at(i).identifier(), i + 1);
        names << first.at(i).name();
    }
    QCOMPARE(names, (QStringList{"Banque postale", "BNP Paribas", QString::fromUtf8("Crédit Agricole"), "Credit Mutuel",
                                 QString::fromUtf8("Crédit du nord"), "HSBC", "LCL",
                                 QString::fromUtf8("Société Générale")}));
    QCOMPARE(AtosBankDefinition::get(5).getSolutionName(), QStringLiteral("WebAffaires,"));
    QCOMPARE(AtosBankDefinition::get(7).getSolutionName(), QString::fromUtf8("Sherlock’s"));
    QCOMPARE(AtosBankDefinition::get(7).logo(), QStringLiteral("lcl.png"));
    // An unknown number yields a definition with identifier -1 and an empty logo, so callers can
    // use the result without a null check.
    QCOMPARE(AtosBankDefinition::get(99).identifier(), -1);
    QVERIFY(AtosBankDefinition::get(-1).logo().isEmpty());
}

void TstPaymentModules::demoPaymentsNeverConfigured()
{
    QVERIFY(Cheque::createDemoPaymentCheck(db(), GlobalNexaDBEventDispatcher::currentIdLang()));
    QVERIFY(Virement::createDemoPaymentWire(db(), GlobalNexaDBEventDispatcher::currentIdLang()));
    QList<Document> rows;
    for (const Document& row : paymentRows()) {
        const QString key = row.valueString(TableGeneratedCode::F_KEYFILE);
        if (key == QLatin1String("check") || key == QLatin1String("wire"))
            rows << row;
    }
    QCOMPARE(rows.size(), 2);
    // The cheque was created first, and the rows are expected back in that order.
    QCOMPARE(rows.at(0).valueString(TableGeneratedCode::F_KEYFILE), QStringLiteral("check"));
    // Works on copies, because loading the settings and removing the row both need a Document that
    // can be changed.
    for (Document row : rows) {
        DocumentModuleProcessor processor;
        QVERIFY(processor.initializeModule(row.valueString(TableGeneratedCode::F_KEYFILE)));
        QVERIFY(processor.initializeModuleFromDoc(&row));
        // The type of the settings object picks the branch. Anything that is not a wire must be a
        // cheque, and QVERIFY(cheque) ends the test before a null pointer could be used.
        if (auto* wire = dynamic_cast<VirementSettings*>(processor.moduleSettings())) {
            // Made-up bank details never pass as configured.
            QVERIFY(wire->toFillIn());
            QVERIFY(!wire->settingsAreCorrectlyFilled());
            QVERIFY(wire->problem().contains(QStringLiteral("demo")));
            QVERIFY(!BankAccountCodes::isValidIban(wire->ibanCode()));
        } else {
            auto* cheque = dynamic_cast<ChequeSettings*>(processor.moduleSettings());
            QVERIFY(cheque);
            QVERIFY(!cheque->beneficiaire().isEmpty());
            QVERIFY(!cheque->settingsAreCorrectlyFilled());
        }
        // Removed so that the tests after this one do not find demo rows in the shared project.
        QVERIFY(row.removeAndMarkAsTrashed());
    }
}

void TstPaymentModules::demoPaymentsKeepExistingRows()
{
    // Makes sure there is at least one row, even when this test runs alone. The module needs no
    // settings, so an empty map is enough.
    const qint64 mine = saveRow(QStringLiteral("paymentwhendelivery"), QVariantMap());
    QVERIFY(mine >= 0);
    QList<qint64> before;
    for (const Document& row : paymentRows())
        before << row.sqlId();
    QVERIFY(ModulePayment::createDemoPayments(db()));
    QList<qint64> after;
    for (const Document& row : paymentRows())
        after << row.sqlId();
    // Compares ids in order, so an added, removed or replaced row would show. createDemoPayments
    // must still report success though it has nothing to add.
    QCOMPARE(after, before);
    QVERIFY(after.contains(mine));
}

void TstPaymentModules::secretsStayOutOfProjectBackupAndLog()
{
    // When this test runs without the table test, no secret was saved, and finding none in the
    // files would prove nothing.
    QVERIFY2(!mSecrets.isEmpty(), "the PHP table test saved no secret");
    const QByteArray marker = MARKER.toUtf8();

    // A generation writes one file per payment row, where the server reads the secrets.
    QStringList expected;
    for (Document row : paymentRows()) {
        DocumentModuleProcessor processor;
        QVERIFY(processor.initializeModule(row.valueString(TableGeneratedCode::F_KEYFILE)));
        expected << QFileInfo(processor.targetFilepath(&row)).fileName();
    }
    // Directory iteration gives no fixed order, so both lists are sorted before they are compared.
    expected.sort();
    // Lies beside the project folder, not inside it. The generated files do contain the secrets,
    // so within mProject they would end up in the backup and make the search below fail.
    const QString www = mRoot->filePath(QStringLiteral("www"));
    Errorable error;
    ProjectShop* project = ProjectShop::instance();
    QVERIFY2(GeneratedResourceFileManager::instance()->generate(
                 *project->base_modele(), InstallContextForGeneratedFile::fromProject(project), www, &error),
             qPrintable(error.errorMessage()));
    QStringList generated;
    bool secretsGenerated = false;
    QDirIterator payments(www, {QStringLiteral("*.php")}, QDir::Files, QDirIterator::Subdirectories);
    while (payments.hasNext()) {
        const QString file = payments.next();
        if (file.contains(QLatin1String("/Modules/1/")))
            generated << QFileInfo(file).fileName();
        secretsGenerated = secretsGenerated || readFile(file).contains(marker);
    }
    generated.sort();
    QCOMPARE(generated, expected);
    // Shows that the secrets can still be retrieved and that the marker survives as searchable
    // text. Otherwise their absence from the project could simply mean that they were lost.
    QVERIFY(secretsGenerated);

    // Guarantees some content in the log, so that the size check and the search below work on a
    // file really in use.
    LOG_STREAM(2) << "payment secrets test: the log is written";
    // The project is closed before its folder is packed, so the backup is not taken from a
    // database still in use. From here on db() is null.
    ProjectShop::instance()->closeProject();
    QVERIFY(!ProjectShop::instance()->activeLocalDB());

    QTemporaryDir work;
    const QString zip = work.filePath(QStringLiteral("backup.zip"));
    QVERIFY(JlCompress::compressDir(zip, mProject, true));
    // The search runs on the unpacked files, because compression would hide the marker in the
    // archive itself.
    const QStringList extracted = JlCompress::extractDir(zip, work.filePath(QStringLiteral("unzipped")));
    QVERIFY(!extracted.isEmpty());

    QStringList files = extracted;
    // QDir::Files alone skips hidden files, so they are asked for as well.
    QDirIterator projectFiles(mProject, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (projectFiles.hasNext())
        files << projectFiles.next();
    files << LogUtils::logFile();
    QVERIFY(QFileInfo(LogUtils::logFile()).size() > 0);
    for (const QString& file : qAsConst(files)) {
        const QByteArray data = readFile(file);
        QVERIFY2(!data.contains(marker), qPrintable(file));
        // Looks for secrets stored as Base64. Twelve characters stand for exactly the first nine
        // bytes, "Zq9Secret", so they do not depend on what follows, and an encoded secret begins
        // with them because the marker comes first.
        QVERIFY2(!data.contains(marker.toBase64().left(12)), qPrintable(file));
    }
}

TM_REGISTER_TEST(TstPaymentModules);

#include "tst_payment_modules.moc"
