/*
 * Connects a project to a shop that already exists. runWork() proves the typed password with a
 * login, then receiveShop() prepares the local database and fetches the shop's rows; finishWork()
 * stores the connection in the project. Whether the project joined this same shop before decides
 * if its pending changes are kept and sent afterwards, which is why the constructor records the
 * former connection in mJoined. Progress is posted to the slide's own thread, since the work runs
 * on another.
 */
#include "WizardJoinDialog.h"

#include "AuthenticationCacheManager.h"
#include "ConnexionWalletManager.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "NexaDBInformation.h"
#include "Project.h"
#include "SqlSynchronizer.h"
#include "SqliteFailure.h"
#include "SynchroDataInfos.h"
#include "WebServiceRequest.h"
#include "WizardSlideProgress.h"

#include <QMetaObject>
#include <QPushButton>

namespace {
// One set of texts shared by all join dialogs, built on first use.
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
    // Read before the wizard detaches the project from it.
    if (this->project())
        mJoined = this->project()->nexaDBInformation();
}

// Offers to join the project's own shop again without choosing a connection. It returns false,
// with the wizard unchanged, when the project is not connected or the wallet can't load its
// connection.
bool WizardJoinDialog::openOnOwnConnexion()
{
    ServerSettings settings;
    if (!mJoined.isConnectedToCloud() || !ConnexionWalletManager().load(mJoined.connexionId(), settings))
        return false;
    setConnexion(settings);
    // With the choice hidden, the wizard stays on the connection just set; as it is the project's
    // own, the question about detaching is dropped too.
    buttonChooseConnexion()->hide();
    setDetachAsked(false);
    return true;
}

WizardJoinDialog::~WizardJoinDialog()
{
    // The work reads members of this class, such as mJoined and mOptions, so it must be stopped
    // before they are destroyed.
    stopWork();
}

bool WizardJoinDialog::joinsOwnShop() const
{
    // Either match is enough: the address recognises the same shop when it is reached through
    // another wallet entry with a different id.
    return mJoined.isConnectedToCloud()
           && (mJoined.connexionId() == connexion().connexionId() || mJoined.shopUrl() == connexion().publicFullAdress());
}

bool WizardJoinDialog::runWork(QString& error)
{
    // Widgets may only be touched on their own thread. Called from the worker, this queues the
    // lambda to the slide's thread and does not wait for it, so the 0.3, 0.6 and 0.9 used here are
    // fixed marks, not measured progress.
    QMetaObject::invokeMethod(progressSlide(), [this] {
        progressSlide()->setSubProgress(tr("Logging in to the shop's server"));
        progressSlide()->setProgress(0.3);
    });
    const WebServiceSettings settings(connexion().publicFullAdress(), connexion().connexionId());
    QString problem;
    // The endpoint is also the key under which the cached session is removed below, so it has to
    // be resolved first.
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
    // Serves as a login test: only success or failure counts, and the answer itself is not read.
    if (!request.exec(QStringLiteral("Updater"), QStringLiteral("state"), QByteArrayLiteral("{}"), true)) {
        error = serverErrorText(request.serverErrorCode(), request.errorMessage());
        return false;
    }
    // The project's database is first changed beyond this point, so a wrong password leaves its
    // rows as they were.
    return receiveShop(settings, error);
}

bool WizardJoinDialog::receiveShop(const WebServiceSettings& settings, QString& error)
{
    QMetaObject::invokeMethod(progressSlide(), [this] {
        progressSlide()->setSubProgress(tr("Receiving the shop's data"));
        progressSlide()->setProgress(0.6);
    });
    const LocalSqlDatabase* database = project() ? project()->activeLocalDB() : nullptr;
    Errorable failure;
    // A project that holds this shop's rows joins it again: its pending changes are kept.
    const bool again = database && SqlSynchronizer::hasJoined(database) && joinsOwnShop();
    // Reset for each attempt, so that finishText() does not report a count from an earlier one.
    mDroppedStockChanges = 0;
    // The missing database is tested first, which keeps both prepare calls from receiving null.
    // Only the repeated join fills mDroppedStockChanges; after a first join it stays 0.
    if (!database
        || !(again ? SqlSynchronizer::prepareToJoinAgain(database, &mDroppedStockChanges, &failure)
                   : SqlSynchronizer::prepareToJoin(database, &failure))) {
        error = tr("The project could not make room for the shop's data: %1").arg(SqliteFailure::why(failure.lastError()));
        return false;
    }
    // Has a request of its own, so the transfer options and the password are given again.
    SqlSynchronizer synchronizer(database, SqlSynchronizer::CONTEXT_WORKER_THREAD, settings, SyncOptions(), QString());
    synchronizer.request().setTransferOptions(mOptions);
    synchronizer.request().setPassword(password());
    synchronizer.setThreadForInterrupt(QThread::currentThread());
    // The whole shop comes: every list reads its rows again.
    QObject::connect(&synchronizer, &SqlSynchronizer::datasChanged, &synchronizer, [](const SqlSynchronizer::WrittenRows& written) {
        // Runs on the thread that emits, while the rows are being received, and passes each
        // written table on to the program's lists.
        for (const QString& table : written.keys())
            GlobalNexaDBEventDispatcher::instance()->emit_tableDatasChanged(table);
    }, Qt::DirectConnection);
    SynchroDataInfos infos;
    if (!synchronizer.receiveDatas(&infos)) {
        // The rows received so far stay; joining again receives the rest.
        error = tr("The shop's data could not be received: %1").arg(synchronizer.errorMessage());
        return false;
    }
    // Only a repeated join kept pending changes; a first join is complete once the rows are in.
    if (!again)
        return true;
    QMetaObject::invokeMethod(progressSlide(), [this] {
        progressSlide()->setSubProgress(tr("Sending the project's kept changes"));
        progressSlide()->setProgress(0.9);
    });
    if (synchronizer.sendDatas(&infos))
        return true;
    // What was not sent stays pending: the next synchronisation sends it.
    error = tr("The shop's data were received, but the project's kept changes could not all be sent: %1")
                .arg(synchronizer.errorMessage());
    return false;
}

bool WizardJoinDialog::finishWork(QString& error)
{
    // Checked again because the project may have been closed while the worker was running.
    if (!project() || !project()->isOpen()) {
        error = tr("No project is open.");
        return false;
    }
    // The base class's part comes first: if it fails, the project's stored connection is not
    // replaced.
    if (!WizardServerDialog::finishWork(error))
        return false;
    // Built from scratch and not from mJoined, so nothing of the former connection is carried
    // over.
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
    QString text = tr("The project is connected to the shop at %1 and holds the shop's data.").arg(connexion().publicFullAdress());
    // Stays silent at 0, which is also the count after a first join.
    if (mDroppedStockChanges > 0)
        text += QLatin1Char(' ')
                + tr("%n stock change(s) of the project may have reached the shop already and were not sent again: "
                     "check the stock of the products changed before the join.",
                     nullptr, mDroppedStockChanges);
    return text;
}
