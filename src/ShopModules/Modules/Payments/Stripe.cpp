/*
 * Sets up the "stripe" module on top of the StripeV3 record and page, from which it inherits the
 * fields, labels and key checks. The id, texts, icon, settings and form types are its own.
 */
#include "Stripe.h"

StripeSettings::StripeSettings()
    : PaymentModeSettingsOf(true)
{
}

StripeSettingsWidget::StripeSettingsWidget(QWidget* parent)
    : PaymentModeSettingsWidget(parent)
{
    setPages(new StripeCredentialsWidget(this), new StripeCredentialsWidget(this));
}

Stripe::Stripe()
    : PaymentCredentialsModule(QStringLiteral("sandbox"), QStringLiteral("Live"))
{
}

QString Stripe::idModule() const
{
    return QStringLiteral("stripe");
}

QString Stripe::label(TypeLabel kind) const
{
    // The source text is the lookup key for the translation, its double space included, so an edit
    // here loses the translated text.
    return paymentModuleLabel(kind, QCoreApplication::translate("PaymentModule", "Name stripe (deprecated  2021)"),
                              QCoreApplication::translate("PaymentModule", "Description stripe (deprecated  2021)"),
                              QStringLiteral("Stripe"));
}

QString Stripe::iconFilePath() const
{
    return QStringLiteral(":/modules/payments/stripe.png");
}

ModuleSettings* Stripe::newInstanceOfModuleSettings() const
{
    return new StripeSettings();
}

ModuleSettingsWidget* Stripe::newInstanceOfModuleSettingsWidget(QWidget* parent) const
{
    return new StripeSettingsWidget(parent);
}
