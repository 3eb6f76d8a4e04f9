#pragma once
#include "StripeV3.h"

// The payment module "stripe": Stripe's former interface, kept beside StripeV3 for the shops
// that use it, with the same keys and forms.
class StripeCredentialsSettings : public StripeV3CredentialsSettings
{
};

class StripeSettings : public PaymentModeSettingsOf<StripeCredentialsSettings>
{
public:
    StripeSettings();
};

class StripeCredentialsWidget : public StripeV3CredentialsWidget
{
    Q_OBJECT
public:
    using StripeV3CredentialsWidget::StripeV3CredentialsWidget;
};

class StripeSettingsWidget : public PaymentModeSettingsWidget
{
    Q_OBJECT
public:
    explicit StripeSettingsWidget(QWidget* parent);
    QSize dialogFixedSize() const override { return QSize(500, 350); }
};

class Stripe : public PaymentCredentialsModule
{
public:
    Stripe();
    QString idModule() const override;
    QString label(TypeLabel kind) const override;
    QString iconFilePath() const override;
    ModuleSettings* newInstanceOfModuleSettings() const override;
    ModuleSettingsWidget* newInstanceOfModuleSettingsWidget(QWidget* parent) const override;
};
