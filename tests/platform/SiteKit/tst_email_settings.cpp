// The shop's e-mail settings: stored without the SMTP password in clear, read back whole, and
// what the server is given.
#include "TestRegistry.h"

#include "SendEmailSettings.h"
#include "WalletTestData.h"

#include <QJsonObject>
#include <QtTest>

using namespace wallettest;

namespace {
const QString SMTP_PASSWORD = QStringLiteral("smtp-Pw-5e0b");

SendEmailSettings smtpSettings()
{
    SendEmailSettings settings;
    SmtpSettings& smtp = settings.smtpSettings();
    smtp.setEnabled(true);
    smtp.setHost(QStringLiteral("  smtp.example.com "));
    smtp.setAuthentication(true);
    smtp.setUsername(QStringLiteral("shop@example.com"));
    smtp.setSMTPProtocol(SmtpSettings::PROTOCOL_TLS);
    smtp.setPasswordValue(SMTP_PASSWORD);
    return settings;
}
} // namespace

class TestEmailSettings : public WalletTestCase
{
    Q_OBJECT

private slots:
    void storedFormHasNoPasswordAndReadsBack()
    {
        const SendEmailSettings settings = smtpSettings();
        const QString stored = settings.toString();
        QVERIFY(!stored.contains(SMTP_PASSWORD));
        QVERIFY(!stored.contains(QString::fromLatin1(SMTP_PASSWORD.toUtf8().toBase64())));

        SendEmailSettings loaded;
        QVERIFY(loaded.fromString(stored));
        const SmtpSettings& smtp = loaded.smtpSettings();
        QVERIFY(smtp.isEnabled());
        QCOMPARE(smtp.host(true), QStringLiteral("smtp.example.com"));
        QCOMPARE(smtp.port(), 0);
        QCOMPARE(smtp.port(true), 587);
        QCOMPARE(smtp.username(), QStringLiteral("shop@example.com"));
        QCOMPARE(smtp.sMTPProtocol(), SmtpSettings::PROTOCOL_TLS);
        QCOMPARE(smtp.passwordValue(), SMTP_PASSWORD);

        // The generated shop settings never carry it either.
        const QVariantMap variant = loaded.toVariant().toMap();
        QCOMPARE(variant.value(QStringLiteral("secure_proto")).toString(), QStringLiteral("tls"));
        QVERIFY(!QVariant(variant).toString().contains(SMTP_PASSWORD));
        for (const QVariant& value : variant)
            QVERIFY(value.toString() != SMTP_PASSWORD);

        // Another user's key does not open it: empty, with a reason.
        init();
        SendEmailSettings elsewhere;
        QVERIFY(elsewhere.fromString(stored));
        QCOMPARE(elsewhere.smtpSettings().passwordValue(), QString());
        QVERIFY(!elsewhere.smtpSettings().passwordError().isEmpty());
    }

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
        anonymous.insert("username", "");
        anonymous.insert("password", "");
        QJsonObject withLogin = viaSmtp;
        withLogin.insert("username", "shop@example.com");
        withLogin.insert("password", SMTP_PASSWORD);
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
        settings.smtpSettings().setEnabled(smtp);
        settings.smtpSettings().setAuthentication(login);
        QCOMPARE(settings.serverMailEntry(QStringLiteral("shop@example.com"), QStringLiteral("My shop")), expected);
    }
};

TM_REGISTER_TEST(TestEmailSettings);
#include "tst_email_settings.moc"
