/*
 * Checks the connection wallet and its password storage by saving data, reading it back and
 * inspecting the files on disk. A connection is split in two: a record without its passwords, and
 * sealed entries in the protected secrets file, joined by the connection's id. Where a test needs
 * a connection it starts from demoConnexion(), whose distinct passwords let filesWithSecrets()
 * notice a leak of any of them. The base class gives each test and each data row its own settings
 * folder, so nothing carries over except the log folder, which lasts for the whole class.
 */
#include "TestRegistry.h"

#include "ConnexionWalletManager.h"
#include "EncryptedPassword.h"
#include "LogUtils.h"
#include "SecretStore.h"
#include "TestFiles.h"
#include "WalletTestData.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace wallettest;

namespace {
// Permission bits of `path`, or -1 when stat() fails, so an absent file matches no expected mode.
// The mask drops the file type: 0100600 becomes 0600. A failed QCOMPARE prints these values in
// decimal, 0600 as 384.
int modeOf(const QString& path)
{
    // The `struct` keyword is needed because the function stat() hides the type of the same name.
    struct stat info;
    return stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}
} // namespace

class TestConnexionWallet : public WalletTestCase
{
    Q_OBJECT

private:
    // Asks a new SecretStore at each call, so no path is kept from an earlier settings folder.
    QString secretsFile() const { return SecretStore().filePath(); }

private slots:
    void saveLoadRemove()
    {
        ConnexionWalletManager wallet;
        QCOMPARE(wallet.storeKind(), SecretStore::ProtectedFile);
        QVERIFY(wallet.storeDescription().contains(QStringLiteral("secrets.json")));

        ServerSettings settings = demoConnexion();
        // save() writes the new id back into its argument, which is why `settings` must not be
        // const and the id is read only afterwards.
        QVERIFY2(wallet.save(settings), qPrintable(wallet.errorString()));
        const QString id = settings.connexionId();
        QVERIFY(ConnexionWalletManager::isValidId(id));
        QCOMPARE(wallet.connexionIds(), QStringList{id});

        ServerSettings loaded;
        // A second manager does the loading, so the values have to come from what was stored and
        // not from the memory of `wallet`.
        QVERIFY2(ConnexionWalletManager().load(id, loaded), qPrintable(wallet.errorString()));
        QCOMPARE(loaded.connexionId(), id);
        // demoConnexion() sets this address without a final slash; it comes back with one.
        QCOMPARE(loaded.publicFullAdress(), QStringLiteral("https://shop.example.com/boutique/"));
        QCOMPARE(loaded.ftpPort(), 2121);
        QCOMPARE(loaded.ftpFolder(), QStringLiteral("www/boutique"));
        QCOMPARE(loaded.ftpPassword(), FTP_PASSWORD);
        QCOMPARE(loaded.adminPassword(), ADMIN_PASSWORD);
        QCOMPARE(loaded.sqlSettings().user(), QStringLiteral("shop_user"));
        QCOMPARE(loaded.sqlSettings().pwd(), SQL_PASSWORD);
        QVERIFY(loaded.isValidConnexion());

        // A second save of the same connection replaces it.
        loaded.setFtpPassword(QStringLiteral("changed"));
        // `loaded` already carries its id, and save() must keep it instead of handing out another.
        QVERIFY(wallet.save(loaded));
        QCOMPARE(loaded.connexionId(), id);
        ServerSettings again;
        QVERIFY(wallet.load(id, again));
        QCOMPARE(again.ftpPassword(), QStringLiteral("changed"));

        QVERIFY(wallet.remove(id));
        QVERIFY(wallet.connexionIds().isEmpty());
        // Filled beforehand, so that a failed load() which cleared or half replaced its target
        // would show in the password check below.
        ServerSettings gone = demoConnexion();
        QVERIFY(!wallet.load(id, gone));
        QVERIFY(!wallet.errorString().isEmpty());
        QCOMPARE(gone.ftpPassword(), FTP_PASSWORD);
        // Password entries are named after the id, so its absence from the file shows that the
        // entry went with the record.
        QVERIFY(!readFile(secretsFile()).contains(id.toUtf8()));

        // An id from a project file is never a path.
        QVERIFY(!wallet.load(QStringLiteral("../settings/x"), gone));
        // The id becomes a file name, id + ".xml", so "../x" would point outside the wallet's
        // folder.
        QVERIFY(!wallet.remove(QStringLiteral("../x")));
    }

    // The store is private to the user, and neither it, the wallet, a project folder holding
    // the connection nor the log carries a password.
    void noSecretInClear()
    {
        ConnexionWalletManager wallet;
        ServerSettings settings = demoConnexion();
        QVERIFY2(wallet.save(settings), qPrintable(wallet.errorString()));

        const QString store = secretsFile();
        QCOMPARE(modeOf(store), 0600);
        QCOMPARE(modeOf(QFileInfo(store).path() + QStringLiteral("/secrets.key")), 0600);
        QCOMPARE(modeOf(QFileInfo(store).path()), 0700);
        // Proves the store really holds this connection; otherwise the search on the next line
        // could pass on an empty file.
        QVERIFY(readFile(store).contains(settings.connexionId().toUtf8()));
        QCOMPARE(filesWithSecrets(settingsDir()), QStringList());

        // What a project writes of its connection: the record, or better its id alone.
        const QString project = mRoot->path() + QStringLiteral("/documents/MyShop/");
        QVERIFY(QDir().mkpath(project));
        ServerSettings copy;
        copy.copy(&settings);
        // The copy must carry the passwords, or the search of the project folder would prove
        // nothing about write().
        QCOMPARE(copy.ftpPassword(), FTP_PASSWORD);
        QVERIFY(copy.write(project + QStringLiteral("server.xml")));
        QVERIFY(readFile(project + QStringLiteral("server.xml")).contains(settings.connexionId().toUtf8()));
        QCOMPARE(filesWithSecrets(project), QStringList());

        LOG_STREAM(1) << "login " << settings.ftpUser() << " password " << LogUtils::secret(settings.ftpPassword());
        const QByteArray log = readFile(LogUtils::logFile());
        // The line logged by save() shows that this is the log in use, so finding no password in
        // it means something. The folder is set once for the class, so output of earlier tests is
        // searched too.
        QVERIFY(log.contains("connection " + settings.connexionId().toUtf8() + " saved"));
        QCOMPARE(filesWithSecrets(QFileInfo(LogUtils::logFile()).path()), QStringList());
    }

    void damagedStoreIsReported_data()
    {
        // The value selects a branch in the test. A value without its own branch falls into the
        // last one, which damages the key, so a new row needs a new branch.
        QTest::addColumn<QString>("damage");
        QTest::newRow("not JSON") << "garbage";
        QTest::newRow("entry altered") << "entry";
        QTest::newRow("key missing") << "no key";
        QTest::newRow("key damaged") << "key";
    }

    void damagedStoreIsReported()
    {
        QFETCH(QString, damage);
        ConnexionWalletManager wallet;
        ServerSettings settings = demoConnexion();
        QVERIFY(wallet.save(settings));
        const QString store = secretsFile();
        const QString key = QFileInfo(store).path() + QStringLiteral("/secrets.key");
        if (damage == QLatin1String("garbage")) {
            writeFile(store, "{\"format\":1,\"entries\":");
        } else if (damage == QLatin1String("entry")) {
            QJsonObject root = QJsonDocument::fromJson(readFile(store)).object();
            QJsonObject entries = root.value("entries").toObject();
            const QString name = "connexion/" + settings.connexionId();
            QByteArray sealed = QByteArray::fromBase64(entries.value(name).toString().toLatin1());
            QVERIFY(sealed.size() > 20);
            // Flipping the lowest bit (0x41 would become 0x40) keeps the length, the base64 and
            // the JSON valid, so only a check of the sealed content itself can notice. The size
            // test above keeps index 20 in range.
            sealed[20] = char(sealed[20] ^ 1);
            entries.insert(name, QString::fromLatin1(sealed.toBase64()));
            root.insert("entries", entries);
            writeFile(store, QJsonDocument(root).toJson());
        } else if (damage == QLatin1String("no key")) {
            // The store stays intact here, but its entries can no longer be opened.
            QVERIFY(QFile::remove(key));
        } else {
            writeFile(key, "c2hvcnQ=");
        }
        // Read after the damage, since the damaged bytes are what must survive the refused calls.
        const QByteArray before = readFile(store);

        ServerSettings loaded;
        QVERIFY(!wallet.load(settings.connexionId(), loaded));
        QVERIFY(wallet.errorString().contains(QStringLiteral("secrets")));
        // The record is still readable, yet load() must not hand out a connection without its
        // passwords.
        QVERIFY(loaded.connexionId().isEmpty());
        // Nothing is written over the damaged store.
        ServerSettings other = demoConnexion();
        QVERIFY(!wallet.save(other));
        QVERIFY(!wallet.remove(settings.connexionId()));
        QCOMPARE(readFile(store), before);
        // A refused save() gives no id, so the caller never holds one that leads to no record.
        QVERIFY(other.connexionId().isEmpty());
        // Listing works without the secrets. The single id also shows that the refused save left
        // no record and the refused remove dropped none.
        QCOMPARE(wallet.connexionIds(), QStringList{settings.connexionId()});
    }

    void validConnexion_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "https://shop.example.com" << "www" << true;
        // An empty folder is accepted, as are plain http and a port.
        QTest::newRow("root folder") << "http://127.0.0.1:8080/shop/" << "" << true;
        QTest::newRow("dot dot") << "https://shop.example.com" << "www/../etc" << false;
        QTest::newRow("leading dot dot") << "https://shop.example.com" << "../www" << false;
        QTest::newRow("backslash") << "https://shop.example.com" << "www\\..\\x" << false;
        QTest::newRow("control") << "https://shop.example.com" << "www\nx" << false;
        QTest::newRow("ftp url") << "ftp://shop.example.com" << "www" << false;
        QTest::newRow("no host") << "https:///shop" << "www" << false;
    }

    void validConnexion()
    {
        QFETCH(QString, url);
        QFETCH(QString, folder);
        // The other fields keep their valid demo values, so the address and the folder alone
        // decide the result.
        ServerSettings settings = demoConnexion();
        settings.setPublicFullAdress(url);
        settings.setFtpFolder(folder);
        QFETCH(bool, valid);
        QCOMPARE(settings.isValidConnexion(), valid);
    }

    // The sealed value opens for this user only; the key is generated here, not built in.
    void encryptedPassword()
    {
        EncryptedPassword token;
        QVERIFY2(token.setValue(ADMIN_PASSWORD), qPrintable(token.errorString()));
        QCOMPARE(token.value(), ADMIN_PASSWORD);
        const QString stored = token.toString();
        QVERIFY(!stored.contains(ADMIN_PASSWORD));
        QVERIFY(!stored.toUtf8().contains(ADMIN_PASSWORD.toUtf8().toBase64()));

        // Starts from the string alone, so opening it depends on the key kept in the settings
        // folder.
        EncryptedPassword reread;
        QVERIFY(reread.fromString(stored));
        QCOMPARE(reread.value(), ADMIN_PASSWORD);
        QVERIFY(readFile(secretsFile()).contains(EncryptedPassword::KEY_NAME));
        QCOMPARE(filesWithSecrets(settingsDir()), QStringList());

        // Another user (another settings folder) has another key.
        init();
        // Replacing mRoot deleted the first folder with its key; `stored` lives on as a plain
        // string.
        EncryptedPassword elsewhere;
        // The text is well formed, so reading it succeeds. The wrong key shows only in value(),
        // which returns an empty string and sets errorString(); that error is what tells it from
        // an empty password.
        QVERIFY(elsewhere.fromString(stored));
        QCOMPARE(elsewhere.value(), QString());
        QVERIFY(!elsewhere.errorString().isEmpty());
        EncryptedPassword fresh(ADMIN_PASSWORD);
        QVERIFY(fresh.toString() != stored);
        QCOMPARE(fresh.value(), ADMIN_PASSWORD);
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included after it.
TM_REGISTER_TEST(TestConnexionWallet);
#include "tst_connexionwallet.moc"
