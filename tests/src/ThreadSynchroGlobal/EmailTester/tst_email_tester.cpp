// The test e-mail (EmailTesterDialog, EmailTester, the server's "EmailTester"/"testMail"), through
// the real client against PHP's own web server serving the shop folder on a private MariaDB, with an SMTP sink
// (aiosmtpd) storing what it receives in a maildir.
#include "ConditionWait.h"
#include "DanglingRows.h"
#include "MissingPart.h"
#include "TestRegistry.h"

#include "AuthenticationCacheManager.h"
#include "EmailTester.h"
#include "EmailTesterDialog.h"
#include "GenericThread.h"
#include "PhpShopHost.h"
#include "SmtpSink.h"
#include "MerchantClicks.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

const QString PASSWORD = QStringLiteral("the shop's admin password");
// cleanupTestCase searches the logs for this exact text, so it must be distinctive enough not to
// turn up in them by chance.
const QString SMTP_PASSWORD = QStringLiteral("smtp-Secret-4410");

// What a message box showed, copied while it was open, so a test can check it after the box is
// gone.
struct Box
{
    QString title;
    QString text;
};

// Answers every message box that opens (with `answer`, else its first button) and keeps what it
// showed.
class BoxWatcher
{
public:
    // The boxes are answered from a timer because a modal box runs its own event loop: the test's
    // code is blocked in exec(), but timeouts still fire there. The handler holds `this`, and
    // destroying the watcher destroys the timer, so boxes are answered only while the watcher is
    // in scope.
    explicit BoxWatcher(QMessageBox::StandardButton answer = QMessageBox::Ok) : mAnswer(answer)
    {
        QObject::connect(&mTimer, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(widget);
                // A closed box can stay among the top-level widgets until it is deleted; without
                // the visibility check it would be recorded and clicked again at the next tick.
                if (!box || !box->isVisible())
                    continue;
                // Recorded before the click, since the click closes the box and may lead to its
                // deletion.
                boxes.append({box->windowTitle(), box->text()});
                QAbstractButton* button = box->button(mAnswer) ? box->button(mAnswer) : box->buttons().value(0);
                merchantClick(button);
            }
        });
        mTimer.start(20);
    }

    QList<Box> boxes;

private:
    QMessageBox::StandardButton mAnswer;
    QTimer mTimer;
};

// Expected texts go through the same translation lookup as the interface, so the comparisons hold
// whichever language is loaded. The context and source text must match the translated entry
// exactly; when nothing matches, Qt hands back the source text.
QString translated(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text);
}

} // namespace

class TestEmailTester : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { verifyNoDanglingRows(); }
    void initTestCase();
    void cleanupTestCase();
    void init();
    void testMailReachesTheSink();
    void invalidAddressSendsNothing();
    void serverErrorShowsFailureText();
    void passwordOverPlainHttpIsConfirmed();
    void timeoutShowsOnlyTheTimeoutBox();
    void cancelDuringCallClosesAtOnce();

private:
    WebServiceSettings settings() const { return WebServiceSettings(mHost.url(), QStringLiteral("wallet-id-1")); }
    // `extra` is PHP source for further array entries and brings its own leading comma, as in ",
    // 'testing_mail_delay' => 3". Called without it, the plain configuration is written again.
    bool writeConfig(const QString& extra = QString()) { return mHost.writeConfig(extra); }
    SendEmailSettings smtp(quint16 port, bool login = false) const;
    // Runs the dialog for `to`, pressing OK once it runs; `during` runs right after the press.
    int runDialog(EmailTesterDialog& dialog, const QString& to, const std::function<void()>& during = nullptr);
    // Messages of the sink: "From|To|Subject" each.
    QStringList received() const;
    // Waits until the worker and its tester are freed (a test still running ends meanwhile).
    void watchFreed(GenericThread* worker);
    bool freed() const { return *mWorkerFreed && *mTesterFreed; }

    PhpShopHost mHost;
    QTemporaryDir mDir;
    SmtpSink mSink;
    // Both flags start true, so freed() holds at once for tests that watch no worker. They are
    // shared because the handlers set in watchFreed keep their own copies, and atomic because a
    // handler without a receiver runs in whichever thread destroys the object.
    std::shared_ptr<std::atomic<bool>> mWorkerFreed = std::make_shared<std::atomic<bool>>(true);
    std::shared_ptr<std::atomic<bool>> mTesterFreed = std::make_shared<std::atomic<bool>>(true);
};

void TestEmailTester::initTestCase()
{
    QString why;
    QVERIFY(mDir.isValid());
    qputenv("TM_LOG_FILE", QFile::encodeName(mDir.filePath(QStringLiteral("tessaline.log"))));
    if (!mHost.startDatabase(&why))
        TM_MISSING(qPrintable(QStringLiteral("MariaDB server can't start: ") + why));
    QVERIFY2(mHost.layOut(&why), qPrintable(why));
    if (!mHost.copyServerLibraries())
        TM_MISSING("the build found no PHPMailer to ship (package libphp-phpmailer)");
    QVERIFY2(mSink.start(mDir.path(), &why), qPrintable(why));
    QVERIFY(writeConfig());
    // Several workers: a delayed test e-mail does not hold up the calls that follow it.
    qputenv("PHP_CLI_SERVER_WORKERS", "4");
    // The worker count must be in the environment by now: the PHP process inherits it at launch
    // and does not look at later changes.
    QVERIFY2(mHost.startPhp(&why), qPrintable(why));
    QVERIFY2(mHost.install(PASSWORD, &why), qPrintable(why));

    // Gives the client the password the shop was just installed with, so the calls under test can
    // sign in with nobody there to type it.
    AuthenticationCacheManager::setPasswordProvider([](const WebServiceSettings&, QString& password) {
        password = PASSWORD;
        return true;
    });
}

void TestEmailTester::cleanupTestCase()
{
    // Nothing left running: a test still waiting on the server is freed by then.
    TM_TRY_VERIFY(freed());
    AuthenticationCacheManager::setPasswordProvider(nullptr);
    AuthenticationCacheManager().removeCache();
    // The sink and the host are stopped before their logs are read, so nothing is still being
    // written to them during the search.
    mSink.stop();
    mHost.stop();
    // The SMTP password never reaches a log.
    for (const QString& log : {mHost.file(QStringLiteral("php.log")), mHost.file(QStringLiteral("php-error.log")),
                               mSink.logPath(), mDir.filePath(QStringLiteral("tessaline.log"))}) {
        QFile file(log);
        if (file.open(QIODevice::ReadOnly))
            QVERIFY2(!file.readAll().contains(SMTP_PASSWORD.toUtf8()), qPrintable(log));
    }
}

// The timeout and cancel tests leave a mail delay in the configuration, and rewriting it here
// removes that delay for the next test. Waiting comes first so that a worker left over from the
// previous test has ended before the configuration changes.
void TestEmailTester::init()
{
    TM_TRY_VERIFY(freed());
    QVERIFY(writeConfig());
}

SendEmailSettings TestEmailTester::smtp(quint16 port, bool login) const
{
    SendEmailSettings settings;
    // A reference into `settings`, so the setters below change the object that is returned.
    SmtpSettings& smtp = settings.smtpSettings();
    smtp.setEnabled(true);
    smtp.setHost(QStringLiteral("127.0.0.1"));
    smtp.setPort(port);
    smtp.setAuthentication(login);
    if (login) {
        smtp.setUsername(QStringLiteral("shop"));
        smtp.setPasswordValue(SMTP_PASSWORD);
    }
    return settings;
}

// Returns the dialog's result, or -1 when its widgets are not found. -1 is neither Accepted (1)
// nor Rejected (0), so the caller's comparison then fails.
int TestEmailTester::runDialog(EmailTesterDialog& dialog, const QString& to, const std::function<void()>& during)
{
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("edit_email"));
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (!edit || !buttons)
        return -1;
    edit->setText(to);
    // exec() blocks, so the press is queued beforehand and runs as soon as the dialog's event loop
    // starts. With the dialog as context, the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, &dialog, [&dialog, buttons, during] {
        merchantClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        // `during` is skipped when the press has already closed the dialog, so it can rely on an
        // open one.
        if (during && dialog.isVisible())
            during();
    });
    return dialog.exec();
}

// Mails from earlier tests stay in the sink, so callers take a list beforehand and compare against
// it rather than expecting an empty one.
QStringList TestEmailTester::received() const
{
    return mSink.messages({"From", "To", "Subject"});
}

// Call it from `during`, while the worker still exists; once the dialog has dropped its worker
// there is nothing to connect to. The flags are cleared before connecting, so a worker that ends
// right away cannot have its `true` overwritten.
void TestEmailTester::watchFreed(GenericThread* worker)
{
    QVERIFY(worker);
    QVERIFY(worker->threadableChild());
    *mWorkerFreed = false;
    *mTesterFreed = false;
    // Local copies let the handlers capture the shared flags instead of `this`, so they stay valid
    // even if a worker outlives the test object.
    auto workerFreed = mWorkerFreed;
    auto testerFreed = mTesterFreed;
    QObject::connect(worker, &QObject::destroyed, [workerFreed] { *workerFreed = true; });
    QObject::connect(worker->threadableChild(), &QObject::destroyed, [testerFreed] { *testerFreed = true; });
}

void TestEmailTester::testMailReachesTheSink()
{
    const QStringList before = received();
    BoxWatcher watcher;
    EmailTesterDialog dialog(nullptr, nullptr, QStringLiteral("shop@example.test"), smtp(mSink.port()),
                             SynchroProcessCommon::CONTEXT_WORKER_THREAD, settings(), nullptr);
    QCOMPARE(runDialog(dialog, QStringLiteral("merchant@example.test")), int(QDialog::Accepted));
    QCOMPARE(watcher.boxes.size(), 1);
    QCOMPARE(watcher.boxes[0].title, translated("EmailTesterDialog", "titre envoi OK"));
    QCOMPARE(watcher.boxes[0].text, translated("EmailTesterDialog", "Message envoi ok"));
    QStringList added = received();
    // removeOne drops one occurrence for each earlier mail. If an identical mail was there once
    // before and is there twice now, exactly one remains, where removing all equal entries would
    // hide the new one.
    for (const QString& message : before)
        added.removeOne(message);
    QCOMPARE(added, QStringList{QStringLiteral("shop@example.test|merchant@example.test|")
                                + translated("EmailTester", "email tester mail SUBJECT")});
}

void TestEmailTester::invalidAddressSendsNothing()
{
    const QStringList before = received();
    // The dialog's check: no worker starts, the dialog stays open.
    BoxWatcher watcher;
    EmailTesterDialog dialog(nullptr, nullptr, QStringLiteral("shop@example.test"), smtp(mSink.port()),
                             SynchroProcessCommon::CONTEXT_WORKER_THREAD, settings(), nullptr);
    bool open = false;
    GenericThread* worker = nullptr;
    QCOMPARE(runDialog(dialog, QStringLiteral("merchant@@example"),
                       [&] {
                           // Read while the dialog is still open, because after exec() returns it
                           // is hidden and its state says nothing about the refusal. OK must still
                           // be enabled so that the address can be corrected and sent again.
                           worker = dialog.worker();
                           open = dialog.isVisible()
                                  && dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled();
                           // Nothing else closes the dialog after a refused address; without this
                           // exec() would not return.
                           dialog.reject();
                       }),
             int(QDialog::Rejected));
    QVERIFY(open);
    QVERIFY(!worker);
    QVERIFY(watcher.boxes.isEmpty());

    // The server's own check, for a caller that skips the dialog's.
    for (const QString& to : {QStringLiteral("not an address"), QStringLiteral("a@b.test\r\nBcc: c@d.test")}) {
        // Runs the tester directly in the test's own thread, with no dialog or worker. The second
        // address carries a line break and a Bcc line, which must be refused as a whole rather
        // than read as another mail header.
        EmailTester tester(QStringLiteral("shop@example.test"), smtp(mSink.port()), SynchroProcessCommon::CONTEXT_WORKER_THREAD,
                           settings(), nullptr);
        QString error;
        QVERIFY(!tester.run(to, error));
        QVERIFY2(error.contains(QStringLiteral("recipient address is not valid")), qPrintable(error));
    }
    // Compared once at the end, so it covers the dialog's refusal and both refusals by the server.
    QCOMPARE(received(), before);
}

void TestEmailTester::serverErrorShowsFailureText()
{
    // Nobody listens on the SMTP port.
    BoxWatcher watcher;
    EmailTesterDialog dialog(nullptr, nullptr, QStringLiteral("shop@example.test"), smtp(PhpShopHost::freePort()),
                             SynchroProcessCommon::CONTEXT_WORKER_THREAD, settings(), nullptr);
    // Accepted even though the sending failed: the result only says that the call ran to its end,
    // and the box's title tells success from failure.
    QCOMPARE(runDialog(dialog, QStringLiteral("merchant@example.test")), int(QDialog::Accepted));
    QCOMPARE(watcher.boxes.size(), 1);
    QCOMPARE(watcher.boxes[0].title, translated("EmailTesterDialog", "titre envoi KO"));
    const QString header = translated("EmailTesterDialog", "Error envoie msg.\n-------------------\n");
    QVERIFY2(watcher.boxes[0].text.startsWith(header), qPrintable(watcher.boxes[0].text));
    QVERIFY2(watcher.boxes[0].text.contains(QStringLiteral("test e-mail was not sent")), qPrintable(watcher.boxes[0].text));
}

void TestEmailTester::passwordOverPlainHttpIsConfirmed()
{
    // The shop answers on http: declining the warning sends nothing.
    {
        // The login passed to smtp() is what brings up the warning: the other tests use the same
        // http address without a login and get no such box.
        BoxWatcher watcher(QMessageBox::No);
        EmailTesterDialog dialog(nullptr, nullptr, QStringLiteral("shop@example.test"), smtp(mSink.port(), true),
                                 SynchroProcessCommon::CONTEXT_WORKER_THREAD, settings(), nullptr);
        GenericThread* worker = nullptr;
        QCOMPARE(runDialog(dialog, QStringLiteral("merchant@example.test"),
                           [&] {
                               worker = dialog.worker();
                               dialog.reject();
                           }),
                 int(QDialog::Rejected));
        QVERIFY(!worker);
        QCOMPARE(watcher.boxes.size(), 1);
        QVERIFY(watcher.boxes[0].text.contains(mHost.url()));
    }
    // Accepted, the password goes; the sink offers no login, so the server reports the refusal
    // (without the password: the logs are read at the end).
    BoxWatcher watcher(QMessageBox::Yes);
    EmailTesterDialog dialog(nullptr, nullptr, QStringLiteral("shop@example.test"), smtp(mSink.port(), true),
                             SynchroProcessCommon::CONTEXT_WORKER_THREAD, settings(), nullptr);
    QCOMPARE(runDialog(dialog, QStringLiteral("merchant@example.test")), int(QDialog::Accepted));
    // The first box is the warning answered with Yes, the second the outcome of the call.
    QCOMPARE(watcher.boxes.size(), 2);
    QCOMPARE(watcher.boxes[1].title, translated("EmailTesterDialog", "titre envoi KO"));
    QVERIFY(!watcher.boxes[1].text.contains(SMTP_PASSWORD));
}

void TestEmailTester::timeoutShowsOnlyTheTimeoutBox()
{
    // The server holds the mail for 12, longer than the 10 named in the timeout text below, so the
    // dialog gives up while the call is still under way.
    QVERIFY(writeConfig(QStringLiteral(", 'testing_mail_delay' => 12")));
    const QStringList before = received();
    BoxWatcher watcher;
    {
        EmailTesterDialog dialog(nullptr, nullptr, QStringLiteral("shop@example.test"), smtp(mSink.port()),
                                 SynchroProcessCommon::CONTEXT_WORKER_THREAD, settings(), nullptr);
        QCOMPARE(runDialog(dialog, QStringLiteral("late@example.test"), [&] { watchFreed(dialog.worker()); }),
                 int(QDialog::Rejected));
        QCOMPARE(watcher.boxes.size(), 1);
        QCOMPARE(watcher.boxes[0].title, translated("EmailTesterDialog", "titre envoi KO"));
        QCOMPARE(watcher.boxes[0].text, translated("EmailTesterDialog", "Timeout delay :%1").arg(10));
        QVERIFY(!dialog.worker());
    }
    // The page destroys the dialog at once; the call ends later, its result shown nowhere, and
    // the worker and the tester free themselves.
    QVERIFY(!freed());
    TM_TRY_VERIFY(freed());
    // Giving up on the client's side does not recall the mail: the server still sends it once its
    // delay is over.
    TM_TRY_VERIFY(received().size() == before.size() + 1);
    // About five ticks of the watcher's 20 ms timer, enough for a late box to be noticed. The
    // watcher is declared outside the inner scope so that it is still looking after the dialog is
    // gone.
    QTest::qWait(100);
    QCOMPARE(watcher.boxes.size(), 1);
}

void TestEmailTester::cancelDuringCallClosesAtOnce()
{
    QVERIFY(writeConfig(QStringLiteral(", 'testing_mail_delay' => 3")));
    BoxWatcher watcher;
    {
        // On the heap, so that the dialog can be deleted at a chosen point, with the call still
        // running.
        auto* dialog = new EmailTesterDialog(nullptr, nullptr, QStringLiteral("shop@example.test"), smtp(mSink.port()),
                                             SynchroProcessCommon::CONTEXT_WORKER_THREAD, settings(), nullptr);
        QCOMPARE(runDialog(*dialog, QStringLiteral("cancelled@example.test"),
                           [&] {
                               watchFreed(dialog->worker());
                               merchantClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel),
                                                 Qt::LeftButton);
                           }),
                 int(QDialog::Rejected));
        QVERIFY(!dialog->isVisible());
        delete dialog;
    }
    // The server's delay of 3 keeps the call going past the deletion, so this fails if cancelling
    // had waited for the answer.
    QVERIFY(!freed());
    TM_TRY_VERIFY(freed());
    QTest::qWait(100);
    QVERIFY(watcher.boxes.isEmpty());
}

TM_REGISTER_TEST(TestEmailTester);
#include "tst_email_tester.moc"
