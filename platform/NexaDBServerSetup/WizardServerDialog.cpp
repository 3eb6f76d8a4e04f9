/*
 * Builds the wizard's five slides and carries the work from the worker thread to the finish or
 * error slide. Entering the progress slide is what starts the work: startWork() detaches the
 * project if that was agreed, then a thread runs runWork() and leaves its result in mWorkOk and
 * mWorkError. The thread's finished() signal brings control back to onWorkFinished() on the GUI
 * thread, which reads that result, so the two members need no lock. A stop asked meanwhile is only
 * noted in mCloseWhenDone and acted on when the work or the last step ends.
 */
#include "WizardServerDialog.h"

#include "AuthenticationWidget.h"
#include "ConnexionWalletDialog.h"
#include "ConnexionWalletManager.h"
#include "Errorable.h"
#include "LogUtils.h"
#include "MessageBoxDravo.h"
#include "Project.h"
#include "ServerErrorCode.h"
#include "UnattendedClose.h"
#include "WizardSlideError.h"
#include "WizardSlideFinish.h"
#include "WizardSlideProgress.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <functional>

namespace {

// A slide whose readiness and confirmation are the wizard's.
class FunctionSlide : public WizardSlide
{
public:
    explicit FunctionSlide(QWidget* parent) : WizardSlide(parent) {}
    // An unset function counts as yes: the connection slide sets no confirm, so Next leaves it
    // without a question.
    bool readyToGoNext() override { return !ready || ready(); }
    bool confirmGoNext() override { return !confirm || confirm(); }

    std::function<bool()> ready;
    std::function<bool()> confirm;
};

// Plain text is forced because QLabel would otherwise guess the format, and a connection name
// holding markup would be shown as rich text.
QLabel* wrappedLabel(const QString& text, QWidget* parent, const QString& name = QString())
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(name);
    return label;
}

} // namespace

WizardServerDialog::WizardServerDialog(QWidget* parent, Project* project, const QString& title, const QString& description,
                                       const QString& illustration, const QString& textPassword,
                                       const QString& questionDetach, bool newPassword)
    : Wizard(parent), mProject(project), mQuestionDetach(questionDetach)
{
    setSlideTitle(title);
    setPixmapBgLeftPanel(illustration);

    auto* connexionSlide = new FunctionSlide(this);
    auto* column = new QVBoxLayout(connexionSlide);
    column->addWidget(wrappedLabel(description, connexionSlide, QStringLiteral("description")));
    column->addSpacing(12);
    column->addWidget(wrappedLabel(tr("Server connection:"), connexionSlide));
    mConnexionLabel = wrappedLabel(tr("None chosen"), connexionSlide, QStringLiteral("connexion"));
    column->addWidget(mConnexionLabel);
    mChoose = new QPushButton(tr("Choose a connection..."), connexionSlide);
    mChoose->setObjectName(QStringLiteral("chooseConnexion"));
    // Buttons of a QDialog are auto-default, so without this the Enter key could open the wallet
    // instead of going on.
    mChoose->setAutoDefault(false);
    column->addWidget(mChoose, 0, Qt::AlignLeft);
    column->addStretch(1);
    connexionSlide->ready = [this] { return !mConnexion.connexionId().isEmpty(); };
    connexionSlide->setIdNextSlide(SLIDE_PASSWORD);
    connect(mChoose, &QPushButton::clicked, this, &WizardServerDialog::chooseConnexion);
    addSlide(SLIDE_CONNEXION, connexionSlide);

    auto* passwordSlide = new FunctionSlide(this);
    column = new QVBoxLayout(passwordSlide);
    QLabel* prompt = wrappedLabel(textPassword.isEmpty() ? tr("Shop admin password") : textPassword, passwordSlide);
    column->addWidget(prompt);
    mPassword = new QLineEdit(passwordSlide);
    mPassword->setObjectName(QStringLiteral("password"));
    mPassword->setEchoMode(QLineEdit::Password);
    prompt->setBuddy(mPassword);
    column->addWidget(mPassword);
    QLabel* hint = nullptr;
    if (newPassword) {
        column->addWidget(wrappedLabel(tr("Type the password again"), passwordSlide));
        mConfirm = new QLineEdit(passwordSlide);
        mConfirm->setObjectName(QStringLiteral("passwordConfirm"));
        mConfirm->setEchoMode(QLineEdit::Password);
        column->addWidget(mConfirm);
        hint = wrappedLabel(QString(), passwordSlide, QStringLiteral("passwordHint"));
        column->addWidget(hint);
    }
    mHttpWarning = wrappedLabel(tr("This address is not encrypted (http://): the password would travel in clear over the "
                                   "network."),
                                passwordSlide, QStringLiteral("httpWarning"));
    mHttpWarning->setStyleSheet(QStringLiteral("color: #b00020;"));
    mHttpWarning->hide();
    column->addWidget(mHttpWarning);
    column->addStretch(1);
    // A password typed once only has to be non-empty, since it already exists and its length is
    // not this wizard's choice. A new one needs both fields equal and at least 8 characters: 7
    // characters typed twice alike keep Next disabled.
    passwordSlide->ready = [this] {
        if (mPassword->text().isEmpty())
            return false;
        return !mConfirm || (mPassword->text().size() >= MIN_PASSWORD_LENGTH && mConfirm->text() == mPassword->text());
    };
    // Evaluated when Next is pressed, so it tests the address of the connection chosen by then.
    passwordSlide->confirm = [this] { return AuthenticationWidget::confirmPlainHttp(this, mConnexion.publicFullAdress()); };
    passwordSlide->setIdNextSlide(SLIDE_PROGRESS);
    // The hint is captured by value, so it has to be created before this lambda. It exists only
    // together with mConfirm, which is why testing it is enough before mConfirm is used. The
    // length is reported before a difference, and a difference only once the second field has some
    // text.
    const auto refresh = [this, hint] {
        if (hint) {
            QString text;
            if (!mPassword->text().isEmpty() && mPassword->text().size() < MIN_PASSWORD_LENGTH)
                text = tr("At least %n character(s).", nullptr, MIN_PASSWORD_LENGTH);
            else if (!mConfirm->text().isEmpty() && mConfirm->text() != mPassword->text())
                text = tr("The two passwords differ.");
            hint->setText(text);
        }
        refreshButtonNext();
    };
    connect(mPassword, &QLineEdit::textChanged, this, refresh);
    if (mConfirm)
        connect(mConfirm, &QLineEdit::textChanged, this, refresh);
    addSlide(SLIDE_PASSWORD, passwordSlide);

    mProgress = new WizardSlideProgress(this, title);
    addSlide(SLIDE_PROGRESS, mProgress);
    mFinish = new WizardSlideFinish(this);
    addSlide(SLIDE_FINISH, mFinish);
    mError = new WizardSlideError(this);
    addSlide(SLIDE_ERROR, mError);

    // A retry after an error comes through here too: going back to the password and pressing Next
    // enters the progress slide again and starts a new run.
    connect(this, &Wizard::currentIndexChanged, this, [this](int index) {
        if (index == SLIDE_PROGRESS)
            startWork();
    });
}

WizardServerDialog::~WizardServerDialog()
{
    // At this point the derived part is gone and virtual calls reach only this class's versions,
    // so a derived wizard's cancelWork() or stopLastStep() would not run from here. After a
    // derived destructor has called stopWork(), this call finds nothing left to stop.
    stopWork();
}

void WizardServerDialog::stopWork()
{
    // The flag is cleared first, so that a lastStepEnded() called out of stopLastStep() returns at
    // once instead of showing the finish slide.
    if (mLastStepRunning) {
        mLastStepRunning = false;
        stopLastStep();
    }
    if (!mWorker)
        return;
    // Must come before the loop below: its processEvents() could otherwise deliver the thread's
    // end to onWorkFinished(), which clears mWorker while the loop still uses it.
    disconnect(mWorker, nullptr, this, nullptr);
    if (mWorker->isRunning()) {
        mWorker->requestInterruption();
        cancelWork();
        // Waiting in slices of 20 ms lets events through; one long wait would deadlock with work
        // that needs the GUI thread. The loop ends only when runWork() returns, so long work has
        // to heed the interruption or cancelWork().
        while (!mWorker->wait(20))
            QCoreApplication::processEvents();
    }
    // Deleting the thread also empties the QPointer, so a second call returns at the test above.
    delete mWorker.data();
}

void WizardServerDialog::setConnexion(const ServerSettings& settings)
{
    mConnexion = settings;
    const QString address = settings.publicFullAdress();
    mConnexionLabel->setText(settings.name().isEmpty() ? address : tr("%1 (%2)").arg(settings.name(), address));
    mHttpWarning->setVisible(AuthenticationWidget::isPlainHttpUrl(address));
    refreshButtonNext();
}

// Cancelling the wallet leaves the connection chosen earlier in place.
bool WizardServerDialog::chooseConnexion()
{
    ConnexionWalletDialog wallet(this, ConnexionWalletDialog::ModeChoose, ConnexionWalletDialog::defaultServerTesterConfig());
    if (wallet.exec() != QDialog::Accepted)
        return false;
    setConnexion(wallet.getCurrentConnexion());
    return true;
}

QString WizardServerDialog::password() const
{
    return mPassword->text();
}

bool WizardServerDialog::isWorking() const
{
    // The second test covers the last step, during which mWorker is already null.
    return (mWorker && mWorker->isRunning()) || mLastStepRunning;
}

int WizardServerDialog::exec()
{
    if (mDetachAsked && mProject && mProject->isConnectedToCloud()) {
        const QString question = mQuestionDetach.isEmpty()
            ? tr("The project is connected to a server. Detach it from that server to go on?")
            : mQuestionDetach;
        if (MessageBoxDravo::question(parentWidget(), windowTitle(), question, QMessageBox::Yes | QMessageBox::No,
                                      QMessageBox::No)
            != QMessageBox::Yes)
            return QDialog::Rejected;
        // Only the answer is noted here; a wizard cancelled before its progress slide leaves the
        // project connected.
        mDetach = true;
    }
    return Wizard::exec();
}

void WizardServerDialog::reject()
{
    // While something runs, the wizard does not close here: the stop is requested, and
    // onWorkFinished() or lastStepEnded() decides later whether to close.
    if (isWorking()) {
        // Yes after the worker's end (its finish not yet shown) stops nothing: the finish or
        // error slide comes.
        const QString question = mLastStepRunning ? lastStepStopQuestion() : tr("Stop the operation under way?");
        // The work may end while the question is open, hence the second isWorking() before
        // anything is stopped.
        if (mStopQuestion.ask(this, windowTitle(), question) && isWorking()) {
            // Set before the stop is requested, because a step that ends inside stopLastStep() has
            // lastStepEnded() read this flag at once.
            mCloseWhenDone = true;
            if (mLastStepRunning) {
                stopLastStep();
            } else {
                mWorker->requestInterruption();
                cancelWork();
            }
        }
        return;
    }
    Wizard::reject();
}

bool WizardServerDialog::finishWork(QString& error)
{
    // The admin password joins the connection in the wallet, for the later requests.
    ServerSettings settings = mConnexion;
    settings.setAdminPassword(password());
    ConnexionWalletManager wallet;
    if (!wallet.save(settings)) {
        error = tr("The shop's admin password could not be saved with the connection: %1").arg(wallet.errorString());
        return false;
    }
    // Updated only after the wallet has saved: a failed save leaves mConnexion without the
    // password and turns the whole run into a failure, even though runWork() succeeded.
    mConnexion = settings;
    return true;
}

// With the code's text "Access denied" and details "user 12" the result is "Access denied: user
// 12". Details that already contain the text are returned alone, so it is not said twice.
QString WizardServerDialog::serverErrorText(int code, const QString& details)
{
    const QString text = ServerErrorCode::errorToString(ServerErrorCode::fromServer(code));
    if (text.isEmpty() || details.contains(text))
        return details;
    return details.isEmpty() ? text : text + QStringLiteral(": ") + details;
}

void WizardServerDialog::startWork()
{
    if (isWorking())
        return;
    mSucceeded = false;
    // The connection state is asked again because a retry may find the project already detached by
    // the run before. detachesBeforeWork() is asked this late since its answer can depend on the
    // connection chosen in the wizard.
    if (mDetach && mProject && mProject->isConnectedToCloud() && detachesBeforeWork()) {
        Errorable error;
        if (!mProject->detachFromServer(&error)) {
            showFailure(error.errorMessage());
            return;
        }
    }
    mProgress->setProgress(0);
    mProgress->setSubProgress(QString());
    prepareWork();
    mWorkOk = false;
    mWorkError.clear();
    // The thread has no parent: onWorkFinished() or stopWork() has to delete it. Until it
    // finishes, mWorkOk and mWorkError belong to the worker.
    mWorker = QThread::create([this] { mWorkOk = runWork(mWorkError); });
    connect(mWorker, &QThread::finished, this, &WizardServerDialog::onWorkFinished);
    mWorker->start();
}

void WizardServerDialog::onWorkFinished()
{
    // Cleared before the rest, so that isWorking() is already false when finishWork() and the
    // slides run. The object itself goes through deleteLater(), as this slot answers its own
    // signal.
    QThread* worker = mWorker;
    mWorker = nullptr;
    if (worker)
        worker->deleteLater();
    mStopQuestion.workEnded();
    QString error = mWorkError;
    // finishWork() is skipped when the work failed, and may replace the error text when it fails
    // itself.
    bool done = mWorkOk && finishWork(error);
    if (!done) {
        if (error.isEmpty())
            error = tr("The operation failed.");
        showFailure(error);
    } else {
        mSucceeded = true;
        // A step must not call lastStepEnded() from inside startLastStep(): mLastStepRunning is
        // still false then, the call would be ignored and the finish slide would not come. The
        // early return keeps mCloseWhenDone for lastStepEnded() to read.
        if (startLastStep()) {
            mLastStepRunning = true;
            return;
        }
        showFinish();
    }
    // Work done before the stop reached it stays shown as done.
    const bool close = mCloseWhenDone && !done;
    // Reset whatever the outcome, so that a stop asked during this run cannot close the wizard at
    // the end of a later one.
    mCloseWhenDone = false;
    if (close)
        Wizard::reject();
}

QString WizardServerDialog::lastStepStopQuestion() const
{
    return tr("Stop the operation under way?");
}

void WizardServerDialog::lastStepEnded()
{
    // An end reported after stopWork() has cleared the flag changes nothing.
    if (!mLastStepRunning)
        return;
    mLastStepRunning = false;
    mStopQuestion.workEnded();
    showFinish();
    // The work is done: a stop leaves the finish shown, unless nobody is there to read it.
    const bool close = mCloseWhenDone && UnattendedClose::isOn();
    mCloseWhenDone = false;
    if (close)
        Wizard::reject();
}

void WizardServerDialog::showFinish()
{
    mProgress->setProgress(1);
    // The text is asked for only now, so it can tell how the last step went.
    mFinish->setText(finishText());
    requestChangeIndex(SLIDE_FINISH, false);
}

// Serves both a refused detach, where no thread was started, and failed work.
void WizardServerDialog::showFailure(const QString& error)
{
    LOG_STREAM(2) << windowTitle() << ": " << error;
    mError->setErrorString(error);
    // Back from the error returns to the password (a wrong one can be typed again).
    requestChangeIndex(SLIDE_ERROR, false);
}
