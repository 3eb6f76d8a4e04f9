#pragma once
// Gives the shop's server the settings with which it sends the shop's e-mails (the "mail" entry
// of its configuration, SMTP password included) through the signed web service
// (ApiServerConfig), on a worker thread that frees itself when the call ends; a failure is
// logged, and the next save of the settings sends them again.
#include "WebServiceSettings.h"

#include <QCoreApplication>
#include <QJsonObject>

class GenericThread;
class QWidget;

class MailServerSettingsPush
{
    Q_DECLARE_TR_FUNCTIONS(MailServerSettingsPush)
public:
    // Starts the call for `entry` (SendEmailSettings::serverMailEntry). Nothing is started (null)
    // when the entry has no valid sender address (the server would not send with it), or when a
    // password would go to a plain "http://" shop and the merchant, asked on `parent`, declines.
    static GenericThread* start(QWidget* parent, const WebServiceSettings& settings, const QJsonObject& entry);
};
