/*
 * Runs the PrestaShop import as a set of slides that a worker thread's signals move on. The
 * constructor registers each slide under its index; newThread() then wires a thread, which works
 * on mInfos, to the slots here. Progress goes to the slide on screen, while results are stored
 * first and the slide that follows is requested after. stopThread() is the common way out: it cuts
 * the signals, asks for an interruption and waits. reject() chooses between closing at once,
 * asking first, and staying on the finish slide.
 */
#include "WizardImportPrestashopDialog.h"

#include "Project.h"
#include "Slide01PrestashopChoiceServerSettings.h"
#include "Slide02ProgressDiscoverPrestaInstalls.h"
#include "Slide03PrestaInstallsInfos.h"
#include "Slide04PrestaInstallProgress.h"
#include "Slide05ShopImportFinish.h"
#include "SlideImportError.h"

#include <QApplication>
#include <QProgressDialog>

WizardImportPrestashopDialog::WizardImportPrestashopDialog(QWidget* parent)
    : Wizard(parent)
{
    // With no open project the shared state gets a null database and the wizard is still built.
    mInfos.mDatabase = Project::instance() ? Project::instance()->activeLocalDB() : nullptr;
    setSlideTitle(tr("3dr party shop importation %1").arg(QStringLiteral("Prestashop")));
    setColorBackground(Qt::white);
    setPixmapBgLeftPanel(QStringLiteral(":/illustrations_panel/portrait/reunion_working.jpg"));

    // Only the two slides where the user chooses are given a successor here; discovery and import
    // are left through the thread's signals.
    auto* server = new Slide01PrestashopChoiceServerSettings(this);
    server->setIdNextSlide(SLIDE_DISCOVERY);
    addSlide(SLIDE_SERVER, server);
    addSlide(SLIDE_DISCOVERY, new Slide02ProgressDiscoverPrestaInstalls(this));
    auto* installs = new Slide03PrestaInstallsInfos(this);
    installs->setIdNextSlide(SLIDE_IMPORT);
    addSlide(SLIDE_INSTALLS, installs);
    addSlide(SLIDE_IMPORT, new Slide04PrestaInstallProgress(this));
    addSlide(SLIDE_FINISH, new Slide05ShopImportFinish(this));
    addSlide(SLIDE_ERROR, new SlideImportError(this));
    // Room for the finish report without scrolling, within a 1366x768 screen.
    resize(760, 560);
}

WizardImportPrestashopDialog::~WizardImportPrestashopDialog()
{
    // The thread reads the shared state, which goes with the wizard.
    stopThread();
}

bool WizardImportPrestashopDialog::isWorking() const
{
    // The pointer clears itself when the thread is deleted, so null means never made or already
    // gone; a thread made but not started also gives false.
    return mThread && mThread->isRunning();
}

ThreadImportPresta* WizardImportPrestashopDialog::newThread()
{
    // Qt must know this list type by name to queue it from the worker thread to the slots here;
    // registering it again on a later call changes nothing.
    qRegisterMetaType<QList<PrestaInstallInfo>>("QList<PrestaInstallInfo>");
    if (mThread) {
        // A thread left waiting for a choice: it ends without importing and deletes itself.
        disconnect(mThread, nullptr, this, nullptr);
        // The disconnect above comes first, so that what the old thread emits after it can't move
        // the slides of the new run.
        mThread->requestInterruption();
    }
    auto* thread = new ThreadImportPresta(&mInfos);
    thread->enableThreadDeleteOnFinished(true);
    mThread = thread;
    connect(thread, &ThreadImportPresta::displayPrestaInstallsInfos, this, &WizardImportPrestashopDialog::onDisplayPrestaInstallsInfos);
    connect(thread, &ThreadImportPresta::importFinished, this, &WizardImportPrestashopDialog::onImportFinished);
    connect(thread, &ThreadImportPresta::errorOccured, this, &WizardImportPrestashopDialog::onErrorOccured);
    connect(thread, qOverload<qreal>(&ThreadImportPresta::progress), this, qOverload<qreal>(&WizardImportPrestashopDialog::onProgressChanged));
    connect(thread, qOverload<const QString&>(&ThreadImportPresta::progress), this,
            qOverload<const QString&>(&WizardImportPrestashopDialog::onProgressChanged));
    connect(thread, qOverload<qreal>(&ThreadImportPresta::subProgress), this,
            qOverload<qreal>(&WizardImportPrestashopDialog::onSubProgressChanged));
    connect(thread, qOverload<const QString&>(&ThreadImportPresta::subProgress), this,
            qOverload<const QString&>(&WizardImportPrestashopDialog::onSubProgressChanged));
    return thread;
}

void WizardImportPrestashopDialog::onProgressChanged(qreal value)
{
    // The cast gives null when the slide shown has no progress display, so a value that arrives
    // after the wizard has moved on is dropped.
    if (auto* slide = qobject_cast<WizardSlideProgress*>(currentSlide()))
        slide->setProgress(value);
}

void WizardImportPrestashopDialog::onProgressChanged(const QString& text)
{
    if (auto* slide = qobject_cast<WizardSlideProgress*>(currentSlide()))
        slide->setSubProgress(text);
}

void WizardImportPrestashopDialog::onSubProgressChanged(qreal value)
{
    if (auto* slide = qobject_cast<WizardSlideProgress*>(currentSlide()))
        slide->setSubProgress(value);
}

void WizardImportPrestashopDialog::onSubProgressChanged(const QString& text)
{
    if (auto* slide = qobject_cast<WizardSlideProgress*>(currentSlide()))
        slide->setSubProgress(text);
}

void WizardImportPrestashopDialog::onDisplayPrestaInstallsInfos(const QList<PrestaInstallInfo>& list, const QStringList& unreadable)
{
    // Stored before the slide change, so that the choice slide finds the list in place.
    mInfos.mInstalls = list;
    mUnreadable = unreadable;
    requestChangeIndex(SLIDE_INSTALLS, true);
    // Comes after the slide change, so that closing the question uncovers the new slide and not
    // the discovery.
    mStopQuestion.workEnded();
}

void WizardImportPrestashopDialog::onErrorOccured(const QString& error)
{
    mInfos.mError = error;
    if (mThread)
        mThread->mainWake();
    requestChangeIndex(SLIDE_ERROR, true);
    mStopQuestion.workEnded();
}

// Reached through the thread's signal, or called directly by reject() once the signals are cut.
void WizardImportPrestashopDialog::onImportFinished()
{
    // The report is copied because the thread deletes itself, while the finish slide may be read
    // long after.
    if (mThread)
        mReport = mThread->report();
    emit finishedSuccessfully();
    mSuccess = true;
    requestChangeIndex(SLIDE_FINISH, true);
    mStopQuestion.workEnded();
}

void WizardImportPrestashopDialog::stopThread()
{
    if (!mThread)
        return;
    // Cut before waiting, so that no late result changes the slide meanwhile; the price is that
    // importFinished no longer arrives, which reject() makes up for.
    disconnect(mThread, nullptr, this, nullptr);
    mThread->requestInterruption();
    if (!mThread->isRunning())
        return;
    QProgressDialog waiting(tr("Stopping the import: the project is put back as it was..."), QString(), 0, 0, this);
    // The 0 to 0 range above shows a busy bar without an end, and the 300 ms below spare a quick
    // stop the flash of a dialog.
    waiting.setWindowModality(Qt::WindowModal);
    waiting.setMinimumDuration(300);
    // Waits in slices of 50 ms and handles events in between, so the window keeps painting. Those
    // events may also delete the finished thread, hence the test of mThread at each turn.
    while (mThread && !mThread->wait(50))
        QApplication::processEvents();
}

void WizardImportPrestashopDialog::closeUnattended()
{
    stopThread();
    Wizard::reject();
}

void WizardImportPrestashopDialog::reject()
{
    if (canCloseWizardWithoutAnyQuestions()) {
        stopThread();
        Wizard::reject();
        return;
    }
    // The import is already committed, so closing now counts as accepted.
    if (mSuccess) {
        Wizard::accept();
        return;
    }
    // Asked only while the discovery or the import runs; elsewhere nothing is lost (the thread
    // waiting for the shop's choice just stops).
    const bool running = isWorking() && (currentIndex() == SLIDE_DISCOVERY || currentIndex() == SLIDE_IMPORT);
    if (running) {
        // The work may end while it is asked: the question then goes, the slide shown saying what holds.
        if (!mStopQuestion.ask(this, QString(), tr("Import in progress !,Are you sure you want to quit ?")))
            return;
    }
    // The import may have ended before the stop reached it: what it committed stays, and the
    // finish slide says so instead of closing as if stopped.
    if (mSuccess)
        return;
    stopThread();
    // If the import commits just as the user answers Yes, imported() is true although its signal
    // was cut: the slot is run by hand and the wizard stays open on the finish slide.
    if (mThread && mThread->imported()) {
        onImportFinished();
        return;
    }
    Wizard::reject();
}
