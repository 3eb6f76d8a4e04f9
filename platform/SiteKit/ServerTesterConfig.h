#pragma once
#include <QFlags>
#include <QString>

// What a server test checks before a shop is installed or joined (ServerTester).
//
// The tests run in the order of their codes, each needing the ones before it: a mandatory
// test also runs those it depends on (the PHP version needs the probe, the probe needs a
// writable folder, which needs the FTP login). The database test runs through the probe.
class ServerTesterConfig
{
public:
    enum TestCode {
        TEST_FTP_LOGIN = 0x1,           // the FTP server accepts the user and password
        TEST_FTP_FOLDER_WRITABLE = 0x2, // a file can be written into the shop's FTP folder
        TEST_URL_REACHABLE = 0x4,       // the shop's address answers
        TEST_URL_SERVES_PROBE = 0x8,    // the address serves the PHP probe uploaded over FTP
        TEST_PHP_VERSION = 0x10,        // the PHP version is at least minPhpVersion()
        TEST_DATABASE = 0x400           // PHP on the host connects to the SQL settings
    };
    Q_DECLARE_FLAGS(TestCodes, TestCode)

    // Every test mandatory.
    static ServerTesterConfig allTests();
    // Every test of a code up to `last` included, plus `others`.
    static ServerTesterConfig testInOrderUpTo(TestCode last, TestCodes others);

    TestCodes testCodesMandatory() const { return mMandatory; }
    void setTestCodesMandatory(TestCodes codes) { mMandatory = codes; }
    // The mandatory tests with the tests they depend on.
    TestCodes testCodesToRun() const;

    // Lowest PHP version the server must run ("7.1.0"); empty: no requirement.
    QString minPhpVersion() const { return mMinPhpVersion; }
    void setMinPhpVersion(const QString& version) { mMinPhpVersion = version; }
    bool allTestsMandatory() const { return mMandatory == allTestCodes(); }

    static TestCodes allTestCodes();

private:
    TestCodes mMandatory;
    QString mMinPhpVersion;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ServerTesterConfig::TestCodes)
