#pragma once
// A demo connection with distinct passwords, and a search for those passwords on disk.
#include "SecretStore.h"
#include "ServerSettings.h"
#include "TestFiles.h"

#include <QDirIterator>
#include <QTemporaryDir>

#include <memory>

namespace wallettest {

const QString FTP_PASSWORD = QStringLiteral("ftp-Pw-7d1e");
const QString SQL_PASSWORD = QStringLiteral("sql-Pw-93ab");
const QString ADMIN_PASSWORD = QStringLiteral("admin-Pw-c4f2");

inline ServerSettings demoConnexion()
{
    ServerSettings settings;
    settings.setName(QStringLiteral("Demo shop"));
    settings.setPublicFullAdress(QStringLiteral("https://shop.example.com/boutique"));
    settings.setFtpHost(QStringLiteral("127.0.0.1"));
    settings.setFtpPort(2121);
    settings.setFtpUser(QStringLiteral("merchant"));
    settings.setFtpPassword(FTP_PASSWORD);
    settings.setFtpFolder(QStringLiteral("www/boutique"));
    settings.setAdminPassword(ADMIN_PASSWORD);
    SQLSettings sql;
    sql.setHost(QStringLiteral("db.example.com"));
    sql.setDatabase(QStringLiteral("shop"));
    sql.setUser(QStringLiteral("shop_user"));
    sql.setPassword(SQL_PASSWORD);
    settings.setSqlSettings(sql);
    return settings;
}

// Files under root holding any of the passwords, in clear or base64.
inline QStringList filesWithSecrets(const QString& root)
{
    QStringList found;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QByteArray data = readFile(it.next());
        for (const QString& secret : {FTP_PASSWORD, SQL_PASSWORD, ADMIN_PASSWORD}) {
            if (data.contains(secret.toUtf8()) || data.contains(secret.toUtf8().toBase64()))
                found << it.filePath();
        }
    }
    return found;
}

// Base of the wallet's test classes: each test in a fresh settings folder, the protected file
// forced as no keyring runs here, the log in a temporary folder.
class WalletTestCase : public QObject
{
    Q_OBJECT

protected:
    QTemporaryDir mLogDir;
    std::unique_ptr<QTemporaryDir> mRoot;

    QString settingsDir() const { return mRoot->path() + QStringLiteral("/settings/"); }

protected slots:
    void initTestCase()
    {
        QVERIFY(mLogDir.isValid());
        qputenv("TM_LOG_FILE", QFile::encodeName(mLogDir.filePath(QStringLiteral("tessaline.log"))));
        qputenv(SecretStore::ENV_STORE, "file");
    }

    void init()
    {
        mRoot.reset(new QTemporaryDir);
        QVERIFY(mRoot->isValid());
        useTestFolders(mRoot->path());
    }
};

} // namespace wallettest
