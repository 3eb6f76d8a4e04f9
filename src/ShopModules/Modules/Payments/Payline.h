/*
 * Binds the shared payment classes to Payline: the credentials class names the fields, the
 * settings keep one such record per mode, and the widgets edit both. The module class creates
 * settings and widget, and its constructor sets the words that tell the server the mode.
 */
#pragma once
#include "PaymentCredentialsWidgets.h"

// The payment module "payline" (see PaymentCredentials.h for what the family shares).
class PaylineCredentialsSettings : public PaymentCredentialsSettings
{
public:
    PaylineCredentialsSettings();
};

class PaylineSettings : public PaymentModeSettingsOf<PaylineCredentialsSettings>
{
public:
    PaylineSettings();
};

class PaylineCredentialsWidget : public PaymentCredentialsWidget
{
    Q_OBJECT
public:
    explicit PaylineCredentialsWidget(QWidget* parent);
};

class PaylineSettingsWidget : public PaymentModeSettingsWidget
{
    Q_OBJECT
public:
    explicit PaylineSettingsWidget(QWidget* parent);
    QSize dialogFixedSize() const override { return QSize(500, 350); }
};

class Payline : public PaymentCredentialsModule
{
public:
    Payline();
    QString idModule() const override;
    QString label(TypeLabel kind) const override;
    QString iconFilePath() const override;
    ModuleSettings* newInstanceOfModuleSettings() const override;
    ModuleSettingsWidget* newInstanceOfModuleSettingsWidget(QWidget* parent) const override;
};
