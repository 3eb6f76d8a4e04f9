/*
 * Sets up the "paypal_v2" module: a client id and a secret for each mode, entered on two identical
 * pages that link to the provider's developer site. The credentials record also serves as the
 * prototype for the line edits, so its fields and the page's labels must keep the same order.
 */
#include "PaypalRestV2.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
const char* const DEVELOPER_APPS_URL = "https://developer.paypal.com/dashboard/applications";
}

PaypalRestV2CredentialsSettings::PaypalRestV2CredentialsSettings()
    : PaymentCredentialsSettings({{QStringLiteral("client_id"), QStringLiteral("client_id"), false},
                                   {QStringLiteral("secret_key"), QStringLiteral("secret_key"), true}})
{
}

PaypalRestV2Settings::PaypalRestV2Settings()
    : PaymentModeSettingsOf(true)
{
}

PaypalRestV2CredentialsWidget::PaypalRestV2CredentialsWidget(QWidget* parent)
    : PaymentCredentialsWidget(parent)
{
    // arg() applies to the middle literal alone and fills both %1 with the address, so a percent
    // sign in the translated texts is left untouched. The line breaks rely on newLinkLabel showing
    // them in its rich text.
    const QString text = tr("Description paypal rest v2 (1)") + QStringLiteral("\n")
        + QStringLiteral("<a href='%1'>%1</a>\n").arg(QLatin1String(DEVELOPER_APPS_URL))
        + tr("Description paypal rest v2 (2)") + QStringLiteral("\n");
    pageLayout()->addWidget(newLinkLabel(text, this));
    pageLayout()->addSpacing(10);
    setFields(PaypalRestV2CredentialsSettings(), {tr("Paypal V2 Client ID"), tr("Paypal V2 Secret")});
}

PaypalRestV2SettingsWidget::PaypalRestV2SettingsWidget(QWidget* parent)
    : PaymentModeSettingsWidget(parent)
{
    setPages(new PaypalRestV2CredentialsWidget(this), new PaypalRestV2CredentialsWidget(this));
}

PaypalRestV2::PaypalRestV2()
    : PaymentCredentialsModule(QStringLiteral("sandbox"), QStringLiteral("Live"))
{
}

QString PaypalRestV2::idModule() const
{
    // Must differ from "paypal": createPaymentRow stores the module id in the row's F_KEYFILE
    // field, which ties the row to its module.
    return QStringLiteral("paypal_v2");
}

QString PaypalRestV2::label(TypeLabel kind) const
{
    return paymentModuleLabel(kind, QCoreApplication::translate("PaymentModule", "name PaypalRestV2"),
                              QCoreApplication::translate("PaymentModule", "Description PaypalRestV2"),
                              QStringLiteral("PaypalRestV2"));
}

QString PaypalRestV2::iconFilePath() const
{
    return QStringLiteral(":/modules/payments/paypal_v2.png");
}

ModuleSettings* PaypalRestV2::newInstanceOfModuleSettings() const
{
    return new PaypalRestV2Settings();
}

ModuleSettingsWidget* PaypalRestV2::newInstanceOfModuleSettingsWidget(QWidget* parent) const
{
    return new PaypalRestV2SettingsWidget(parent);
}
