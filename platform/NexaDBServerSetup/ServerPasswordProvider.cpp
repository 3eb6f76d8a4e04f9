/*
 * Finds the admin password for a web service login: first in the wallet, under the settings'
 * connexion id, then by asking the user. install() registers password() as the callback.
 */
#include "ServerPasswordProvider.h"

#include "AuthenticationCacheManager.h"
#include "AuthenticationWidget.h"
#include "ConnexionWalletManager.h"
#include "LogUtils.h"

#include <QApplication>
#include <QThread>

void ServerPasswordProvider::install()
{
    AuthenticationCacheManager::setPasswordProvider(&ServerPasswordProvider::password);
}

bool ServerPasswordProvider::password(const WebServiceSettings& settings, QString& password)
{
    if (!settings.connexionId().isEmpty()) {
        ConnexionWalletManager wallet;
        ServerSettings connexion;
        // An entry that loads but holds an empty password falls through to the question too.
        if (wallet.load(settings.connexionId(), connexion) && !connexion.adminPassword().isEmpty()) {
            password = connexion.adminPassword();
            return true;
        }
        LOG_STREAM(2) << "no admin password in the wallet for the connection " << settings.connexionId();
    }
    // Without a QApplication there can be no widgets, so the login gets no password.
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application)
        return false;
    bool given = false;
    const auto ask = [&] {
        given = AuthenticationWidget::askPassword(QApplication::activeWindow(), settings.url(), password);
    };
    // A blocking queued call to one's own thread would deadlock, hence the direct call. The
    // blocking also keeps the captured references valid while the question is open.
    if (QThread::currentThread() == application->thread())
        ask();
    else
        QMetaObject::invokeMethod(application, ask, Qt::BlockingQueuedConnection);
    return given;
}
