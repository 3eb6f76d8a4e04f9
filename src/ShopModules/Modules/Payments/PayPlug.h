/*
 * Binds the shared payment classes to PayPlug: one credentials type serves both the sandbox and
 * the production record, and one page type edits either. The module class creates the settings and
 * the widget that fills them.
 */
#pragma once
#include "PaymentCredentialsWidgets.h"

// The payment module "payplug" (see PaymentCredentials.h for what the family shares).
class PayPlugCredentialsSettings : public PaymentCredentialsSettings
{
public:
    PayPlugCredentialsSettings();
    // Consulted for the production record when the sandbox is off, to tell whether payments would
    // still run on test credentials.
    bool holdsTestKeys() const override;
};

class PayPlugSettings : public PaymentModeSettingsOf<PayPlugCredentialsSettings>
{
public:
    PayPlugSettings();
};

class PayPlugCredentialsWidget : public PaymentCredentialsWidget
{
    Q_OBJECT
public:
    explicit PayPlugCredentialsWidget(QWidget* parent);
};

class PayPlugSettingsWidget : public PaymentModeSettingsWidget
{
    Q_OBJECT
public:
    explicit PayPlugSettingsWidget(QWidget* parent);
    QSize dialogFixedSize() const override { return QSize(500, 350); }
};

class PayPlug : public PaymentCredentialsModule
{
public:
    PayPlug();
    QString idModule() const override;
    QString label(TypeLabel kind) const override;
    QString iconFilePath() const override;
    ModuleSettings* newInstanceOfModuleSettings() const override;
    ModuleSettingsWidget* newInstanceOfModuleSettingsWidget(QWidget* parent) const override;
};
