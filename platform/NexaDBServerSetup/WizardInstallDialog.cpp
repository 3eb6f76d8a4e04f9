/*
 * Drives the install in two phases that share one progress slide. prepareWork() builds the
 * ServerInstallOperation that runWork() runs; startLastStep() then starts the project's
 * synchronisation, whose end arrives in onDataSent(). mDataSend records how far the second phase
 * came, and finishText() turns it into the closing message. The synchronisation belongs to the
 * project, so this class only connects to its signals and must release them before another attempt
 * and on destruction.
 */
#include "WizardInstallDialog.h"

#include "BaseThreadSynchroGlobal.h"
#include "ChangeLogWriter.h"
#include "ConnexionWalletDialog.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "Project.h"
#include "UnattendedClose.h"
#include "WizardSlideProgress.h"

#include <climits>

namespace {
// The share of the overall bar that the install takes; the sending of the data has the rest.
const qreal INSTALL_SHARE = 0.8;

// A function-local static is built on first use, so the settings can be given from start-up code
// whatever the order of static initialisation. The reference lets setCustomSettings() replace the
// content in place.
CustomSettingNexaDBInstall& installStore()
{
    static CustomSettingNexaDBInstall settings;
    return settings;
}
} // namespace

void WizardInstallDialog::setCustomSettings(const CustomSettingNexaDBInstall& settings)
{
    // The constructor reads these settings, so they must be given before the dialog is created.
    installStore() = settings;
}

CustomSettingNexaDBInstall WizardInstallDialog::customSettings()
{
    return installStore();
}

WizardInstallDialog::WizardInstallDialog(QWidget* parent, Project* project)
    : WizardServerDialog(parent, project ? project : Project::instance(), installStore().mTitle, installStore().mDescription,
                         installStore().mIllustration, installStore().mTextPassword, installStore().mQuestionDetach, true)
    , mTesterConfig(ConnexionWalletDialog::defaultServerTesterConfig())
{
    // Every check of the host must pass before anything is sent.
    mTesterConfig.setTestCodesMandatory(ServerTesterConfig::allTestCodes());
    mOptions.timeoutMsec = 60000;
}

WizardInstallDialog::~WizardInstallDialog()
{
    // Called here and not left to the base destructor: by then mOperation would be destroyed and
    // cancelWork() would no longer resolve to this class.
    stopWork();
    releaseSynchronisation();
}

void WizardInstallDialog::prepareWork()
{
    // Clears what an earlier attempt left, so that a retry neither listens twice to the
    // synchronisation nor shows the old outcome on the finish slide.
    releaseSynchronisation();
    mDataSend = DataSend::NotStarted;
    mDataSendError.clear();
    mDataSendSkipped.clear();
    mDataWaiting = 0;
    mOperation.reset(new ServerInstallOperation(connexion(), project(), password()));
    // The configuration and options are handed over here, so a setter called later only counts for
    // the next prepared operation.
    mOperation->setTesterConfig(mTesterConfig);
    mOperation->setTransferOptions(mOptions);
    WizardSlideProgress* slide = progressSlide();
    // With a synchronisation to follow, a half-done install shows 0.8 * 0.5 = 0.4 on the overall
    // bar; without one it shows 0.5 and can reach the end.
    const qreal share = project() && project()->threadSync() ? INSTALL_SHARE : 1.0;
    connect(mOperation.get(), &ServerInstallOperation::progress, slide,
            [slide, share](qreal done) { slide->setProgress(share * done); });
    connect(mOperation.get(), &ServerInstallOperation::stepChanged, progressSlide(),
            qOverload<const QString&>(&WizardSlideProgress::setSubProgress));
}

bool WizardInstallDialog::runWork(QString& error)
{
    if (mOperation->run())
        return true;
    error = mOperation->errorMessage();
    return false;
}

void WizardInstallDialog::cancelWork()
{
    // There is no operation until prepareWork() has run.
    if (mOperation)
        mOperation->cancel();
}

// Returns true only when the synchronisation has really started; onDataSent() then has to call
// lastStepEnded(). On each false return no end signal is awaited.
bool WizardInstallDialog::startLastStep()
{
    BaseThreadSynchroGlobal* synchronisation = project() ? project()->threadSync() : nullptr;
    if (!synchronisation)
        return false;
    // mDataSend stays NotStarted here; finishText() words that as a stopped sending, because the
    // project does have a synchronisation.
    if (stopAsked()) {
        // Nothing sent: the synchronisation tile counts what waits (unless the program closes).
        if (!UnattendedClose::isOn())
            synchronisation->computeDatasToSynchronize();
        return false;
    }
    WizardSlideProgress* slide = progressSlide();
    // The overall bar is placed where the install's share ends; from here the pack progress moves
    // only the sub-progress.
    slide->setProgress(INSTALL_SHARE);
    slide->setSubProgress(0.0);
    slide->setSubProgress(tr("Sending the shop's data"));
    // Queued: both are emitted on the synchronisation's thread.
    connect(synchronisation, &BaseThreadSynchroGlobal::syncFinished, this, &WizardInstallDialog::onDataSent);
    connect(GlobalNexaDBEventDispatcher::instance(), &GlobalNexaDBEventDispatcher::progressUpdatePack, slide,
            qOverload<qreal>(&WizardSlideProgress::setSubProgress));
    // Connected and remembered before the start, so that a quick end is not missed; a refused
    // start therefore has to undo both.
    mSynchronisation = synchronisation;
    if (!project()->syncServer()) {
        releaseSynchronisation();
        mDataSend = DataSend::Failed;
        mDataSendError = tr("A synchronisation already runs.");
        return false;
    }
    // Setting this after the start relies on the queued delivery of syncFinished: called directly,
    // onDataSent() would still find NotStarted and return without ending the step.
    mDataSend = DataSend::Running;
    return true;
}

void WizardInstallDialog::stopLastStep()
{
    // Only a request: mDataSend changes in onDataSent(), once the synchronisation has reported its
    // end.
    if (mSynchronisation && mDataSend == DataSend::Running)
        mSynchronisation->requestInterruption();
}

QString WizardInstallDialog::lastStepStopQuestion() const
{
    return tr("The shop is installed. Stop sending its data? They then reach the shop with the next synchronisation.");
}

void WizardInstallDialog::releaseSynchronisation()
{
    if (mSynchronisation)
        disconnect(mSynchronisation, nullptr, this, nullptr);
    // The receiver of this connection is the slide, not the dialog, so the disconnect above does
    // not cover it. Left in place, later synchronisations would go on moving this slide's
    // progress.
    disconnect(GlobalNexaDBEventDispatcher::instance(), &GlobalNexaDBEventDispatcher::progressUpdatePack, progressSlide(),
               nullptr);
    mSynchronisation = nullptr;
}

void WizardInstallDialog::onDataSent()
{
    // Copied first, because releaseSynchronisation() clears the member.
    const BaseThreadSynchroGlobal* synchronisation = mSynchronisation;
    releaseSynchronisation();
    if (mDataSend != DataSend::Running || !synchronisation)
        return;
    if (synchronisation->lastRunSucceeded()) {
        mDataSend = DataSend::Sent;
        // A run can succeed as a whole and still have failed steps; they are kept for the finish
        // text.
        mDataSendSkipped = synchronisation->runFailedSteps();
        Errorable error;
        if (!ChangeLogWriter::countPending(project()->activeLocalDB(), mDataWaiting, &error)) {
            mDataSendSkipped << error.errorMessage();
            // -1 stands for an unknown count. Leaving 0 would make finishText() claim that the
            // shop holds all the data.
            mDataWaiting = -1;
        }
    } else if (synchronisation->lastRunInterrupted()) {
        mDataSend = DataSend::Stopped;
    } else {
        mDataSend = DataSend::Failed;
        mDataSendError = serverErrorText(int(synchronisation->lastRunServerCode()), synchronisation->errorMessage());
        // Keeps the finish text from ending in an empty reason.
        if (mDataSendError.isEmpty())
            mDataSendError = tr("The synchronisation did not complete.");
    }
    lastStepEnded();
}

QString WizardInstallDialog::finishText() const
{
    const QString address = connexion().publicFullAdress();
    QString text;
    switch (mDataSend) {
    case DataSend::Sent:
        // The count picks the wording: 0 means all sent, 12 names twelve waiting rows, -1 says it
        // is not known. The plural form takes an int, so a larger count is capped at INT_MAX.
        if (mDataWaiting == 0)
            text = tr("The shop is installed at %1 and holds the project's data.\nLater changes are sent with the "
                      "synchronisation.").arg(address);
        else if (mDataWaiting > 0)
            text = tr("The shop is installed at %1, but %n row(s) of the project's data are not on it yet: the next "
                      "synchronisation sends them.", nullptr, int(qMin<long long>(mDataWaiting, INT_MAX))).arg(address);
        else
            text = tr("The shop is installed at %1, but whether it holds all of the project's data is not known: the "
                      "next synchronisation sends what waits.").arg(address);
        if (!mDataSendSkipped.isEmpty())
            text += QLatin1Char('\n') + tr("Not done: %1. The next synchronisation tries again.")
                                            .arg(mDataSendSkipped.join(QStringLiteral("; ")));
        break;
    case DataSend::Failed:
        text = tr("The shop is installed at %1, but its data could not be sent: %2\nThe catalogue reaches the shop with "
                  "the next synchronisation.").arg(address, mDataSendError);
        break;
    case DataSend::NotStarted:
        // A program without synchronisation.
        if (!project() || !project()->threadSync()) {
            text = tr("The shop is installed at %1.\nLater changes are sent with the synchronisation.").arg(address);
            break;
        }
        // Else stopped before the last step.
        Q_FALLTHROUGH();
    case DataSend::Stopped:
    case DataSend::Running:
        text = tr("The shop is installed at %1. You stopped the sending of its data: the catalogue reaches the shop "
                  "with the next synchronisation.").arg(address);
        break;
    }
    QStringList kept;
    if (mOperation) {
        for (const StructureDifference& difference : mOperation->structureDifferences()) {
            // Differences that the install applied are settled; only those left in the database
            // are worth telling the merchant.
            if (!difference.applied)
                kept << difference.toString();
        }
    }
    if (!kept.isEmpty()) {
        const int shown = 10;
        text += QStringLiteral("\n\n") +
                tr("The shop's database differs from this version of the application in ways that are not changed "
                   "automatically; nothing was removed:") +
                QLatin1Char('\n') + kept.mid(0, shown).join(QLatin1Char('\n'));
        // With 13 differences kept, ten are listed and the last line says 3 more.
        if (kept.size() > shown)
            text += QLatin1Char('\n') + tr("and %n more (see the log).", nullptr, kept.size() - shown);
    }
    return text;
}
