#pragma once
#include "PaymentCredentialsWidgets.h"

#include <QCoreApplication>

// The payment module "stripev3" (see PaymentCredentials.h for what the family shares).
class StripeV3CredentialsSettings : public PaymentCredentialsSettings
{
    Q_DECLARE_TR_FUNCTIONS(StripeV3CredentialsSettings)

public:
    StripeV3CredentialsSettings();
    bool holdsTestKeys() const override;
    // Stripe's keys say what they are: "pk_live_" and "pk_test_" publishable keys, "sk_live_"
    // and "sk_test_" secret keys ("rk_..." restricted ones, secret too). Production takes the
    // live keys, the sandbox the test ones; a publishable key is refused in the secret field
    // and a secret one in the publishable field.
    QString formatProblem(const QMap<QString, QString>& values, bool production, QString* key = nullptr) const override;
};

class StripeV3Settings : public PaymentModeSettingsOf<StripeV3CredentialsSettings>
{
public:
    StripeV3Settings();
};

class StripeV3CredentialsWidget : public PaymentCredentialsWidget
{
    Q_OBJECT
public:
    explicit StripeV3CredentialsWidget(QWidget* parent);
};

class StripeV3SettingsWidget : public PaymentModeSettingsWidget
{
    Q_OBJECT
public:
    explicit StripeV3SettingsWidget(QWidget* parent);
    QSize dialogFixedSize() const override { return QSize(500, 350); }
};

class StripeV3 : public PaymentCredentialsModule
{
public:
    StripeV3();
    QString idModule() const override;
    QString label(TypeLabel kind) const override;
    QString iconFilePath() const override;
    ModuleSettings* newInstanceOfModuleSettings() const override;
    ModuleSettingsWidget* newInstanceOfModuleSettingsWidget(QWidget* parent) const override;
};
