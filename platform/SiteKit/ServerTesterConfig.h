#pragma once
#include <QString>

// What a server test checks before a shop is installed or joined.
class ServerTesterConfig
{
public:
    // Every test mandatory.
    static ServerTesterConfig allTests();

    // Lowest PHP version the server must run ("7.1.0"); empty: no requirement.
    QString minPhpVersion() const { return mMinPhpVersion; }
    void setMinPhpVersion(const QString& version) { mMinPhpVersion = version; }
    bool allTestsMandatory() const { return mAllTests; }

private:
    bool mAllTests = false;
    QString mMinPhpVersion;
};
