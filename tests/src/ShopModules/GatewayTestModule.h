#pragma once
// A card-gateway-like payment module for the framework's tests: a merchant label, a public key
// and a secret key (EncryptedPassword), written by its PHP file as the map "CREDENTIALS". It is
// registered for developer machines only, as SystemPay is, and the tests run on a machine that
// is not one: it is not offered, yet its rows must load and generate.
#include "ApplicationUtils.h"
#include "Document.h"
#include "EncryptedPassword.h"
#include "ModulePayment.h"
#include "ModuleSettings.h"
#include "ModuleShopManager.h"
#include "PhpCodeHelpers.h"

#include <QTextStream>

class GatewayTestSettings : public ModuleSettings
{
public:
    void sync() override
    {
        SContext::syncMember<QString>(context(), QStringLiteral("label"), label);
        SContext::syncMember<QString>(context(), QStringLiteral("public_key"), publicKey);
        SContext::syncMember(context(), QStringLiteral("secret_key"), secretKey);
    }
    bool settingsAreCorrectlyFilled() const override { return !publicKey.isEmpty() && !secretKey.isEmpty(); }

    QString label;
    QString publicKey;
    EncryptedPassword secretKey;
};

class GatewayTestModule : public ModulePayment
{
public:
    static QString id() { return QStringLiteral("testgateway"); }
    QString idModule() const override { return id(); }
    ModuleSettings* newInstanceOfModuleSettings() const override { return new GatewayTestSettings(); }
    QString computePhpFile(const Document* doc, const Serializable* settings) const override
    {
        const auto* values = dynamic_cast<const GatewayTestSettings*>(settings);
        if (!values)
            return QString();
        QString text;
        QTextStream stream;
        initStreamPhpClass(stream, text);
        stream << "class Class_" << unid(doc) << " {\n";
        PhpCodeHelpers::writePhpMap(&stream, QStringLiteral("CREDENTIALS"),
                                    {{QStringLiteral("label"), values->label},
                                     {QStringLiteral("public_key"), values->publicKey},
                                     {QStringLiteral("secret_key"), values->secretKey.value()}});
        stream << "}\n";
        stream.flush();
        return text;
    }
};

// Registers the module once per process, after the registry's own modules.
inline void registerGatewayTestModule()
{
    struct Registry : ModuleShopManager
    {
        static void add(ModuleShop* module) { registerModule(module, true); }
    };
    static const bool registered = [] {
        qputenv(ApplicationUtils::ENV_DEVELOPER_MACHINE, "0");
        ModuleShopManager();
        Registry::add(new GatewayTestModule());
        return true;
    }();
    Q_UNUSED(registered);
}
