/*
 * Supplies the PagSeguro specifics to the shared credentials classes: two fields, their labels,
 * the mode words, the texts and the icon. The module creates the settings and their widget; the
 * widget holds one page per mode, and both pages are built from the same field list.
 */
#include "PagSeguro.h"

// The stored key and the server's key differ for the first field: what is saved as "username"
// reaches the PHP map as "email".
PagSeguroCredentialsSettings::PagSeguroCredentialsSettings()
    : PaymentCredentialsSettings({{QStringLiteral("username"), QStringLiteral("email"), false},
                                   {QStringLiteral("token"), QStringLiteral("token"), true}})
{
}

PagSeguroSettings::PagSeguroSettings()
    : PaymentModeSettingsOf(true)
{
}

PagSeguroCredentialsWidget::PagSeguroCredentialsWidget(QWidget* parent)
    : PaymentCredentialsWidget(parent)
{
    // Labels are matched to fields by position, so they must follow the order of the field list.
    setFields(PagSeguroCredentialsSettings(), {tr("PagSeguro email"), tr("PagSeguro Password")});
}

PagSeguroSettingsWidget::PagSeguroSettingsWidget(QWidget* parent)
    : PaymentModeSettingsWidget(parent)
{
    // The sandbox page comes first, then the production page.
    setPages(new PagSeguroCredentialsWidget(this), new PagSeguroCredentialsWidget(this));
}

PagSeguro::PagSeguro()
    : PaymentCredentialsModule(QStringLiteral("sandbox"), QStringLiteral("production"))
{
}

QString PagSeguro::idModule() const
{
    return QStringLiteral("pagseguro");
}

QString PagSeguro::label(TypeLabel kind) const
{
    return paymentModuleLabel(kind, QStringLiteral("PagSeguro"),
                              QStringLiteral("Venda com o PagSeguro presencialmente com as maquininhas de cartão ou pela internet com "
                                             "várias soluções fáceis de usar. Comece a aceitar cartão agora mesmo!"),
                              QStringLiteral("PagSeguro"));
}

QString PagSeguro::iconFilePath() const
{
    return QStringLiteral(":/modules/payments/pagseguro.jpg");
}

ModuleSettings* PagSeguro::newInstanceOfModuleSettings() const
{
    return new PagSeguroSettings();
}

ModuleSettingsWidget* PagSeguro::newInstanceOfModuleSettingsWidget(QWidget* parent) const
{
    return new PagSeguroSettingsWidget(parent);
}
