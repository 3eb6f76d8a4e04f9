#pragma once
#include "WebServiceSettings.h"

#include <QString>
#include <QStringList>

// Synchronisation settings of the application, set once at start-up (before the application
// object exists) and read by the synchronisation (the static part), and the settings of one
// synchronisation run: the shop's web service, copied from the project when the run starts, so
// that the synchronisation thread never reads the project while it runs.
class GlobalSyncSettings
{
public:
    explicit GlobalSyncSettings(const WebServiceSettings& webService = WebServiceSettings()) : mWebService(webService) {}
    // The web service of every step of the run.
    WebServiceSettings webServiceSettings() const { return mWebService; }

    // Application code sent to the server ("tlshop").
    static void setCodeNexaDBApp(const QString& code);
    static QString codeNexaDBApp();
    // Server folders (relative, ending with "/") left out of file synchronisation.
    static void setNoSynchronizedFolders(const QStringList& folders);
    static QStringList noSynchronizedFolders();
    // Files and folders synchronised even inside a folder left out.
    static void setForcedSynchronizedFiles(const QStringList& files);
    static QStringList forcedSynchronizedFiles();
    static void setForcedSynchronizedFolders(const QStringList& folders);
    static QStringList forcedSynchronizedFolders();
    // The server application's folder, relative to the synchronised root, without a
    // trailing separator: "webapp".
    static QString serverAppFolder();

private:
    WebServiceSettings mWebService;
};
