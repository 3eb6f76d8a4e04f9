/*
 * Sets up the "systempay" module: a shop identifier and a secret certificate for each mode, edited
 * on two identical pages. The constructors pass the fields, labels, pages and mode names to the
 * base classes, and the factory methods return new objects of the module's own types.
 */
#include "SystemPay.h"

SystemPayCredentialsSettings::SystemPayCredentialsSettings()
    : PaymentCredentialsSettings({{QStringLiteral("shop_id"), QStringLiteral("shop_id"), false},
                                   {QStringLiteral("certificate"), QStringLiteral("certificate"), true}})
{
}

SystemPaySettings::SystemPaySettings()
    : PaymentModeSettingsOf(true)
{
}

SystemPayCredentialsWidget::SystemPayCredentialsWidget(QWidget* parent)
    : PaymentCredentialsWidget(parent)
{
    setFields(SystemPayCredentialsSettings(), {tr("SystemPay Shop identifier"), tr("SystemPay certificate")});
}

SystemPaySettingsWidget::SystemPaySettingsWidget(QWidget* parent)
    : PaymentModeSettingsWidget(parent)
{
    setPages(new SystemPayCredentialsWidget(this), new SystemPayCredentialsWidget(this));
}

// The sandbox name comes first, then the production one; they differ from the "sandbox" and "Live"
// that the PayPal and Stripe modules pass.
SystemPay::SystemPay()
    : PaymentCredentialsModule(QStringLiteral("TEST"), QStringLiteral("PRODUCTION"))
{
}

QString SystemPay::idModule() const
{
    return QStringLiteral("systempay");
}

QString SystemPay::label(TypeLabel kind) const
{
    // The name is a fixed text and is not translated; the description is.
    return paymentModuleLabel(kind, QStringLiteral("SystemPay"),
                              QCoreApplication::translate("PaymentModule", "Description SystemPay"),
                              QStringLiteral("SystemPay"));
}

QString SystemPay::iconFilePath() const
{
    return QStringLiteral(":/modules/payments/systempay.jpg");
}

ModuleSettings* SystemPay::newInstanceOfModuleSettings() const
{
    return new SystemPaySettings();
}

ModuleSettingsWidget* SystemPay::newInstanceOfModuleSettingsWidget(QWidget* parent) const
{
    return new SystemPaySettingsWidget(parent);
}
