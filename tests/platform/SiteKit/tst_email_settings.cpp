// The shop's e-mail settings: stored without the SMTP password in clear, read back whole, what
// the server is given, and their dialog (what it refuses, what OK and Cancel leave).
#include "TestRegistry.h"
#include "MerchantClicks.h"
#include "MerchantTyping.h"

#include "SendEmailSettings.h"
#include "SendEmailSettingsDialog.h"
#include "WalletTestData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace wallettest;

namespace {
// One value for the settings, for the searches that must not find it in stored text, and for the
// expected server entry, so that these stay in step when it changes.
const QString SMTP_PASSWORD = QStringLiteral("smtp-Pw-5e0b");

// Complete SMTP settings for the tests to start from. The port is left unset on purpose of the
// checks below: port() then reads 0, while port(true) and the server's entry give 587 for this TLS
// setup.
SendEmailSettings smtpSettings()
{
    SendEmailSettings settings;
    SmtpSettings& smtp = settings.smtpSettings();
    smtp.setEnabled(true);
    // The blanks around the host are input to be trimmed: host(true), the server's entry and the
    // dialog's OK must come out as "smtp.example.com".
    smtp.setHost(QStringLiteral("  smtp.example.com "));
    smtp.setAuthentication(true);
    smtp.setUsername(QStringLiteral("shop@example.com"));
    smtp.setSMTPProtocol(SmtpSettings::PROTOCOL_TLS);
    smtp.setPasswordValue(SMTP_PASSWORD);
    return settings;
}
} // namespace

// Qt Test runs the slots, and a slot ending in _data supplies the rows for the slot of the same
// name. Every test builds its own settings, so a change in one can't reach another. What opens a
// stored password lies outside the settings object, which is why the first test can change it by
// calling init() again.
class TestEmailSettings : public WalletTestCase
{
    Q_OBJECT

private slots:
    void storedFormHasNoPasswordAndReadsBack()
    {
        const SendEmailSettings settings = smtpSettings();
        const QString stored = settings.toString();
        QVERIFY(!stored.contains(SMTP_PASSWORD));
        // Base64 is an encoding that needs no key, and the plain search above would miss a
        // password stored that way.
        QVERIFY(!stored.contains(QString::fromLatin1(SMTP_PASSWORD.toUtf8().toBase64())));

        // A fresh object, so that the values checked below can come from the stored text and
        // nowhere else.
        SendEmailSettings loaded;
        QVERIFY(loaded.fromString(stored));
        const SmtpSettings& smtp = loaded.smtpSettings();
        QVERIFY(smtp.isEnabled());
        QCOMPARE(smtp.host(true), QStringLiteral("smtp.example.com"));
        // An unset port is stored as 0, not as the default. Asking with true puts 587 in its
        // place, so the default is worked out on reading.
        QCOMPARE(smtp.port(), 0);
        QCOMPARE(smtp.port(true), 587);
        QCOMPARE(smtp.username(), QStringLiteral("shop@example.com"));
        QCOMPARE(smtp.sMTPProtocol(), SmtpSettings::PROTOCOL_TLS);
        QCOMPARE(smtp.passwordValue(), SMTP_PASSWORD);

        // The generated shop settings never carry it either.
        const QVariantMap variant = loaded.toVariant().toMap();
        QCOMPARE(variant.value(QStringLiteral("secure_proto")).toString(), QStringLiteral("tls"));
        QVERIFY(!QVariant(variant).toString().contains(SMTP_PASSWORD));
        // Goes through the values whatever their keys, so that the password under an unexpected
        // name is found too.
        for (const QVariant& value : variant)
            QVERIFY(value.toString() != SMTP_PASSWORD);

        // Another user's key does not open it: empty, with a reason.
        init();
        SendEmailSettings elsewhere;
        // Loading still succeeds when the password can't be opened. A caller learns of the loss
        // from passwordError(), not from the result of fromString().
        QVERIFY(elsewhere.fromString(stored));
        QCOMPARE(elsewhere.smtpSettings().passwordValue(), QString());
        QVERIFY(!elsewhere.smtpSettings().passwordError().isEmpty());
    }

    // The expected objects are built in layers: a copied QJsonObject is independent, so an insert
    // into one leaves the object it was copied from as it was.
    void serverMailEntry_data()
    {
        QTest::addColumn<bool>("smtp");
        QTest::addColumn<bool>("login");
        QTest::addColumn<QJsonObject>("expected");
        const QJsonObject base{{"from", "shop@example.com"}, {"from_name", "My shop"}};
        QJsonObject viaMail = base;
        viaMail.insert("transport", "mail");
        QJsonObject viaSmtp = base;
        viaSmtp.insert("transport", "smtp");
        viaSmtp.insert("host", "smtp.example.com");
        viaSmtp.insert("port", 587);
        viaSmtp.insert("secure", "tls");
        QJsonObject anonymous = viaSmtp;
        // Without a login both keys are still there, with empty values; leaving them out would
        // fail the comparison.
        anonymous.insert("username", "");
        anonymous.insert("password", "");
        QJsonObject withLogin = viaSmtp;
        withLogin.insert("username", "shop@example.com");
        withLogin.insert("password", SMTP_PASSWORD);
        // Login is on and the SMTP fields are filled, yet with SMTP off none of them may appear in
        // the entry.
        QTest::newRow("mail()") << false << true << viaMail;
        QTest::newRow("smtp without login") << true << false << anonymous;
        QTest::newRow("smtp with login") << true << true << withLogin;
    }

    void serverMailEntry()
    {
        QFETCH(bool, smtp);
        QFETCH(bool, login);
        QFETCH(QJsonObject, expected);
        SendEmailSettings settings = smtpSettings();
        // The flags change on otherwise complete settings, so the user name and password are still
        // held in the row without login; it is the flag that keeps them out of the entry.
        settings.smtpSettings().setEnabled(smtp);
        settings.smtpSettings().setAuthentication(login);
        // Whole objects are compared, so an extra key fails as much as a missing one.
        QCOMPARE(settings.serverMailEntry(QStringLiteral("shop@example.com"), QStringLiteral("My shop")), expected);
    }

    // An empty port means that nothing is typed. In the refused rows storedPort is 0, the value of
    // settings that nobody has written to.
    void dialogRefuses_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("port"); // typed key by key
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("storedPort");
        // A host of blanks counts as none, as does the user of blanks in "login without user".
        QTest::newRow("no host") << "  " << "u" << "" << false << 0;
        QTest::newRow("host with a space") << "smtp example.com" << "u" << "" << false << 0;
        QTest::newRow("host with a slash") << "smtp.example.com/x" << "u" << "" << false << 0;
        QTest::newRow("login without user") << "smtp.example.com" << " " << "" << false << 0;
        // A port out of range is refused as typed, never cut to one that fits.
        QTest::newRow("port too large") << "smtp.example.com" << "u" << "99999" << false << 0;
        QTest::newRow("negative port") << "smtp.example.com" << "u" << "-3" << false << 0;
        QTest::newRow("port not a number") << "smtp.example.com" << "u" << "25a" << false << 0;
        QTest::newRow("highest port") << "smtp.example.com" << "u" << "65535" << true << 65535;
        // A bracketed IPv6 address with a port of its own is accepted. The blanks go, ":25" stays
        // part of the host, and 2525 is stored as the port.
        QTest::newRow("complete") << " [::1]:25 " << "u" << "2525" << true << 2525;
    }

    void dialogRefuses()
    {
        QFETCH(QString, host);
        QFETCH(QString, user);
        QFETCH(QString, port);
        QFETCH(bool, accepted);
        QFETCH(int, storedPort);
        SendEmailSettings settings;
        SendEmailSettingsDialog dialog(nullptr, settings);
        dialog.findChild<QCheckBox*>(QStringLiteral("check_smtp"))->setChecked(true);
        dialog.findChild<QLineEdit*>(QStringLiteral("edit_smtp_host"))->setText(host);
        dialog.findChild<QCheckBox*>(QStringLiteral("check_smtp_auth"))->setChecked(true);
        dialog.findChild<QLineEdit*>(QStringLiteral("edit_smtp_user"))->setText(user);
        dialog.show();
        // Key presses reach the active window, so typing has to wait for the dialog to become it.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* portEdit = dialog.findChild<QLineEdit*>(QStringLiteral("edit_smtp_port"));
        if (!port.isEmpty())
            QVERIFY(merchantTypeInto(portEdit, port));
        // The field must take every key, the minus of "-3" and the letter of "25a" included; the
        // refusal comes later, on OK. setText() would not show a key dropped by a validator.
        QCOMPARE(portEdit->text(), port);
        merchantClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
        QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
        auto* error = dialog.findChild<QLabel*>(QStringLiteral("label_error"));
        QCOMPARE(error->isVisible(), !accepted);
        // The settings began with SMTP off, so they still read off after a refusal: OK writes
        // nothing unless the input passes.
        QCOMPARE(settings.smtpSettings().isEnabled(), accepted);
        QCOMPARE(settings.smtpSettings().port(), storedPort);
        // For a bad port the message must name the highest accepted one. Rows refused for their
        // host or user have no port typed and are left out.
        if (!accepted && !port.isEmpty())
            QVERIFY2(error->text().contains(QStringLiteral("65535")), qPrintable(error->text()));
        QCOMPARE(portEdit->text(), port); // what was typed stays to be mended
        if (accepted)
            QCOMPARE(settings.smtpSettings().host(), host.trimmed());
    }

    // Three dialogs work on the same settings in turn, each opening on what the one before it
    // left.
    void dialogOkWritesCancelKeeps()
    {
        SendEmailSettings settings = smtpSettings();
        {
            // The block destroys this dialog before the settings are read, so a write made as late
            // as its destructor would be noticed.
            SendEmailSettingsDialog dialog(nullptr, settings);
            // Opens on the stored values, the password masked.
            auto* password = dialog.findChild<QLineEdit*>(QStringLiteral("edit_smtp_password"));
            QCOMPARE(password->text(), SMTP_PASSWORD);
            QCOMPARE(password->echoMode(), QLineEdit::Password);
            QCOMPARE(dialog.findChild<QComboBox*>(QStringLiteral("combo_smtp_security"))->currentText(),
                     SendEmailSettingsDialog::tr("STARTTLS"));
            password->setText(QStringLiteral("other"));
            dialog.findChild<QLineEdit*>(QStringLiteral("edit_smtp_port"))->setText(QStringLiteral("2525"));
            dialog.reject();
        }
        QCOMPARE(settings.smtpSettings().passwordValue(), SMTP_PASSWORD);
        QCOMPARE(settings.smtpSettings().port(), 0);

        SendEmailSettingsDialog dialog(nullptr, settings);
        dialog.findChild<QLineEdit*>(QStringLiteral("edit_smtp_password"))->setText(QStringLiteral("new-Pw 2"));
        dialog.findChild<QLineEdit*>(QStringLiteral("edit_smtp_port"))->setText(QStringLiteral("2525"));
        auto* security = dialog.findChild<QComboBox*>(QStringLiteral("combo_smtp_security"));
        // Looked up by protocol value, so the order of the entries is free to change. findData()
        // gives -1 for a missing entry, which would clear the selection.
        security->setCurrentIndex(security->findData(int(SmtpSettings::PROTOCOL_SSL)));
        // Called directly on a dialog that was never shown: accept() itself does the writing, not
        // the click on OK.
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const SmtpSettings& smtp = settings.smtpSettings();
        QCOMPARE(smtp.passwordValue(), QStringLiteral("new-Pw 2"));
        QCOMPARE(smtp.port(), 2525);
        QCOMPARE(smtp.sMTPProtocol(), SmtpSettings::PROTOCOL_SSL);
        // The settings held this host with blanks around it; passing through the dialog has
        // trimmed the stored value itself.
        QCOMPARE(smtp.host(), QStringLiteral("smtp.example.com"));
        QVERIFY(!settings.toString().contains(QStringLiteral("new-Pw 2")));

        // Unticked: the host's mail(); the SMTP fields stay for a later switch back.
        SendEmailSettingsDialog off(nullptr, settings);
        off.findChild<QCheckBox*>(QStringLiteral("check_smtp"))->setChecked(false);
        QVERIFY(!off.findChild<QLineEdit*>(QStringLiteral("edit_smtp_host"))->isEnabled());
        off.accept();
        QVERIFY(!settings.smtpSettings().isEnabled());
        QCOMPARE(settings.smtpSettings().username(), QStringLiteral("shop@example.com"));
    }
};

TM_REGISTER_TEST(TestEmailSettings);
#include "tst_email_settings.moc"
