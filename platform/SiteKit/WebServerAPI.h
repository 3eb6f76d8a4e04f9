#pragma once
// A small PHP script that the program puts on a host for a while and calls over HTTP: its
// folder lies two levels below the connection's FTP folder ("tm_api/" + the base name), so
// that "../.." seen from the script is the FTP folder. init() uploads the script once (again
// after the script's bytes change); removeFromServer() takes the script and any file the
// caller wrote beside it off the host.
//
//   WebServerAPI api(settings);
//   api.setAPIFolderBase("presta_discover");
//   api.setResourceFile(":/prestashop/discoverer.php");
//   if (!api.init()) report(api.error());
//   api.http().getData(api.apiURL() + "?cmd=...", body);
//   api.removeFromServer();
#include "FTPCurl.h"
#include "HTTPCurl.h"
#include "ServerSettings.h"
#include "Threadable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class WebServerAPI : public Threadable
{
    Q_OBJECT
public:
    static constexpr const char* ROOT_FOLDER = "tm_api";

    explicit WebServerAPI(const ServerSettings& settings, QObject* parent = nullptr);

    // The script's folder name below ROOT_FOLDER (a plain name).
    void setAPIFolderBase(const QString& name);
    // The script's file name on the host; by default the resource's own name.
    void setScriptName(const QString& name) { mScriptName = name; }
    // The script's bytes: a resource read whole, or bytes given directly.
    void setResourceFile(const QString& resourcePath);
    void setResourceArray(const QByteArray& bytes);

    // Makes the script present on the host; false with error() when it can't.
    bool init();
    // Removes the script and the files written with putFile() from the host; false with
    // error() naming what stayed.
    virtual bool removeFromServer();
    // Writes `data` as `name` beside the script (remembered for removeFromServer()).
    bool putFile(const QString& name, const QByteArray& data);

    // The script's folder, relative to the FTP folder.
    QString apiFolder() const;
    // The script's HTTP address (a query starting with "?" is appended by the caller).
    QString apiURL() const;

    QString error() const { return mError; }
    void onError(const QString& message) { mError = message; }

    const ServerSettings& serverSettings() const { return mSettings; }
    void setServerSettings(const ServerSettings& settings);
    FTPCurl& ftp() { return mFtp; }
    HTTPCurl& http() { return mHttp; }

private:
    bool setUpFtp();

    ServerSettings mSettings;
    FTPCurl mFtp;
    HTTPCurl mHttp;
    QString mFolderBase;
    QString mScriptName;
    QByteArray mScript;
    bool mUploaded = false;
    QStringList mWrittenFiles;
    QString mError;
};
