/*
 * Sets up the "paypal" module by handing its specifics to shared base classes: three credential
 * fields, their labels, two form pages and two mode names. The same record type describes the
 * credentials of a mode and, as a prototype, the line edits of each page.
 */
#include "Paypal.h"

#include <QLabel>
#include <QVBoxLayout>

// Each entry gives a key, a second name that here differs from the key ("username" and
// "acct1.UserName"), and whether the field is secret. The order matters: PaypalCredentialsWidget
// lists its labels in the same order.
PayPalCredentialsSettings::PayPalCredentialsSettings()
    : PaymentCredentialsSettings({{QStringLiteral("username"), QStringLiteral("acct1.UserName"), false},
                                   {QStringLiteral("password"), QStringLiteral("acct1.Password"), true},
                                   {QStringLiteral("signature"), QStringLiteral("acct1.Signature"), true}})
{
}

PaypalSettings::PaypalSettings()
    : PaymentModeSettingsOf(false)
{
}

PaypalCredentialsWidget::PaypalCredentialsWidget(QWidget* parent, const QString& description)
    : PaymentCredentialsWidget(parent)
{
    pageLayout()->addWidget(newLinkLabel(description, this, false));
    pageLayout()->addSpacing(10);
    setFields(PayPalCredentialsSettings(), {tr("Paypal UserName"), tr("Paypal Password"), tr("Paypal Signature")});
}

PaypalSettingsWidget::PaypalSettingsWidget(QWidget* parent)
    : PaymentModeSettingsWidget(parent)
{
    // The sandbox page stays the first argument even though the final true sets productionFirst.
    setPages(new PaypalCredentialsWidget(this, tr("Api paypal sandbox description")),
             new PaypalCredentialsWidget(this, tr("Api paypal production description")), true);
}

Paypal::Paypal()
    : PaymentCredentialsModule(QStringLiteral("sandbox"), QStringLiteral("Live"))
{
}

QString Paypal::idModule() const
{
    return QStringLiteral("paypal");
}

QString Paypal::label(TypeLabel kind) const
{
    return paymentModuleLabel(kind, QCoreApplication::translate("PaymentModule", "Name paypal (deprecated  php7.3)"),
                              QCoreApplication::translate("PaymentModule", "Description paypal (deprecated  php7.3)"),
                              QStringLiteral("Paypal"));
}

QString Paypal::iconFilePath() const
{
    return QStringLiteral(":/modules/payments/paypal.png");
}

ModuleSettings* Paypal::newInstanceOfModuleSettings() const
{
    return new PaypalSettings();
}

ModuleSettingsWidget* Paypal::newInstanceOfModuleSettingsWidget(QWidget* parent) const
{
    return new PaypalSettingsWidget(parent);
}
