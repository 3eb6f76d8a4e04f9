/*
 * Declares the "systempay" module: a credentials record, the settings that take it as template
 * argument, a page of fields for one record, a form of two pages, and the module itself, whose
 * factory methods create the settings and the form.
 */
#pragma once
#include "PaymentCredentialsWidgets.h"

// The payment module "systempay" (see PaymentCredentials.h for what the family shares).
class SystemPayCredentialsSettings : public PaymentCredentialsSettings
{
public:
    SystemPayCredentialsSettings();
};

class SystemPaySettings : public PaymentModeSettingsOf<SystemPayCredentialsSettings>
{
public:
    SystemPaySettings();
};

// The constructor calls setFields, so a page has its line edits as soon as it exists.
class SystemPayCredentialsWidget : public PaymentCredentialsWidget
{
    Q_OBJECT
public:
    explicit SystemPayCredentialsWidget(QWidget* parent);
};

class SystemPaySettingsWidget : public PaymentModeSettingsWidget
{
    Q_OBJECT
public:
    explicit SystemPaySettingsWidget(QWidget* parent);
    QSize dialogFixedSize() const override { return QSize(500, 350); }
};

class SystemPay : public PaymentCredentialsModule
{
public:
    SystemPay();
    QString idModule() const override;
    QString label(TypeLabel kind) const override;
    QString iconFilePath() const override;
    ModuleSettings* newInstanceOfModuleSettings() const override;
    ModuleSettingsWidget* newInstanceOfModuleSettingsWidget(QWidget* parent) const override;
};
