/*
 * Supplies the PayPlug specifics to the shared credentials classes: a single secret key, the mode
 * words, the texts and a link to the provider's portal above the two pages. Unlike a format
 * problem, a test key in the production record does not block saving; it only makes the settings
 * count as using sandbox credentials.
 */
#include "PayPlug.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
const char* const PAYPLUG_URL = "https://portal.payplug.com";
}

PayPlugCredentialsSettings::PayPlugCredentialsSettings()
    : PaymentCredentialsSettings({{QStringLiteral("p_key"), QStringLiteral("PrivateKey"), true}})
{
}

// Tests the clear key, which reads as empty when it was sealed elsewhere.
bool PayPlugCredentialsSettings::holdsTestKeys() const
{
    return isProviderTestKey(value(QStringLiteral("p_key")));
}

PayPlugSettings::PayPlugSettings()
    : PaymentModeSettingsOf(true)
{
}

PayPlugCredentialsWidget::PayPlugCredentialsWidget(QWidget* parent)
    : PaymentCredentialsWidget(parent)
{
    // Must come before setFields(), which appends the fields and a closing stretch; added later,
    // the space would fall below them.
    pageLayout()->addSpacing(15);
    setFields(PayPlugCredentialsSettings(), {tr("Private key")});
}

PayPlugSettingsWidget::PayPlugSettingsWidget(QWidget* parent)
    : PaymentModeSettingsWidget(parent)
{
    auto* link = newLinkLabel(
        tr("Find your credentials on <a href='%1'>PayPlug website</a>").arg(QLatin1String(PAYPLUG_URL)), this);
    setPages(new PayPlugCredentialsWidget(this), new PayPlugCredentialsWidget(this), false, link);
}

PayPlug::PayPlug()
    : PaymentCredentialsModule(QStringLiteral("sandbox"), QStringLiteral("Live"))
{
}

QString PayPlug::idModule() const
{
    return QStringLiteral("payplug");
}

QString PayPlug::label(TypeLabel kind) const
{
    return paymentModuleLabel(kind, QStringLiteral("PayPlug"),
                              QCoreApplication::translate("PaymentModule", "Description PayPlug"),
                              QStringLiteral("PayPlug"));
}

QString PayPlug::iconFilePath() const
{
    return QStringLiteral(":/modules/payments/payplug.png");
}

ModuleSettings* PayPlug::newInstanceOfModuleSettings() const
{
    return new PayPlugSettings();
}

ModuleSettingsWidget* PayPlug::newInstanceOfModuleSettingsWidget(QWidget* parent) const
{
    return new PayPlugSettingsWidget(parent);
}
