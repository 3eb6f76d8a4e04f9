/*
 * Drives the password dialog as a user would, over https and over plain http. askPassword blocks
 * while its dialog is open, so each test first hands onNextModal a handler that types, clicks and
 * checks inside the dialog, then calls askPassword and compares what came back. The title and
 * prompt set once in initTestCase serve the whole class.
 */
#include "TestMain.h"

#include "AuthenticationWidget.h"
#include "LogUtils.h"
#include "ModalWidgets.h"
#include "TestFiles.h"
#include "MerchantClicks.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

namespace {

const QString PASSWORD = QStringLiteral("Adm1n-pass-8e2f");

QPushButton* okButton(QWidget* dialog)
{
    return dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
}

} // namespace

class TestAuthenticationWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        AuthenticationWidget::setCustomSettings(
            CustomSettingAuthentication(QStringLiteral("Shop login"), QStringLiteral("Type the shop password")));
    }

    void returnsTypedPassword();
    void asksBeforePlainHttp();
};

void TestAuthenticationWidget::returnsTypedPassword()
{
    bool missed = false;
    // Registered before askPassword is called, because the handler has to run while that call is
    // still waiting on the dialog.
    onNextModal<AuthenticationWidget>(
        [](AuthenticationWidget* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Shop login"));
            QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("prompt"))->text(), QStringLiteral("Type the shop password"));
            QVERIFY(dialog->findChild<QLabel*>(QStringLiteral("shop"))->text().contains(QStringLiteral("https://shop.example.com/")));
            QVERIFY(dialog->findChild<QLabel*>(QStringLiteral("httpWarning"))->isHidden());
            auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("password"));
            QCOMPARE(field->echoMode(), QLineEdit::Password);
            // OK is disabled while the field is empty and becomes enabled once something is typed.
            QVERIFY(!okButton(dialog)->isEnabled());
            QTest::keyClicks(field, PASSWORD);
            QVERIFY(okButton(dialog)->isEnabled());
            QTest::keyClick(field, Qt::Key_Return);
            // Return should have accepted the dialog. If it is still open, rejecting it lets
            // askPassword return false, so the test fails instead of waiting.
            if (dialog->isVisible())
                dialog->reject();
        },
        &missed);
    QString password;
    QVERIFY(AuthenticationWidget::askPassword(nullptr, QStringLiteral("https://shop.example.com/"), password));
    QVERIFY(!missed);
    QCOMPARE(password, PASSWORD);
    // The accepted password must not have reached the log file, which is searched as UTF-8 bytes.
    QVERIFY(!readFile(LogUtils::logFile()).contains(PASSWORD.toUtf8()));

    // Cancel gives nothing back.
    onNextModal<AuthenticationWidget>([](AuthenticationWidget* dialog) {
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("password")), QStringLiteral("typed"));
        QTest::keyClick(dialog, Qt::Key_Escape);
        // Text was typed before Escape, so an empty password here shows that cancelling drops it.
        QCOMPARE(dialog->password(), QString());
    });
    QString cancelled;
    QVERIFY(!AuthenticationWidget::askPassword(nullptr, QStringLiteral("https://shop.example.com/"), cancelled));
    QCOMPARE(cancelled, QString());
}

// Over plain http the dialog warns, and asks before the password leaves: No keeps it, Yes sends.
void TestAuthenticationWidget::asksBeforePlainHttp()
{
    QStringList asked;
    bool stayedAfterNo = false;
    onNextModal<AuthenticationWidget>([&](AuthenticationWidget* dialog) {
        QVERIFY(!dialog->findChild<QLabel*>(QStringLiteral("httpWarning"))->isHidden());
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("password")), PASSWORD);
        // No comes first because it must leave the dialog open for the second click on OK, which
        // is answered Yes.
        for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
            // Set before the click on OK, since that click brings up the question. The answer is
            // captured by value as it changes with each pass.
            onNextModal<QMessageBox>([&asked, answer](QMessageBox* box) {
                asked << box->text();
                merchantClick(box->button(answer), Qt::LeftButton);
            });
            merchantClick(okButton(dialog), Qt::LeftButton);
            if (answer == QMessageBox::No)
                stayedAfterNo = dialog->isVisible();
        }
        if (dialog->isVisible())
            dialog->reject();
    });
    QString password;
    QVERIFY(AuthenticationWidget::askPassword(nullptr, QStringLiteral("http://shop.example.com/"), password));
    QVERIFY(stayedAfterNo);
    // One question for each click on OK: the No is not remembered.
    QCOMPARE(asked.size(), 2);
    QVERIFY2(asked.first().contains(QStringLiteral("http://shop.example.com/")), qPrintable(asked.first()));
    QCOMPARE(password, PASSWORD);
}

TM_REGISTER_TEST(TestAuthenticationWidget);
#include "tst_authenticationwidget.moc"
