/*
 * Declares a payment module whose settings add no fields. The module creates its settings object
 * and its form on request, and the form neither reads nor writes that object.
 */
#pragma once
// Payment on delivery: nothing to configure.

#include "ModulePayment.h"
#include "ModuleSettings.h"
#include "ModuleSettingsWidget.h"

class PaymentWhenDeliverySettings : public ModuleSettings
{
public:
    // This class adds no fields, so there is nothing to do.
    void sync() override {}
};

class PaymentWhenDeliverySettingsWidget : public ModuleSettingsWidget
{
    Q_OBJECT
public:
    explicit PaymentWhenDeliverySettingsWidget(QWidget* parent);

    void retrieveValues(ModuleSettings*) override {}
    // True reports success: the form has no input that could be refused.
    bool saveValues(ModuleSettings*) override { return true; }
    QSize dialogFixedSize() const override { return QSize(500, 350); }
};

class PaymentWhenDelivery : public ModulePayment
{
public:
    QString idModule() const override { return QStringLiteral("paymentwhendelivery"); }
    QString label(TypeLabel kind) const override;
    QString iconFilePath() const override;
    QString computePhpFile(const Document* doc, const Serializable* settings) const override;
    ModuleSettings* newInstanceOfModuleSettings() const override { return new PaymentWhenDeliverySettings(); }
    ModuleSettingsWidget* newInstanceOfModuleSettingsWidget(QWidget* parent) const override;
};
