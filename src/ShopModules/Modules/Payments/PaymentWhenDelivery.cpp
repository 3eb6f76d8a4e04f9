/*
 * Offers payment on delivery as a module without options: an empty form, a label, an icon and a
 * generated PHP class with no members.
 */
#include "PaymentWhenDelivery.h"

#include "PaymentModuleHelpers.h"

#include <QCoreApplication>
#include <QVBoxLayout>

PaymentWhenDeliverySettingsWidget::PaymentWhenDeliverySettingsWidget(QWidget* parent)
    : ModuleSettingsWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
}

QString PaymentWhenDelivery::label(TypeLabel kind) const
{
    // Kinds other than the description get the name; there is no separate third text as in
    // paymentModuleLabel.
    if (kind == LABEL_DESCRIPTION)
        return QCoreApplication::translate("PaymentModule", "Description PaymentWhenDelivery");
    return QCoreApplication::translate("PaymentModule", "Name PaymentWhenDelivery");
}

QString PaymentWhenDelivery::iconFilePath() const
{
    return QStringLiteral(":/modules/payments/paymentwhendelivery.png");
}

QString PaymentWhenDelivery::computePhpFile(const Document* doc, const Serializable* settings) const
{
    // No setting affects the output, so the body writes nothing between the class braces.
    Q_UNUSED(settings);
    return paymentPhpFile(*this, doc, [](QTextStream*) {});
}

ModuleSettingsWidget* PaymentWhenDelivery::newInstanceOfModuleSettingsWidget(QWidget* parent) const
{
    return new PaymentWhenDeliverySettingsWidget(parent);
}
