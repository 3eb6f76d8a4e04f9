#pragma once
// The common course of the wizards that connect the open project to its shop's server
// (WizardInstallDialog, WizardJoinDialog), with the application's wording:
//   SLIDE_CONNEXION: a connection chosen in the wallet (ConnexionWalletDialog, choose mode);
//   SLIDE_PASSWORD:  the shop admin password (typed twice for a new one); Next warns first when
//                    the shop's address is plain http (AuthenticationWidget::confirmPlainHttp);
//   SLIDE_PROGRESS:  the work, run by runWork() on a worker thread, then finishWork() on the GUI
//                    thread, then the wizard's last step if it has one (startLastStep(): work
//                    that runs on its own once the work is done, such as a synchronisation);
//   SLIDE_FINISH or SLIDE_ERROR: what was done, or why it failed (never both).
// exec() of a project already connected to a server first asks the detach question (unless told
// not to, setDetachAsked): No leaves the wizard unopened; Yes detaches the project when the work
// starts. While the work runs, closing asks whether to stop it; Yes closes the wizard once the
// work has stopped, unless it was done before the stop reached it: the finish slide then says
// so. A question still open when the work ends goes, the finish or error slide saying what holds.
// The last step is stopped the same way; the work stays done, and the finish slide comes once the
// step has stopped (the wizard closes then only while the program closes with nobody there). A
// stop asked before the work's end leaves the last step unstarted (stopAsked()).
// The password stays in memory; once the work succeeded it goes to the connection in the wallet,
// where the application's password provider finds it.

#include "ServerSettings.h"
#include "StopWorkQuestion.h"
#include "Wizard.h"

#include <QPointer>

class Project;
class QLabel;
class QLineEdit;
class QPushButton;
class QThread;
class WizardSlideError;
class WizardSlideFinish;
class WizardSlideProgress;

class WizardServerDialog : public Wizard
{
    Q_OBJECT
public:
    enum SlideIndex { SLIDE_CONNEXION = 0, SLIDE_PASSWORD = 1, SLIDE_PROGRESS = 2, SLIDE_FINISH = 3, SLIDE_ERROR = 4 };

    ~WizardServerDialog() override;

    // The connection the work uses, passwords included (set by the wallet's choice).
    void setConnexion(const ServerSettings& settings);
    ServerSettings connexion() const { return mConnexion; }
    // Opens the wallet to choose the connection; true when one was chosen.
    bool chooseConnexion();

    QLineEdit* passwordEdit() const { return mPassword; }
    // Null when the password is typed once.
    QLineEdit* passwordConfirmEdit() const { return mConfirm; }
    QPushButton* buttonChooseConnexion() const { return mChoose; }
    WizardSlideProgress* progressSlide() const { return mProgress; }
    WizardSlideFinish* finishSlide() const { return mFinish; }
    WizardSlideError* errorSlide() const { return mError; }
    // The work ran and succeeded (whatever became of the last step).
    bool succeeded() const { return mSucceeded; }
    // The work or the last step runs.
    bool isWorking() const;

    // The detach question first, for a project connected to a server (unless not to be asked:
    // the project then stays connected while the work runs).
    int exec() override;
    void setQuestionDetach(const QString& question) { mQuestionDetach = question; }
    void setDetachAsked(bool asked) { mDetachAsked = asked; }

    // Shortest admin password accepted when one is chosen.
    static const int MIN_PASSWORD_LENGTH = 8;

public slots:
    void reject() override;

protected:
    WizardServerDialog(QWidget* parent, Project* project, const QString& title, const QString& description,
                       const QString& illustration, const QString& textPassword, const QString& questionDetach,
                       bool newPassword);

    Project* project() const { return mProject; }
    QString password() const;

    // Whether the project, connected and told to detach, is detached before the work (true by
    // default; false keeps it connected, and what it knows of its shop, while the work runs).
    virtual bool detachesBeforeWork() const { return true; }
    // GUI thread, before runWork().
    virtual void prepareWork() {}
    // Worker thread; false with `error` for the user.
    virtual bool runWork(QString& error) = 0;
    // Asked from the GUI thread while runWork() runs.
    virtual void cancelWork() {}
    // GUI thread, after runWork() succeeded; false with `error` for the user.
    virtual bool finishWork(QString& error);
    virtual QString finishText() const = 0;

    // GUI thread, once finishWork() succeeded: starts the wizard's last step, which runs on its
    // own and ends with lastStepEnded(); true when it started (the progress slide stays until
    // then), false when there is none (the finish slide comes at once). A wizard starts none when
    // stopAsked().
    virtual bool startLastStep() { return false; }
    // The merchant asked to stop while the work ran (the work may have been done before).
    bool stopAsked() const { return mCloseWhenDone; }
    // Asked from the GUI thread while the last step runs: the merchant's stop, the wizard's end.
    virtual void stopLastStep() {}
    // The question asked before the last step is stopped.
    virtual QString lastStepStopQuestion() const;
    // The last step ended, done, stopped or failed: the finish slide comes with finishText().
    void lastStepEnded();

    // Stops the work and waits for its end, the GUI thread's events going on meanwhile (the work
    // may wait for them). Each wizard's destructor calls it before its own members go.
    void stopWork();

    // A server's answer for the user: the text of its code, then the details.
    static QString serverErrorText(int code, const QString& details);

private:
    void startWork();
    void onWorkFinished();
    void showFailure(const QString& error);
    void showFinish();

    Project* mProject;
    QString mQuestionDetach;
    bool mDetachAsked = true;
    bool mDetach = false;
    bool mCloseWhenDone = false;
    StopWorkQuestion mStopQuestion;
    bool mSucceeded = false;
    bool mLastStepRunning = false;
    ServerSettings mConnexion;
    QLabel* mConnexionLabel;
    QPushButton* mChoose;
    QLineEdit* mPassword;
    QLineEdit* mConfirm = nullptr;
    QLabel* mHttpWarning;
    WizardSlideProgress* mProgress;
    WizardSlideFinish* mFinish;
    WizardSlideError* mError;
    QPointer<QThread> mWorker;
    bool mWorkOk = false;
    QString mWorkError;
};
