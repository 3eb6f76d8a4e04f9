/*
 * Turns text keys into setter calls on whichever of four settings types the object turns out to
 * be, and reads an object back into a flat map for comparison. Both directions use the same
 * "production." and "sandbox." prefixes for settings with two credential sets. For the other types
 * the way back is a single "stored" entry, which applyPaymentValues refuses as a key.
 */
#pragma once
// Filling the settings of any payment module from a map of values, for table tests:
// "sandbox_enabled", "production.<key>" and "sandbox.<key>" for the modules with sandbox and
// production credentials, the stored keys for the others.
#include "AtosGeneric.h"
#include "Cheque.h"
#include "PaymentCredentials.h"
#include "Virement.h"

#include <QVariantMap>

// Returns false at the first key that the type does not know or that setValue refuses. QVariantMap
// iterates in ascending key order, so entries sorted before the refused one stay applied.
inline bool applyPaymentValues(ModuleSettings* settings, const QVariantMap& values)
{
    // An empty map gives true whatever the type, since the casts happen inside the loop.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString key = it.key();
        const QVariant value = it.value();
        bool ok = true;
        if (auto* modes = dynamic_cast<PaymentModeSettings*>(settings)) {
            // The prefixes are cut by length, 11 characters for "production." and 8 for
            // "sandbox.", so "production.abc" sets "abc". "sandbox_enabled" has an underscore
            // where the prefix has a dot, so the two cannot be confused.
            if (key == QLatin1String("sandbox_enabled"))
                modes->setSandboxEnabled(value.toBool());
            else if (key.startsWith(QLatin1String("production.")))
                ok = modes->production().setValue(key.mid(11), value.toString());
            else if (key.startsWith(QLatin1String("sandbox.")))
                ok = modes->sandbox().setValue(key.mid(8), value.toString());
            else
                return false;
            if (!ok)
                return false;
        } else if (auto* wire = dynamic_cast<VirementSettings*>(settings)) {
            // Conversions are not checked: toInt() gives 0 for text that is not a number, and the
            // function still returns true.
            if (key == QLatin1String("account_owner"))
                wire->setAccountOwner(value.toString());
            else if (key == QLatin1String("type_bank_identifier"))
                wire->setTypeBankIdentifier(value.toInt());
            else if (key == QLatin1String("iban_code"))
                wire->setIbanCode(value.toString());
            else if (key == QLatin1String("swift_code"))
                wire->setSwiftCode(value.toString());
            else if (key == QLatin1String("bank_global_identifier"))
                wire->setBankGlobalIdentifier(value.toString());
            else if (key == QLatin1String("bank_address"))
                wire->setBankAddress(value.toString());
            else if (key == QLatin1String("to_fill_in"))
                wire->setToFillIn(value.toBool());
            else
                return false;
        } else if (auto* cheque = dynamic_cast<ChequeSettings*>(settings)) {
            if (key == QLatin1String("postal_address"))
                cheque->setPostalAddress(value.toString());
            else if (key == QLatin1String("beneficiaire"))
                cheque->setBeneficiaire(value.toString());
            else
                return false;
        } else if (auto* atos = dynamic_cast<AtosGenericSettings*>(settings)) {
            // Taken by reference so that the setters act on the object credentials() refers to,
            // not on a local copy.
            AtosGenericCredentialsSettings& credentials = atos->credentials();
            if (key == QLatin1String("bank_identifier"))
                credentials.setBankIdentifier(value.toInt());
            else if (key == QLatin1String("merchant_id"))
                credentials.setMerchantId(value.toString());
            else if (key == QLatin1String("server_folder_config"))
                credentials.setServerFolderConfig(value.toString());
            else if (key == QLatin1String("merchant_template"))
                credentials.setMerchantTemplate(value.toString());
            else
                return false;
        } else {
            // None of the four types matched, or the pointer is null.
            return false;
        }
    }
    return true;
}

// The settings with their secrets in clear, for comparing two records: sealed forms differ
// from one sealing to the next.
inline QVariantMap clearPaymentValues(const ModuleSettings* settings)
{
    const auto* modes = dynamic_cast<const PaymentModeSettings*>(settings);
    // Without the two credential sets there are no fields to list, so the whole toString() text is
    // compared.
    if (!modes)
        return QVariantMap{{"stored", settings->toString()}};
    QVariantMap values{{"sandbox_enabled", modes->sandboxEnabled()}};
    // The prefix keeps a field present in both sets from overwriting itself: "abc" becomes
    // "production.abc" and "sandbox.abc".
    for (const auto& record : {std::make_pair("production.", &modes->production()),
                               std::make_pair("sandbox.", &modes->sandbox())}) {
        // Held in a local so that both iterators belong to the same map.
        const QMap<QString, QString> fields = record.second->values();
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            values.insert(QLatin1String(record.first) + it.key(), it.value());
    }
    return values;
}
