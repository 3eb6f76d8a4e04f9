#pragma once
// One PrestaShop installation found on a host: where its configuration file is, the folder it
// occupies (relative to the FTP folder, "" at its root), its table prefix, version, the
// server connection it was found through, its database connection and creation date, and
// whether that database answered.
#include "SQLSettings.h"
#include "Serializable.h"
#include "ServerSettings.h"

#include <QDate>
#include <QMetaType>
#include <QString>

class PrestaInstallInfo : public Serializable
{
public:
    PrestaInstallInfo();
    PrestaInstallInfo(const PrestaInstallInfo& other);
    PrestaInstallInfo& operator=(const PrestaInstallInfo& other);

    void sync() override;
    void copy(const Serializable* other) override;

    bool isValid() const { return !mVersion.isEmpty(); }
    // "Prestashop (" + version + ")", what the user sees of an installation.
    QString friendlyLabel() const;

    QString configFilePath() const { return mConfigFilePath; }
    void setConfigFilePath(const QString& path) { mConfigFilePath = path; }
    QString folder() const { return mFolder; }
    void setFolder(const QString& folder) { mFolder = folder; }
    QString prefix() const { return mPrefix; }
    void setPrefix(const QString& prefix) { mPrefix = prefix; }
    QString version() const { return mVersion; }
    void setVersion(const QString& version) { mVersion = version; }
    const ServerSettings& serverSettings() const { return mServerSettings; }
    void setServerSettings(const ServerSettings& settings) { mServerSettings = settings; }
    const SQLSettings& sqlSettings() const { return mSqlSettings; }
    SQLSettings& sqlSettings() { return mSqlSettings; }
    void setSqlSettings(const SQLSettings& settings) { mSqlSettings = settings; }
    QDate date() const { return mDate; }
    void setDate(const QDate& date) { mDate = date; }
    bool sqlSettingsValidated() const { return mSqlSettingsValidated; }
    void setSqlSettingsValidated(bool validated) { mSqlSettingsValidated = validated; }

private:
    QString mConfigFilePath;
    QString mFolder;
    QString mPrefix;
    QString mVersion;
    ServerSettings mServerSettings;
    SQLSettings mSqlSettings;
    QDate mDate;
    bool mSqlSettingsValidated = false;
};

Q_DECLARE_METATYPE(PrestaInstallInfo)
