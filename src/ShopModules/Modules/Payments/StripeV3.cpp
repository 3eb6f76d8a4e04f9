#include "StripeV3.h"

StripeV3CredentialsSettings::StripeV3CredentialsSettings()
    : PaymentCredentialsSettings({{QStringLiteral("publishable_key"), QStringLiteral("publishable_key"), false},
                                   {QStringLiteral("secret_key"), QStringLiteral("secret_key"), true}})
{
}

bool StripeV3CredentialsSettings::holdsTestKeys() const
{
    return isProviderTestKey(value(QStringLiteral("secret_key")));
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
