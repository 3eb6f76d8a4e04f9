#pragma once
#include "PaymentCredentialsWidgets.h"

// The payment module "stripev3" (see PaymentCredentials.h for what the family shares).
class StripeV3CredentialsSettings : public PaymentCredentialsSettings
{
public:
    StripeV3CredentialsSettings();
    bool holdsTestKeys() const override;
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
