/*
 * Stores, copies and checks one server connection. sync() covers the stored fields, copy() takes
 * over a whole connection, and isValidConnexion() judges the fields together, since the setters
 * accept values without refusing them.
 */
#include "ServerSettings.h"

#include <QUrl>

ServerSettings::ServerSettings()
    : Serializable(false)
{
}

void ServerSettings::sync()
{
    SContext::syncMember<QString>(context(), QStringLiteral("id"), mId);
    SContext::syncMember<QString>(context(), QStringLiteral("name"), mName);
    SContext::syncMember<QString>(context(), QStringLiteral("url"), mUrl);
    SContext::syncMember<QString>(context(), QStringLiteral("ftp_host"), mFtpHost);
    SContext::syncMember<int>(context(), QStringLiteral("ftp_port"), mFtpPort);
    SContext::syncMember<QString>(context(), QStringLiteral("ftp_user"), mFtpUser);
    SContext::syncMember<QString>(context(), QStringLiteral("ftp_folder"), mFtpFolder);
    SContext::syncMember(context(), QStringLiteral("sql"), mSqlSettings);
}

// Another ServerSettings is assigned whole, passwords included, which a copy by way of sync()
// would lose. Itself or another type is left to the base class.
void ServerSettings::copy(const Serializable* other)
{
    const auto* settings = dynamic_cast<const ServerSettings*>(other);
    if (settings && settings != this)
        *this = *settings;
    else
        Serializable::copy(other);
}

void ServerSettings::setPublicFullAdress(const QString& url)
{
    mUrl = url.trimmed();
    if (!mUrl.isEmpty() && !mUrl.endsWith(QLatin1Char('/')))
        mUrl += QLatin1Char('/');
}

bool ServerSettings::isSafeFtpFolder(const QString& folder)
{
    if (folder.contains(QLatin1Char('\\')))
        return false;
    for (const QChar c : folder) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    // Only whole segments are compared: "shop/../x" is refused, "a..b" passes, and doubled slashes
    // are ignored.
    const QStringList parts = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return !parts.contains(QLatin1String("..")) && !parts.contains(QLatin1String("."));
}

bool ServerSettings::isValidConnexion() const
{
    const QUrl url(mUrl, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty() && !mFtpHost.trimmed().isEmpty() && !mFtpUser.isEmpty()
        && mFtpPort > 0 && mFtpPort <= 65535 && isSafeFtpFolder(mFtpFolder);
}
