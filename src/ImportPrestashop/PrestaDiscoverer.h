#pragma once
// Finds the PrestaShop installations on a host: uploads the discoverer script into
// "presta_discover" with a one-time token beside it (both under names used once), asks it for
// the configuration files
// below the FTP folder, reads each by FTP and parses it (PrestaShop 1.6's
// config/settings.inc.php, 1.7's app/config/parameters.php with the version from
// app/AppKernel.php), then tests each database connection. An installation that can't be read
// is reported (unreadableInstalls()) and the others are listed. The program removes the script
// and its token from the host itself when the discovery ends, so PHP needs no right to.
#include "PrestaInstallInfo.h"
#include "PrestaHostScript.h"

#include <QList>

class PrestaDiscoverer : public PrestaHostScript
{
    Q_OBJECT
public:
    explicit PrestaDiscoverer(const ServerSettings& settings, QObject* parent = nullptr);

    // Appends one record per installation found; false with error() when the host can't be
    // searched at all.
    bool listPrestaInstalls(QList<PrestaInstallInfo>& installs);
    // One command to the discoverer script with a fresh token; `reply` gets the body. A first
    // command refused for time, the script's deadline written on a clock other than the
    // host's, is sent once more to a fresh upload.
    bool sendCommand(QByteArray& reply, const QString& command, const QString& argument);
    // Tells the script that the discovery is over (it refuses every call from then on), then
    // takes the script and its token off the host.
    bool removeFromServer() override;
    // Fills `record` (whose configuration path is set) from its configuration file.
    bool parseConfigFile(const QString& content, PrestaInstallInfo& record);
    void checkInstallsConnections(QList<PrestaInstallInfo>& installs);
    // "path: reason" of each installation that could not be read by the last discovery.
    QStringList unreadableInstalls() const { return mUnreadable; }

    // The value of `key` in the two configuration forms, a PHP text in single or double quotes
    // with its escapes undone; "" when absent.
    static QString parseVarPHPMap(const QString& content, const QString& key);
    static QString parseVarPHPDefine(const QString& content, const QString& key);

signals:
    void progress(qreal fraction);
    void progress(const QString& text);

protected:
    // A new name and script for the next upload.
    void prepareUpload() override;

private:
    // One command to the script as it is, never uploaded afresh.
    bool runCommand(QByteArray& reply, const QString& command, const QString& argument);

    QStringList mUnreadable;
};
