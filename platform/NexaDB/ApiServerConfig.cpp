/*
 * Sends the shop's mail settings to the server in one blocking web-service call and hands the
 * request's errors on to the caller.
 */
#include "ApiServerConfig.h"

#include <QJsonDocument>

const QString ApiServerConfig::CLASS_CONFIG = QStringLiteral("ServerConfig");

ApiServerConfig::ApiServerConfig(const WebServiceSettings& settings, QObject* parent)
    : QObject(parent), mRequest(settings)
{
}

ApiServerConfig::~ApiServerConfig() = default;

bool ApiServerConfig::setMailEntry(const QJsonObject& mail)
{
    clearError();
    // An empty object is sent as null, {"mail":null}, rather than as {}, to ask for the entry's
    // removal.
    const QJsonObject parameters{{QStringLiteral("mail"), mail.isEmpty() ? QJsonValue() : QJsonValue(mail)}};
    if (!mRequest.exec(CLASS_CONFIG, QStringLiteral("setMail"), QJsonDocument(parameters).toJson(QJsonDocument::Compact), false)) {
        addErrors(mRequest);
        return false;
    }
    return true;
}
