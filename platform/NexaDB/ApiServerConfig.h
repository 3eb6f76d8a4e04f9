#pragma once
// The shop server's configuration entries that the desktop sets over the signed web service
// (class "ServerConfig" of platform/NexaDB/php/NXDB/apis/HandlerServerConfig.php): for now the
// "mail" entry, the settings with which the server sends the shop's e-mails (SMTP password
// included: it travels in this signed call and is kept in the server's protected configuration
// file only, never in a synchronised table; never log it).
//
// Blocking calls for worker threads. A failure fills the Errorable with the request's errors.
//
//   ApiServerConfig config(project->webServiceSettings());
//   if (!config.setMailEntry(settings.serverMailEntry(from, name))) report(config.errorMessages());
#include "Errorable.h"
#include "WebServiceRequest.h"
#include "WebServiceSettings.h"

#include <QJsonObject>
#include <QObject>

class ApiServerConfig : public QObject, public Errorable
{
    Q_OBJECT
public:
    static const QString CLASS_CONFIG; // "ServerConfig"

    explicit ApiServerConfig(const WebServiceSettings& settings, QObject* parent = nullptr);
    ~ApiServerConfig() override;

    void setThreadForInterrupt(QThread* thread) { mRequest.setThreadForInterrupt(thread); }
    void setTransferOptions(const CurlClient::Options& options) { mRequest.setTransferOptions(options); }

    // Replaces the server's "mail" entry; an empty object removes it.
    bool setMailEntry(const QJsonObject& mail);

    ServerErrorCode::ErrorCode serverErrorCode() const { return mRequest.serverErrorCode(); }

private:
    WebServiceRequest mRequest;
};
