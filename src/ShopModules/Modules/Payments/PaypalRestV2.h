/*
 * Declares the "paypal_v2" module as a chain of small classes: one mode's credentials, the
 * settings templated on them, a page that edits one such record, a form holding two pages, and the
 * module that creates the settings and the form.
 */
#pragma once
#include "PaymentCredentialsWidgets.h"

// The payment module "paypal_v2" (see PaymentCredentials.h for what the family shares).
class PaypalRestV2CredentialsSettings : public PaymentCredentialsSettings
{
public:
    PaypalRestV2CredentialsSettings();
};

class PaypalRestV2Settings : public PaymentModeSettingsOf<PaypalRestV2CredentialsSettings>
{
public:
    PaypalRestV2Settings();
};

// Both modes use the same text, so the constructor takes no description, unlike
// PaypalCredentialsWidget.
class PaypalRestV2CredentialsWidget : public PaymentCredentialsWidget
{
    Q_OBJECT
public:
    explicit PaypalRestV2CredentialsWidget(QWidget* parent);
};

class PaypalRestV2SettingsWidget : public PaymentModeSettingsWidget
{
    Q_OBJECT
public:
    explicit PaypalRestV2SettingsWidget(QWidget* parent);
    QSize dialogFixedSize() const override { return QSize(600, 550); }
};

class PaypalRestV2 : public PaymentCredentialsModule
{
public:
    PaypalRestV2();
    QString idModule() const override;
    QString label(TypeLabel kind) const override;
    QString iconFilePath() const override;
    ModuleSettings* newInstanceOfModuleSettings() const override;
    ModuleSettingsWidget* newInstanceOfModuleSettingsWidget(QWidget* parent) const override;
};
