/*
 * Rewrites the configuration file on the shop's server from the entries the caller hands in.
 * push() checks the project's connection, reads the account from the wallet, then lets a worker do
 * the transfer behind a progress dialog. A failure at any of the three stages goes through one
 * lambda, which warns the user and gives false.
 */
#include "MailServerSettingsPush.h"

#include "ConnexionWalletManager.h"
#include "MessageBoxDravo.h"
#include "Project.h"
#include "ServerConfigFile.h"
#include "ThreadWorkerDialog.h"

bool MailServerSettingsPush::entries(const Project* project, QJsonObject& entries, QString* why)
{
    return ServerConfigFile::projectEntries(project, entries, why);
}

bool MailServerSettingsPush::push(QWidget* parent, const Project* project, const QJsonObject& entries)
{
    const auto failed = [parent](const QString& why) {
        MessageBoxDravo::warning(parent, QString(), tr("The shop's server did not get its new e-mail settings: %1").arg(why),
                                 QMessageBox::Ok);
        return false;
    };
    if (!project || !project->isConnectedToCloud())
        return failed(tr("the project is not connected to a server."));
    ServerSettings connexion;
    ConnexionWalletManager wallet;
    if (!wallet.load(project->nexaDBInformation().connexionId(), connexion))
        return failed(tr("the server connection of the project can't be read from the wallet: %1").arg(wallet.errorString()));

    QMap<QString, QVariant> result;
    ThreadWorkerDialog progress(parent, tr("Sending the e-mail settings to the shop's server"));
    // The worker gets its own copies of the connection and the entries and reports through the map
    // alone. A missing "done" reads as false, so a worker that left no answer counts as a failure.
    progress.exec(result, [connexion, entries](QMap<QString, QVariant>& out, ThreadWorker*) {
        CurlClient::Options options;
        options.timeoutMsec = 60000;
        QString why;
        out[QStringLiteral("done")] = ServerConfigFile::write(connexion, entries, options, &why);
        out[QStringLiteral("why")] = why;
    });
    if (!result.value(QStringLiteral("done")).toBool())
        return failed(result.value(QStringLiteral("why")).toString());
    return true;
}
