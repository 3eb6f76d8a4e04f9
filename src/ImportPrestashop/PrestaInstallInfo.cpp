/*
 * Holds the details of one PrestaShop installation as a value that can be copied and synchronised
 * through named keys. Both the copy constructor and copy() go through operator=, which lists the
 * members by hand, as sync() does: a new member has to be added to both or it is lost on copy or
 * on sync.
 */
#include "PrestaInstallInfo.h"

#include <QVariant>

PrestaInstallInfo::PrestaInstallInfo()
    : Serializable(false)
{
}

PrestaInstallInfo::PrestaInstallInfo(const PrestaInstallInfo& other)
    : Serializable(false)
{
    *this = other;
}

// Leaves the Serializable base as it is: only the members below are taken from `other`.
PrestaInstallInfo& PrestaInstallInfo::operator=(const PrestaInstallInfo& other)
{
    if (this == &other)
        return *this;
    mConfigFilePath = other.mConfigFilePath;
    mFolder = other.mFolder;
    mPrefix = other.mPrefix;
    mVersion = other.mVersion;
    mServerSettings = other.mServerSettings;
    mSqlSettings = other.mSqlSettings;
    mDate = other.mDate;
    mSqlSettingsValidated = other.mSqlSettingsValidated;
    return *this;
}

void PrestaInstallInfo::copy(const Serializable* other)
{
    // The cast gives null for another type or a null pointer, which is then left to the base
    // class.
    const auto* info = dynamic_cast<const PrestaInstallInfo*>(other);
    if (info)
        *this = *info;
    else
        Serializable::copy(other);
}

void PrestaInstallInfo::sync()
{
    SContext::syncMember<QString>(context(), QStringLiteral("config_file_path"), mConfigFilePath);
    SContext::syncMember<QString>(context(), QStringLiteral("folder"), mFolder);
    SContext::syncMember<QString>(context(), QStringLiteral("prefix"), mPrefix);
    SContext::syncMember<QString>(context(), QStringLiteral("version"), mVersion);
    SContext::syncMember(context(), QStringLiteral("server_settings"), mServerSettings);
    SContext::syncMember(context(), QStringLiteral("sql_settings"), mSqlSettings);
    // The date travels as ISO text (yyyy-MM-dd), empty when invalid. It is parsed back after the
    // call so that text changed by the sync reaches mDate; empty text gives an invalid date again.
    QString date = mDate.isValid() ? mDate.toString(Qt::ISODate) : QString();
    SContext::syncMember<QString>(context(), QStringLiteral("date"), date);
    mDate = QVariant(date).toDate();
    SContext::syncMember<bool>(context(), QStringLiteral("sql_settings_validated"), mSqlSettingsValidated);
}

QString PrestaInstallInfo::friendlyLabel() const
{
    return QStringLiteral("Prestashop (") + mVersion + QLatin1Char(')');
}
