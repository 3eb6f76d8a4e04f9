/*
 * Tests a connection from the outside in: runTest() logs in over FTP and lists the folder, then
 * runProbe() uploads a PHP file, calls it once over HTTP and reads its JSON answer. The first
 * failure ends the run through fail(), which records the test and its message together. Later
 * checks rely on earlier ones: the PHP version and the database result are read only once the
 * answer has shown the probe's own mark. The uploaded file is removed whatever the HTTP part
 * finds.
 */
#include "ServerTester.h"

#include "FTPCurl.h"
#include "HTTPCurl.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QVersionNumber>

namespace {

// Kept to the PHP of old hosts on purpose: it must run to tell that the version is too old.
const char kProbe[] = R"PHP(<?php
header('Content-Type: application/json');
header('Cache-Control: no-store');
$answer = array('probe' => '%MARK%', 'php' => PHP_VERSION);
$request = json_decode(file_get_contents('php://input'), true);
if (is_array($request) && isset($request['database']) && is_array($request['database'])) {
    $database = $request['database'];
    if (!class_exists('PDO') || !in_array('mysql', PDO::getAvailableDrivers())) {
        $answer['database'] = 'no_driver';
    } else {
        try {
            new PDO((string) $database['dsn'], (string) $database['user'], (string) $database['password'],
                    array(PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION, PDO::ATTR_TIMEOUT => 10));
            $answer['database'] = 'ok';
        } catch (Exception $e) {
            $answer['database'] = 'refused';
            $answer['database_message'] = $e->getMessage();
        }
    }
}
echo json_encode($answer);
)PHP";

} // namespace

// Settings and configuration are copied, so changes the caller makes to its own objects later
// don't affect a run.
ServerTester::ServerTester(const ServerSettings& settings, const ServerTesterConfig& config, QObject* parent)
    : QObject(parent), mSettings(settings), mConfig(config)
{
    mOptions.timeoutMsec = 30000;
}

// Each byte gives two characters, so 16 bytes make a text of 32. The system generator is used so
// that the values can't be predicted.
QString ServerTester::randomHex(int bytes)
{
    QByteArray random(bytes, Qt::Uninitialized);
    for (char& byte : random)
        byte = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(random.toHex());
}

// Semicolons separate the parts of a DSN, so a host such as "db;dbname=other" would add a part of
// its own; the patterns refuse it. "\z" also refuses a trailing line break, which "$" would let
// pass. The reason is written through why, which must not be null.
QString ServerTester::mysqlDsn(const SQLSettings& settings, QString* why)
{
    static const QRegularExpression host(QStringLiteral("\\A[A-Za-z0-9.:\\[\\]_-]{1,253}\\z"));
    static const QRegularExpression name(QStringLiteral("\\A[A-Za-z0-9_$-]{1,64}\\z"));
    if (!host.match(settings.host()).hasMatch()) {
        *why = tr("The database host \"%1\" is not a host name or address.").arg(settings.host());
        return QString();
    }
    if (!name.match(settings.database()).hasMatch()) {
        *why = tr("The database name \"%1\" may only hold letters, digits, \"_\", \"-\" and \"$\".").arg(settings.database());
        return QString();
    }
    QString dsn = QStringLiteral("mysql:host=") + settings.host();
    // A port of 0 or less is left out, and the driver then uses its own default. With port 3306
    // and database "shop" on "localhost" the result is
    // "mysql:host=localhost;port=3306;dbname=shop;charset=utf8mb4".
    if (settings.port() > 0)
        dsn += QStringLiteral(";port=") + QString::number(settings.port());
    return dsn + QStringLiteral(";dbname=") + settings.database() + QStringLiteral(";charset=utf8mb4");
}

// The folder is checked before the client is touched, and the credentials are set only once server
// and folder are accepted. A refusal is told through why, which must not be null.
bool ServerTester::setUpFtp(FTPCurl& ftp, const ServerSettings& settings, QString* why)
{
    if (!ServerSettings::isSafeFtpFolder(settings.ftpFolder())) {
        *why = tr("The FTP folder \"%1\" is refused: it may not hold \"..\", \".\" or \"\\\".").arg(settings.ftpFolder());
        return false;
    }
    if (!ftp.setServer(settings.ftpHost(), settings.ftpPort()) || !ftp.setFolder(settings.ftpFolder())) {
        *why = ftp.errorMessage();
        return false;
    }
    ftp.setCredentials(settings.ftpUser(), settings.ftpPassword());
    return true;
}

// Returns false so that a caller can record the failure and leave in one statement; in runTest()
// that false becomes the 0 of a failed run.
bool ServerTester::fail(ServerTesterConfig::TestCode test, const QString& message)
{
    mFailed = test;
    setError(message, int(test));
    return false;
}

int ServerTester::runTest()
{
    // The results of an earlier run are cleared first, so the same tester can be run again.
    clearError();
    mFailed = ServerTesterConfig::TestCode(0);
    mPhpVersion.clear();
    const ServerTesterConfig::TestCodes tests = mConfig.testCodesToRun();
    if (!tests)
        return 1;

    FTPCurl ftp;
    ftp.setOptions(mOptions);
    QString why;
    if (!setUpFtp(ftp, mSettings, &why))
        return fail(ServerTesterConfig::TEST_FTP_LOGIN, why);
    QStringList names;
    // The names are not used: a listing that succeeds shows that both the login and the folder are
    // accepted.
    if (!ftp.list(QString(), names)) {
        return fail(ServerTesterConfig::TEST_FTP_LOGIN,
                    tr("The FTP server %1 refused the login or the folder \"%2\": %3")
                        .arg(mSettings.ftpHost(), mSettings.ftpFolder(), ftp.errorMessage()));
    }
    // Masks out the login test and stops if nothing else is asked for: 0x1 leaves 0, while 0x3
    // leaves 0x2 and goes on to the probe.
    if (!(tests & ~ServerTesterConfig::TestCodes(ServerTesterConfig::TEST_FTP_LOGIN)))
        return 1;
    return runProbe(ftp, tests) ? 1 : 0;
}

bool ServerTester::runProbe(FTPCurl& ftp, ServerTesterConfig::TestCodes tests)
{
    // The mark is separate from the file name because the name is part of the requested address,
    // and an error page may repeat it; the mark stands only in the file's content.
    const QString mark = randomHex(16);
    const QString name = QStringLiteral("nxdb_probe_") + randomHex(12) + QStringLiteral(".php");
    // The upload is itself the test for a writable folder. If it fails, the method returns before
    // the removal step below.
    if (!ftp.putData(QByteArray(kProbe).replace("%MARK%", mark.toLatin1()), name, false)) {
        return fail(ServerTesterConfig::TEST_FTP_FOLDER_WRITABLE,
                    tr("A file can't be written into the FTP folder \"%1\": %2").arg(mSettings.ftpFolder(), ftp.errorMessage()));
    }
    // The checks run in a lambda called on the spot, so each return inside it, passed or failed,
    // still leads to the removal of the file after it.
    const bool passed = [&]() {
        if (!tests.testFlag(ServerTesterConfig::TEST_URL_REACHABLE))
            return true;
        const QString base = mSettings.publicFullAdress();
        if (!HTTPCurl::isAcceptedUrl(base))
            return fail(ServerTesterConfig::TEST_URL_REACHABLE, tr("The shop's address \"%1\" is not an http:// or https:// address.").arg(base));
        // Without the database test the request stays an empty object, and the probe then skips
        // its database part.
        QJsonObject request;
        if (tests.testFlag(ServerTesterConfig::TEST_DATABASE)) {
            QString why;
            const QString dsn = mysqlDsn(mSettings.sqlSettings(), &why);
            // A host or name that can't go into a DSN fails the database test here, before any
            // HTTP call is made.
            if (dsn.isEmpty())
                return fail(ServerTesterConfig::TEST_DATABASE, why);
            request.insert(QStringLiteral("database"),
                           QJsonObject{{QStringLiteral("dsn"), dsn},
                                       {QStringLiteral("user"), mSettings.sqlSettings().user()},
                                       {QStringLiteral("password"), mSettings.sqlSettings().pwd()}});
        }
        HTTPCurl http;
        http.setOptions(mOptions);
        QByteArray reply;
        const bool ok = http.postData(base + name, QJsonDocument(request).toJson(QJsonDocument::Compact), reply);
        const int status = http.HTTPResponseCode();
        // Status 0 stands for no HTTP answer at all. Any other status, even 404 or 500, is enough
        // for the address to count as reachable.
        if (status == 0)
            return fail(ServerTesterConfig::TEST_URL_REACHABLE, tr("The shop's address %1 does not answer: %2").arg(base, http.errorMessage()));
        if (!tests.testFlag(ServerTesterConfig::TEST_URL_SERVES_PROBE))
            return true;
        // 404 and redirects are told apart before the general test on ok, so that the user gets a
        // message naming the likely cause.
        if (status == 404) {
            return fail(ServerTesterConfig::TEST_URL_SERVES_PROBE,
                        tr("The test file written over FTP is not found at the shop's address %1: the FTP folder and the "
                           "address do not lead to the same folder.").arg(base));
        }
        if (status >= 300 && status < 400) {
            return fail(ServerTesterConfig::TEST_URL_SERVES_PROBE,
                        tr("The shop's address %1 redirects elsewhere: enter the address it leads to.").arg(base));
        }
        if (!ok) {
            return fail(ServerTesterConfig::TEST_URL_SERVES_PROBE,
                        tr("The shop's address %1 answered the test file with the HTTP status %2.").arg(base).arg(status));
        }
        // PHP that runs never sends its opening tag, so finding it means the source came back.
        // This is checked before parsing, where it would only look like a foreign answer.
        if (reply.contains("<?php")) {
            return fail(ServerTesterConfig::TEST_URL_SERVES_PROBE,
                        tr("The web server at %1 does not run PHP: it sent the test file back as text.").arg(base));
        }
        // A reply that is not JSON gives an empty object, whose missing "probe" reads as an empty
        // text and so differs from the mark.
        const QJsonObject answer = QJsonDocument::fromJson(reply).object();
        if (answer.value(QStringLiteral("probe")).toString() != mark) {
            return fail(ServerTesterConfig::TEST_URL_SERVES_PROBE,
                        tr("The shop's address %1 answered with something else than the test file written over FTP "
                           "(a web page?): check that the address and the FTP folder lead to the same folder.").arg(base));
        }
        mPhpVersion = answer.value(QStringLiteral("php")).toString();
        if (tests.testFlag(ServerTesterConfig::TEST_PHP_VERSION) && !mConfig.minPhpVersion().isEmpty()) {
            // Versions are compared number by number, so 7.10.0 is later than 7.9.0, and 7.0.33
            // fails a minimum of 7.1.0. A version that can't be read counts as too old.
            const QVersionNumber found = QVersionNumber::fromString(mPhpVersion);
            if (found.isNull() || found < QVersionNumber::fromString(mConfig.minPhpVersion())) {
                return fail(ServerTesterConfig::TEST_PHP_VERSION,
                            tr("The host runs PHP %1; the shop needs PHP %2 or later.").arg(mPhpVersion, mConfig.minPhpVersion()));
            }
        }
        if (tests.testFlag(ServerTesterConfig::TEST_DATABASE)) {
            const QString database = answer.value(QStringLiteral("database")).toString();
            if (database == QLatin1String("no_driver"))
                return fail(ServerTesterConfig::TEST_DATABASE, tr("PHP on the host has no MySQL driver for PDO (pdo_mysql)."));
            // Anything but "ok" fails, including an answer without a database result. The server's
            // message is cut to 300 characters to keep the error readable.
            if (database != QLatin1String("ok")) {
                return fail(ServerTesterConfig::TEST_DATABASE,
                            tr("The database refused the connection: %1")
                                .arg(answer.value(QStringLiteral("database_message")).toString().left(300)));
            }
        }
        return true;
    }();
    // remove() stands first in the condition so that it runs after a failure too. Its own failure
    // is reported only if the tests passed; otherwise it would replace the first error.
    if (!ftp.remove(name) && passed)
        return fail(ServerTesterConfig::TEST_FTP_FOLDER_WRITABLE, tr("The test file %1 can't be removed from the FTP folder: %2").arg(name, ftp.errorMessage()));
    return passed;
}
