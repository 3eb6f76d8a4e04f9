/*
 * Binds the shared payment classes to PagSeguro: the credentials class fixes the fields, the
 * settings hold it twice, for sandbox and production, and the widgets edit both records. The
 * module class is the entry point that creates settings and widget.
 */
#pragma once
#include "PaymentCredentialsWidgets.h"

// The payment module "pagseguro" (see PaymentCredentials.h for what the family shares).
class PagSeguroCredentialsSettings : public PaymentCredentialsSettings
{
public:
    PagSeguroCredentialsSettings();
};

class PagSeguroSettings : public PaymentModeSettingsOf<PagSeguroCredentialsSettings>
{
public:
    // Starts in sandbox mode until a stored or chosen mode replaces it.
    PagSeguroSettings();
};

class PagSeguroCredentialsWidget : public PaymentCredentialsWidget
{
    Q_OBJECT
public:
    explicit PagSeguroCredentialsWidget(QWidget* parent);
};

class PagSeguroSettingsWidget : public PaymentModeSettingsWidget
{
    Q_OBJECT
public:
    explicit PagSeguroSettingsWidget(QWidget* parent);
};

class PagSeguro : public PaymentCredentialsModule
{
public:
    PagSeguro();
    QString idModule() const override;
    QString label(TypeLabel kind) const override;
    QString iconFilePath() const override;
    ModuleSettings* newInstanceOfModuleSettings() const override;
    ModuleSettingsWidget* newInstanceOfModuleSettingsWidget(QWidget* parent) const override;
};
