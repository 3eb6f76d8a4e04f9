/*
 * Supplies the Payline specifics to the shared credentials classes: three fields, their labels,
 * the mode words, the texts and the icon. The settings widget shows one page of these fields per
 * mode, and the module hands the record of the chosen mode to the server.
 */
#include "Payline.h"

// Only the access key is secret, so it alone is sealed in storage and masked in the dialog. The
// list order also decides which empty field is reported first.
PaylineCredentialsSettings::PaylineCredentialsSettings()
    : PaymentCredentialsSettings({{QStringLiteral("merchant_id"), QStringLiteral("merchant_id"), false},
                                   {QStringLiteral("access_key"), QStringLiteral("access_key"), true},
                                   {QStringLiteral("CONTRACT_NUMBER"), QStringLiteral("CONTRACT_NUMBER"), false}})
{
}

PaylineSettings::PaylineSettings()
    : PaymentModeSettingsOf(true)
{
}

PaylineCredentialsWidget::PaylineCredentialsWidget(QWidget* parent)
    : PaymentCredentialsWidget(parent)
{
    // Labels go by position and must keep the order of the field list.
    setFields(PaylineCredentialsSettings(),
              {tr("Payline Merchant ID"), tr("Payline access_key"), tr("Payline CONTRACT_NUMBER")});
}

PaylineSettingsWidget::PaylineSettingsWidget(QWidget* parent)
    : PaymentModeSettingsWidget(parent)
{
    setPages(new PaylineCredentialsWidget(this), new PaylineCredentialsWidget(this));
}

Payline::Payline()
    : PaymentCredentialsModule(QStringLiteral("HOMO"), QStringLiteral("PROD"))
{
}

QString Payline::idModule() const
{
    return QStringLiteral("payline");
}

QString Payline::label(TypeLabel kind) const
{
    return paymentModuleLabel(kind, QStringLiteral("Payline"),
                              QCoreApplication::translate("PaymentModule", "Description Payline"),
                              QStringLiteral("Payline"));
}

QString Payline::iconFilePath() const
{
    return QStringLiteral(":/modules/payments/payline.png");
}

ModuleSettings* Payline::newInstanceOfModuleSettings() const
{
    return new PaylineSettings();
}

ModuleSettingsWidget* Payline::newInstanceOfModuleSettingsWidget(QWidget* parent) const
{
    return new PaylineSettingsWidget(parent);
}
