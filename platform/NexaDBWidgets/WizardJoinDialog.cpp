/*
 * Checks the admin password of an installed shop with one web-service request, then records the
 * server in the project. runWork does the network part and changes nothing in the project;
 * finishWork writes the connection id, the address and the installed flag, and reports a failure
 * through its error text. The wording comes from one shared object read during construction, so it
 * must be set earlier.
 */
#include "WizardJoinDialog.h"

#include "AuthenticationCacheManager.h"
#include "NexaDBInformation.h"
#include "Project.h"
#include "WebServiceRequest.h"
#include "WizardSlideProgress.h"

#include <QMetaObject>

namespace {
CustomSettingNexaDBJoin& joinStore()
{
    static CustomSettingNexaDBJoin settings;
    return settings;
}
} // namespace

void WizardJoinDialog::setCustomSettings(const CustomSettingNexaDBJoin& settings)
{
    joinStore() = settings;
}

CustomSettingNexaDBJoin WizardJoinDialog::customSettings()
{
    return joinStore();
}

WizardJoinDialog::WizardJoinDialog(QWidget* parent, Project* project)
    : WizardServerDialog(parent, project ? project : Project::instance(), joinStore().mTitle, joinStore().mDescription,
                         joinStore().mIllustration, joinStore().mTextPassword, joinStore().mQuestionDetach, false)
{
}

WizardJoinDialog::~WizardJoinDialog()
{
    // Called while this class is still whole: mOptions and the overrides used by the work are gone
    // once the base destructor starts.
    stopWork();
}

bool WizardJoinDialog::runWork(QString& error)
{
    // Runs the lambda in the thread of the slide, since widgets may only be touched from the GUI
    // thread.
    QMetaObject::invokeMethod(progressSlide(), [this] {
        progressSlide()->setSubProgress(tr("Logging in to the shop's server"));
        progressSlide()->setProgress(0.3);
    });
    const WebServiceSettings settings(connexion().publicFullAdress(), connexion().connexionId());
    QString problem;
    // An empty endpoint means that no request can be made; problem then holds the reason shown to
    // the user.
    const QString endpoint = WebServiceRequest::endpoint(settings, WebServiceRequest::DEFAULT_INDEX_FILE, &problem);
    if (endpoint.isEmpty()) {
        error = problem;
        return false;
    }
    // The typed password is checked, not a session opened before.
    AuthenticationCacheManager().removeSession(endpoint);
    WebServiceRequest request(settings);
    request.setTransferOptions(mOptions);
    request.setThreadForInterrupt(QThread::currentThread());
    request.setPassword(password());
    // Only success matters here: the answer to this call is not read, it just proves that the
    // server took the password.
    if (request.exec(QStringLiteral("Updater"), QStringLiteral("state"), QByteArrayLiteral("{}"), true))
        return true;
    error = serverErrorText(request.serverErrorCode(), request.errorMessage());
    return false;
}

bool WizardJoinDialog::finishWork(QString& error)
{
    if (!project() || !project()->isOpen()) {
        error = tr("No project is open.");
        return false;
    }
    // The base step goes first, so when it fails the project keeps its former server information.
    if (!WizardServerDialog::finishWork(error))
        return false;
    NexaDBInformation information;
    information.setConnexionId(connexion().connexionId());
    information.setShopUrl(connexion().publicFullAdress());
    information.setInstalled(true);
    Errorable stored;
    if (!project()->setNexaDBInformation(information, &stored)) {
        error = stored.errorMessage();
        return false;
    }
    return true;
}

QString WizardJoinDialog::finishText() const
{
    return tr("The project is connected to the shop at %1.\nIts data come with the next synchronisation.")
        .arg(connexion().publicFullAdress());
}
