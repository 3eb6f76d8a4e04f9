/*
 * Declares the classes that make up the "paypal" module: the credentials record, the settings
 * built over it, a form page for one record, the form with both pages, and the module that creates
 * settings and form. Behaviour shared with other providers comes from the base classes.
 */
#pragma once
#include "PaymentCredentialsWidgets.h"

// The payment module "paypal" (see PaymentCredentials.h for what the family shares).
class PayPalCredentialsSettings : public PaymentCredentialsSettings
{
public:
    PayPalCredentialsSettings();
};

class PaypalSettings : public PaymentModeSettingsOf<PayPalCredentialsSettings>
{
public:
    PaypalSettings();
};

// The description differs between the sandbox and the production page, hence the parameter.
class PaypalCredentialsWidget : public PaymentCredentialsWidget
{
    Q_OBJECT
public:
    PaypalCredentialsWidget(QWidget* parent, const QString& description);
};

class PaypalSettingsWidget : public PaymentModeSettingsWidget
{
    Q_OBJECT
public:
    explicit PaypalSettingsWidget(QWidget* parent);
    QSize dialogFixedSize() const override { return QSize(500, 550); }
};

class Paypal : public PaymentCredentialsModule
{
public:
    Paypal();
    QString idModule() const override;
    QString label(TypeLabel kind) const override;
    QString iconFilePath() const override;
    ModuleSettings* newInstanceOfModuleSettings() const override;
    ModuleSettingsWidget* newInstanceOfModuleSettingsWidget(QWidget* parent) const override;
};
