/*
 * Sets up the "stripev3" module: two keys per mode, two identical form pages and a check on the
 * prefixes of the typed keys. The check compares each recognised prefix with the field it was
 * typed in and the chosen mode, and returns a translated message. The other parts pass fixed
 * values to the shared base classes.
 */
#include "StripeV3.h"

#include <QCoreApplication>
#include <QRegularExpression>

StripeV3CredentialsSettings::StripeV3CredentialsSettings()
    : PaymentCredentialsSettings({{QStringLiteral("publishable_key"), QStringLiteral("publishable_key"), false},
                                   {QStringLiteral("secret_key"), QStringLiteral("secret_key"), true}})
{
}

bool StripeV3CredentialsSettings::holdsTestKeys() const
{
    // The secret key alone decides; the publishable key is not looked at. A restricted "rk_test_"
    // key counts too, since isProviderTestKey accepts any two lowercase letters before "_test_".
    return isProviderTestKey(value(QStringLiteral("secret_key")));
}

// Checks the fields in order and returns the message for the first one that fails, or an empty
// string. Example: in production, "sk_test_a" as publishable_key makes secretKey true on a field
// that is not secret, so the message names "pk_live_" and *key becomes "publishable_key". When
// nothing is wrong, *key is left as it was.
QString StripeV3CredentialsSettings::formatProblem(const QMap<QString, QString>& values, bool production,
                                                   QString* key) const
{
    static const QRegularExpression form(QStringLiteral("^(pk|sk|rk)_(live|test)_"));
    const struct
    {
        const char* key;
        const char* label; // the field's label on the credentials page
        bool secret;
    } fields[] = {{"publishable_key", QT_TRANSLATE_NOOP("StripeV3CredentialsWidget", "Publishable Key"), false},
                  {"secret_key", QT_TRANSLATE_NOOP("StripeV3CredentialsWidget", "Secret Key"), true}};
    for (const auto& field : fields) {
        const QRegularExpressionMatch match = form.match(values.value(QLatin1String(field.key)).trimmed());
        // An empty value or one with another prefix is passed over here, not reported.
        if (!match.hasMatch())
            continue;
        // Same context and source text as tr() on the form page, so the message names the field by
        // the label the user sees.
        const QString label = QCoreApplication::translate("StripeV3CredentialsWidget", field.label);
        const bool secretKey = match.captured(1) != QLatin1String("pk");
        const bool liveKey = match.captured(2) == QLatin1String("live");
        const QString expected = QStringLiteral("%1_%2_").arg(field.secret ? QStringLiteral("sk") : QStringLiteral("pk"),
                                                              production ? QStringLiteral("live") : QStringLiteral("test"));
        QString problem;
        // The wrong kind is tested before the wrong mode, so a key that is wrong in both ways gets
        // the message about its kind; the expected prefix covers both.
        if (secretKey && !field.secret)
            problem = tr("\"%1\" holds a secret key: enter the publishable key, which starts with \"%2\".");
        else if (!secretKey && field.secret)
            problem = tr("\"%1\" holds a publishable key: enter the secret key, which starts with \"%2\".");
        else if (production && !liveKey)
            problem = tr("\"%1\" holds a test key: production mode takes the live key, which starts with \"%2\".");
        else if (!production && liveKey)
            problem = tr("\"%1\" holds a live key: the sandbox takes the test key, which starts with \"%2\".");
        if (problem.isEmpty())
            continue;
        if (key)
            *key = QLatin1String(field.key);
        return problem.arg(label, expected);
    }
    return QString();
}

StripeV3Settings::StripeV3Settings()
    : PaymentModeSettingsOf(true)
{
}

StripeV3CredentialsWidget::StripeV3CredentialsWidget(QWidget* parent)
    : PaymentCredentialsWidget(parent)
{
    setFields(StripeV3CredentialsSettings(), {tr("Publishable Key"), tr("Secret Key")});
}

StripeV3SettingsWidget::StripeV3SettingsWidget(QWidget* parent)
    : PaymentModeSettingsWidget(parent)
{
    setPages(new StripeV3CredentialsWidget(this), new StripeV3CredentialsWidget(this));
}

StripeV3::StripeV3()
    : PaymentCredentialsModule(QStringLiteral("sandbox"), QStringLiteral("Live"))
{
}

QString StripeV3::idModule() const
{
    return QStringLiteral("stripev3");
}

QString StripeV3::label(TypeLabel kind) const
{
    return paymentModuleLabel(kind, QCoreApplication::translate("PaymentModule", "Name stripe v3"),
                              QCoreApplication::translate("PaymentModule", "Description stripe v3"),
                              QStringLiteral("StripeV3"));
}

QString StripeV3::iconFilePath() const
{
    return QStringLiteral(":/modules/payments/stripev3.png");
}

ModuleSettings* StripeV3::newInstanceOfModuleSettings() const
{
    return new StripeV3Settings();
}

ModuleSettingsWidget* StripeV3::newInstanceOfModuleSettingsWidget(QWidget* parent) const
{
    return new StripeV3SettingsWidget(parent);
}
