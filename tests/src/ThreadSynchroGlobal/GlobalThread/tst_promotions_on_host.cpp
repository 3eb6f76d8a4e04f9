// The promotions file of the demo fashion shop on its host (FTP, Apache with mod_php, MariaDB on
// 127.0.0.1): after the install and after a change of the rules brought over, the file on the
// host is the one the program generates, and PHP served by the host reads its rules.
#include "DemoShopOnHost.h"
#include "MissingPart.h"
#include "PhpShopHost.h"
#include "ShopServerFixture.h"
#include "TestFiles.h"
#include "TestRegistry.h"

#include "AuthenticationCacheManager.h"
#include "BaseThreadSynchroGlobal.h"
#include "ConnexionWalletManager.h"
#include "DocumentModuleProcessor.h"
#include "DocumentPromotionSerializableWrapper.h"
#include "Errorable.h"
#include "GeneratedResourceFileManager.h"
#include "LocalSqlDatabase.h"
#include "InstallContextForGeneratedFile.h"
#include "ModulePromotionSerializable.h"
#include "ModulePromotionSerializableSettings.h"
#include "ModuleShopManager.h"
#include "ProjectShop.h"
#include "SystemTables.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString PROMO_HOST_PASSWORD = QStringLiteral("Promo-adm1n-of-the-shop");
const QString PROMO_HOST_FOLDER = QStringLiteral("promoshop");

} // namespace

// One test follows the promotions twice, as installed and after a change. Each time generatedFile
// gives the path, the class name and the expected text, hostFile gives the bytes on the host, and
// readByHostPhp gives the rules as PHP sees them.
class TestPromotionsOnHost : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void hostHoldsTheGeneratedFile();

private:
    const LocalSqlDatabase* db() const { return ProjectShop::instance()->activeLocalDB(); }
    // The promotions file as the program generates it now: its path in the shop and its text.
    QByteArray generatedFile(QString* path, QString* className) const;
    QByteArray hostFile(const QString& path) const;
    // What PHP served by the host reads of the file's class, as JSON.
    QJsonObject readByHostPhp(const QString& path, const QString& className) const;
    bool synchronise();

    // Destroyed after the servers, which are declared below it and given this folder at the
    // install.
    QTemporaryDir mDir;
    ShopServerFixture mServers;
    ServerSettings mSettings;
};

void TestPromotionsOnHost::initTestCase()
{
    // mSettings is filled here; generatedFile needs its public address and synchronise its
    // connection.
    TM_VERIFY_ON_HOST(installDemoShopOnHost(mServers, mDir, PROMO_HOST_FOLDER, PROMO_HOST_PASSWORD, &mSettings));
    answerSignInsWith(PROMO_HOST_PASSWORD);
}

void TestPromotionsOnHost::cleanupTestCase()
{
    AuthenticationCacheManager::setPasswordProvider(nullptr);
    // The database is null when the setup stopped before opening a project.
    if (db())
        ProjectShop::instance()->closeProject();
    mServers.stop();
}

// An empty result means failure: there wasn't exactly one promotions row, or the generation
// failed. Path and class name are written before the generation, so they can be set even then.
QByteArray TestPromotionsOnHost::generatedFile(QString* path, QString* className) const
{
    QList<Document> rows;
    if (!ModuleShopManager().getDocGenCodeByKeyModule(db(), ModuleShopManager::TYPE_MODULE_SINGLE_PARAMETERS,
                                                      ModulePromotionSerializable::ID_GLOBAL_PROMOTION_SERIALIZABLE, rows)
        || rows.size() != 1)
        return QByteArray();
    DocumentModuleProcessor processor;
    processor.initializeModule(ModulePromotionSerializable::ID_GLOBAL_PROMOTION_SERIALIZABLE);
    *path = processor.targetFilepath(&rows.first());
    *className = QStringLiteral("Class_") + ModulePromotionSerializable().unid(&rows.first());
    // The generation of every file, as the install runs it.
    QTemporaryDir www;
    Errorable error;
    const InstallContextForGeneratedFile context(db(), mSettings.publicFullAdress(), false);
    if (!GeneratedResourceFileManager::instance()->generate(*db()->base_modele(), context, www.path(), &error)) {
        qWarning() << error.errorMessage();
        return QByteArray();
    }
    // The text is read before www goes out of scope, as its destructor removes the folder.
    return readFile(www.filePath(*path));
}

QByteArray TestPromotionsOnHost::hostFile(const QString& path) const
{
    return shopHostFile(mServers, PROMO_HOST_FOLDER, path);
}

QJsonObject TestPromotionsOnHost::readByHostPhp(const QString& path, const QString& className) const
{
    // The added PHP line lists the map's keys as an array, because QJsonObject sorts its keys and
    // would lose the order PHP holds them in.
    return classConstantsReadByHost(mServers, PROMO_HOST_FOLDER, path, className,
                                    QStringLiteral("$c['index_keys'] = array_keys($c['map_rulesindex_by_id']);"));
}

bool TestPromotionsOnHost::synchronise()
{
    // The connection goes into the wallet before the synchronisation; a failed save ends the call
    // without trying it.
    ServerSettings connexion = mSettings;
    if (!ConnexionWalletManager().save(connexion))
        return false;
    QString why;
    if (synchroniseAsDashboard(mServers, &why))
        return true;
    qWarning().noquote() << why;
    return false;
}

void TestPromotionsOnHost::hostHoldsTheGeneratedFile()
{
    // Installed: the demo's rules.
    QString path;
    QString className;
    QByteArray generated = generatedFile(&path, &className);
    // Checked before the comparison, since an empty text on both sides would pass as equal.
    QVERIFY(!generated.isEmpty());
    QCOMPARE(hostFile(path), generated);
    QJsonObject read = readByHostPhp(path, className);
    QCOMPARE(read.value("cart_rules").toArray().size(), 1);
    QCOMPARE(read.value("cart_rules").toArray().first().toObject().value("code_promo").toString(),
             QStringLiteral("WELCOME10"));

    // The merchant's change reaches the host.
    {
        DocumentPromotionSerializableWrapper wrapper(db());
        QVERIFY(wrapper.settings());
        auto* rule = new PromotionCart();
        rule->setCodePromo(QStringLiteral("HOST1999"));
        rule->setTypeDiscount(PromotionRule::TYPE_DISCOUNT_AMOUNT);
        rule->setDiscountAmount(19.99);
        // The dates are in local time. The start is compared below as milliseconds since the
        // epoch, computed from the same local date, so the test doesn't depend on the time zone.
        rule->setDateStart(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        rule->setDateEnd(QDateTime(QDate(2030, 3, 1), QTime(23, 59)));
        wrapper.settings()->cartRules.append(rule);
        // Product 10 is given twice on purpose, to show what a repeated id becomes in the list and
        // in the map.
        wrapper.settings()->catalogRules.first()->setProductIds({10, 9, 10});
        QVERIFY(wrapper.save());
    }
    QVERIFY(synchronise());
    // Generated again, as the text from before the change no longer describes the rules.
    generated = generatedFile(&path, &className);
    QCOMPARE(hostFile(path), generated);

    read = readByHostPhp(path, className);
    const QJsonArray carts = read.value("cart_rules").toArray();
    QCOMPARE(carts.size(), 2);
    const QJsonObject added = carts.at(0).toObject(); // "HOST1999" before "WELCOME10"
    QCOMPARE(added.value("code_promo").toString(), QStringLiteral("HOST1999"));
    QCOMPARE(added.value("discount_cart_value").toDouble(), 19.99);
    // JSON numbers are read as doubles, which hold a present-day count of milliseconds exactly, so
    // the cast loses nothing.
    QCOMPARE(qint64(added.value("interval_start").toDouble()),
             QDateTime(QDate(2024, 3, 1), QTime(0, 0)).toMSecsSinceEpoch());
    // The rule keeps its list as entered, with its order and the repeated 10.
    QCOMPARE(read.value("catalog_rules").toArray().first().toObject().value("product_ids").toArray(),
             (QJsonArray{10, 9, 10}));
    // As keys of the map the ids occur once each, in the order they were first met: 10, then 9.
    QCOMPARE(read.value("index_keys").toArray(), (QJsonArray{10, 9}));
    // The map leads from a product id to positions in catalog_rules. Product 10, listed twice in
    // rule 0, gets that position twice: [0, 0].
    QCOMPARE(read.value("map_rulesindex_by_id").toObject().value("10").toArray(), (QJsonArray{0, 0}));
}

// The .moc include below supplies the meta-object through which Qt Test finds the slots of a class
// defined in a .cpp file.
TM_REGISTER_TEST(TestPromotionsOnHost);
#include "tst_promotions_on_host.moc"
