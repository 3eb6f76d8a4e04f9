#pragma once
#include <QString>

class LocalSqlDatabase;
class Project;

// What one generation or installation of the server files is made from: the project's
// database, the shop's web address and the project's developer mode. The generated files
// read it through GeneratedResourceFileManager::context(), never from the machine they are
// generated on (a merchant's machine may be set up for development; the shop it generates is
// live all the same).
class InstallContextForGeneratedFile
{
public:
    // An invalid context (no database).
    InstallContextForGeneratedFile() = default;
    InstallContextForGeneratedFile(const LocalSqlDatabase* database, const QString& shopUrl,
                                   bool developerMode);
    // The open project's: its database, web address and developer-mode setting (invalid when
    // no project is open).
    static InstallContextForGeneratedFile fromProject(const Project* project);

    // True when there is a database to generate from.
    bool isValid() const { return mDatabase != nullptr; }
    const LocalSqlDatabase* database() const { return mDatabase; }
    QString shopUrl() const { return mShopUrl; }
    // Developer files and flags (test page, development constants) are generated only then.
    bool developerMode() const { return mDeveloperMode; }

private:
    const LocalSqlDatabase* mDatabase = nullptr;
    QString mShopUrl;
    bool mDeveloperMode = false;
};
