#pragma once
// Gives the shop's server the settings with which it sends the shop's e-mails: its
// configuration file is written whole again over FTP (ServerConfigFile), with the project's
// entries ("mail", the SMTP password included), through the FTP account of the project's
// connection in the wallet. Runs under a progress dialog; a failure is told to the merchant,
// who can save the settings again.
#include <QCoreApplication>
#include <QJsonObject>

class Project;
class QWidget;

class MailServerSettingsPush
{
    Q_DECLARE_TR_FUNCTIONS(MailServerSettingsPush)
public:
    // The project's entries of the server's configuration (empty, with the reason, when they
    // can't be given).
    static bool entries(const Project* project, QJsonObject& entries, QString* why);
    // Writes the configuration of the installed `project` with `entries`, over `parent`. True
    // once the server has it; false after telling the merchant why not.
    static bool push(QWidget* parent, const Project* project, const QJsonObject& entries);
};
