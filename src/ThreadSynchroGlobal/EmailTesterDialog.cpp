/*
 * Runs a single e-mail test from a dialog. Ok checks the address, hands the tester to a worker
 * thread and starts a timer; the worker's answer, the time-out or a rejection then closes the
 * dialog. mTester and mThread hold the state: a tester means that nothing was started yet, a
 * thread that a test is under way. Once the tester is handed over the dialog can't start another
 * test.
 */
#include "EmailTesterDialog.h"
#include "ui_EmailTesterDialog.h"

#include "AuthenticationWidget.h"
#include "EmailTester.h"
#include "GenericThread.h"
#include "InputValidatorUtils.h"
#include "LoaderWidget.h"
#include "MessageBoxDravo.h"
#include "NetUtils.h"
#include "SqliteQueryMultiThread.h"
#include "WebServiceSettings.h"

#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>

EmailTesterDialog::EmailTesterDialog(QWidget* parent, Thread* thread, QString shopMail, SendEmailSettings settings,
                                     SynchroProcessCommon::ContextOperation context,
                                     const WebServiceSettings& webSettings, const LocalSqlDatabase* database)
    : Dialog(parent), mUi(new Ui::EmailTesterDialog), mDatabase(database), mShopUrl(webSettings.url())
{
    Q_UNUSED(thread)
    mUi->setupUi(this);
    mUi->edit_email->setValidator(new QRegularExpressionValidator(NetUtils::emailAddressRx(), mUi->edit_email));
    mUi->edit_email->setMaxLength(NetUtils::EMAIL_MAX_LENGTH);
    mUi->edit_email->setPlaceholderText(tr("name@example.com"));

    const SmtpSettings& smtp = settings.smtpSettings();
    // `smtp` refers into `settings`, which the next statement moves from, so this has to be worked
    // out first.
    mSendsPassword = smtp.isEnabled() && smtp.hasAuthentication() && smtp.hasPassword();
    mTester = new EmailTester(std::move(shopMail), std::move(settings), context, webSettings, database);

    // Created without a parent: inserting it in the dialog's layout gives it one.
    mLoader = new LoaderWidget(1, 25);
    mUi->verticalLayout->insertWidget(3, mLoader, 0, Qt::AlignHCenter);
    mLoader->hide();

    connect(mUi->buttonBox, &QDialogButtonBox::accepted, this, &EmailTesterDialog::onAcceptepClicked);
    connect(mUi->buttonBox, &QDialogButtonBox::rejected, this, &EmailTesterDialog::reject);
    setWindowTitle(tr("Sending Email tester"));
}

EmailTesterDialog::~EmailTesterDialog()
{
    releaseWorker();
    // Null once the worker has the tester, so this frees only a tester that was not handed over.
    delete mTester;
    delete mUi;
}

void EmailTesterDialog::setTesting(bool testing)
{
    mUi->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(!testing);
    mLoader->setVisible(testing);
}

void EmailTesterDialog::onAcceptepClicked()
{
    // Ignores a click once the tester has been handed over or while a worker is bound.
    if (!mTester || mThread)
        return;
    // Set before the checks so that Ok is disabled while the plain HTTP question is asked; a
    // failed check or a refusal enables it again, with the tester still here for another try.
    setTesting(true);
    if (!InputValidatorUtils::validateEmail(mUi->edit_email, false)
        || (mSendsPassword && !AuthenticationWidget::confirmPlainHttp(this, mShopUrl))) {
        setTesting(false);
        return;
    }

    auto* thread = new GenericThread;
    thread->enableThreadDeleteOnFinished(true);
    mThread = thread;
    EmailTester* tester = mTester;
    mTester = nullptr;
    connect(thread, &GenericThread::genericFinished, this, &EmailTesterDialog::onSendFinished);
    thread->setThreadableChild(tester);

    const QString to = mUi->edit_email->text().simplified();
    const LocalSqlDatabase* database = mDatabase;
    // Captures copies and not `this`, because the dialog may be destroyed while the task runs. The
    // result is {true}, or {false, error text}, in the order onSendFinished() reads it.
    thread->setTask([tester, to, database] {
        QString error;
        const bool ok = tester->run(to, error);
        QVariantList result{ok};
        if (!ok)
            result << error;
        // Called inside the task so that it runs on the worker thread, whose connection it is to
        // close.
        SqliteQueryMultiThread::closeThreadConnexion(database);
        return QVariant(result);
    });

    // Not cancelled when the answer comes first: onTimeout() then finds mThread null and returns.
    // With the dialog as its context, the timer doesn't fire once the dialog is destroyed.
    QTimer::singleShot(mTimeoutSeconds * 1000, Qt::CoarseTimer, this, &EmailTesterDialog::onTimeout);
    thread->start(QThread::InheritPriority);
}

void EmailTesterDialog::onSendFinished(QVariant res)
{
    const QVariantList result = res.toList();
    // value() gives an invalid QVariant for a missing element, so an empty result counts as a
    // failure without details.
    const bool ok = result.value(0).toBool();
    // Cleared before the message box, which runs an event loop where the timer may still fire;
    // onTimeout() then does nothing.
    mThread.clear();
    hide();
    if (ok) {
        MessageBoxDravo::information(this, tr("titre envoi OK"), tr("Message envoi ok"), QMessageBox::Ok);
    } else {
        MessageBoxDravo::information(this, tr("titre envoi KO"),
                                     tr("Error envoie msg.\n-------------------\n") + result.value(1).toString(),
                                     QMessageBox::Ok);
    }
    // Accepted after a failed sending as well: it means that an answer came, while a time-out or
    // Cancel gives Rejected.
    accept();
}

void EmailTesterDialog::onTimeout()
{
    if (!mThread || !mThread->isRunning())
        return;
    // Released before the message box opens, so that an answer emitted while it is open doesn't
    // bring up a second one.
    releaseWorker();
    hide();
    MessageBoxDravo::information(this, tr("titre envoi KO"), tr("Timeout delay :%1").arg(mTimeoutSeconds), QMessageBox::Ok);
    done(QDialog::Rejected);
}

void EmailTesterDialog::reject()
{
    releaseWorker();
    done(QDialog::Rejected);
}

void EmailTesterDialog::releaseWorker()
{
    // Makes repeated calls harmless, such as reject() followed by the destructor.
    if (!mThread)
        return;
    disconnect(mThread, nullptr, this, nullptr);
    mThread->requestInterruption();
    mThread.clear();
}
