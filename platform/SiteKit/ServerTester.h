#pragma once
// Checks a server connection before a shop is installed or joined, in the order of
// ServerTesterConfig's codes: FTP login, a writable FTP folder, the shop's address answering,
// the address serving a PHP probe uploaded over FTP, the host's PHP version, and a connection
// from PHP on the host to the shop's database.
//
// The probe is a small PHP file written into the shop's FTP folder under a random name, asked
// for once by an HTTP POST at the shop's address, and removed afterwards (also when a test
// fails). It answers JSON with its own random mark (so that a page of another site or of the
// host's error handler is not taken for it) and the PHP version; for the database test the
// SQL settings go in the POST body (never in the address) and the probe answers whether PDO
// connects. Passwords are handed to libcurl and the probe only, never logged.
//
// Blocking: run it on a worker thread (or from a test).
//
//   ServerTester tester(connexion, ServerTesterConfig::allTests(), nullptr);
//   if (!tester.runTest()) warn(tester.errorMessage());

#include "CurlClient.h"
#include "Errorable.h"
#include "ServerSettings.h"
#include "ServerTesterConfig.h"

#include <QObject>

class FTPCurl;

class ServerTester : public QObject, public Errorable
{
    Q_OBJECT
public:
    ServerTester(const ServerSettings& settings, const ServerTesterConfig& config, QObject* parent);

    // Time-outs of the FTP and HTTP calls (defaults of CurlClient, 30 s for a whole call).
    void setTransferOptions(const CurlClient::Options& options) { mOptions = options; }

    // Runs the tests; non-zero when every mandatory test passed. Otherwise failedTest() and
    // errorMessage() (for the user) tell the first test that failed.
    int runTest();

    ServerTesterConfig::TestCode failedTest() const { return mFailed; }
    // The host's PHP version, once the probe answered.
    QString phpVersion() const { return mPhpVersion; }

    // A PDO data source name for MariaDB/MySQL ("mysql:host=...;port=...;dbname=...;
    // charset=utf8mb4"); empty, with the reason, when the host or database name holds
    // characters that could change it.
    static QString mysqlDsn(const SQLSettings& settings, QString* why);
    // An FTP client on the connection's server, user and folder.
    static bool setUpFtp(FTPCurl& ftp, const ServerSettings& settings, QString* why);
    // Random lower-case hexadecimal text of `bytes` random bytes.
    static QString randomHex(int bytes);

private:
    bool fail(ServerTesterConfig::TestCode test, const QString& message);
    bool runProbe(FTPCurl& ftp, ServerTesterConfig::TestCodes tests);

    ServerSettings mSettings;
    ServerTesterConfig mConfig;
    CurlClient::Options mOptions;
    ServerTesterConfig::TestCode mFailed = ServerTesterConfig::TestCode(0);
    QString mPhpVersion;
};
