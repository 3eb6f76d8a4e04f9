#pragma once
// What the payment modules with an outside provider share: a credentials record described by
// its fields, settings holding a sandbox and a production record with the flag that chooses
// one, and a module that hands the chosen record to the server as the PHP map "CREDENTIALS".
//
// Secret fields (secret keys, passwords, tokens, certificates) are kept as EncryptedPassword:
// the project database holds them sealed under this user's key (see EncryptedPassword.h), so
// neither the database nor a backup of the project carries them readable. The generated PHP
// file, which the server needs, is the only place where they are written in clear. Every field
// is stored and written simplified: keys are pasted with stray blanks around them.

#include "EncryptedPassword.h"
#include "PaymentModuleHelpers.h"
#include "ModulePayment.h"
#include "ModuleSettings.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <vector>

class QTextStream;

// One field of a provider's credentials.
struct CredentialField
{
    QString key;    // stored key
    QString phpKey; // key in the server's map
    bool secret;
};

class PaymentCredentialsSettings : public Serializable
{
public:
    explicit PaymentCredentialsSettings(const QList<CredentialField>& fields);

    void sync() override;

    QList<CredentialField> fields() const;
    bool isSecret(const QString& key) const;
    // The clear text of a field; empty for an unknown key, or a secret sealed elsewhere.
    QString value(const QString& key) const;
    // False when a secret cannot be sealed (errorSecret() then tells why); the field is then
    // unchanged.
    bool setValue(const QString& key, const QString& text);
    QString errorSecret() const { return mErrorSecret; }

    // Every field non-empty (blanks alone count as empty).
    bool settingsAreCorrectlyFilled() const;
    // Every secret field empty or readable here.
    bool secretsOpenHere() const;
    // The first field of `values` (by key, in field order) that the completeness rule refuses;
    // empty when there is none.
    QString firstMissingField(const QMap<QString, QString>& values) const;
    QMap<QString, QString> values() const;
    // Whether the record holds keys that the provider issues for its test environment (keys
    // that say so by their form); false when their form does not tell.
    virtual bool holdsTestKeys() const { return false; }
    // Why `values` (by key) can't serve in production or in the sandbox though complete: the
    // first key whose own form says it belongs in another field or in the other mode, the
    // message naming its field; *key (may be null) is then that field's key. Empty when the
    // provider's formats tell nothing wrong (a key of a form the provider does not tell apart
    // passes).
    virtual QString formatProblem(const QMap<QString, QString>& values, bool production, QString* key = nullptr) const;

private:
    struct Entry
    {
        CredentialField field;
        QString text;
        EncryptedPassword secret;
    };
    const Entry* entry(const QString& key) const;

    std::vector<Entry> mEntries;
    QString mErrorSecret;
};

// Settings of a module with sandbox and production credentials: "sandbox_enabled",
// "credentials" (production) and "sandbox_credentials".
class PaymentModeSettings : public ModuleSettings
{
public:
    explicit PaymentModeSettings(bool sandboxByDefault);

    void sync() override;
    // The record of the mode in use is complete, and its keys are of the forms its mode takes.
    bool settingsAreCorrectlyFilled() const override;
    // The record of the mode in use: a key of a form its field or its mode does not take.
    QString problem() const override;
    // The secrets of both records.
    bool secretsOpenHere() const override;

    bool sandboxEnabled() const { return mSandboxEnabled; }
    void setSandboxEnabled(bool enabled) { mSandboxEnabled = enabled; }
    virtual PaymentCredentialsSettings& production() = 0;
    virtual PaymentCredentialsSettings& sandbox() = 0;
    const PaymentCredentialsSettings& production() const;
    const PaymentCredentialsSettings& sandbox() const;
    const PaymentCredentialsSettings& active() const { return mSandboxEnabled ? sandbox() : production(); }

    // Whether the server would take payments with test credentials: the sandbox is the active
    // mode, or the production record holds keys of the provider's test environment. The
    // payments frame warns a merchant whose shop is live with such settings.
    bool usesSandboxCredentials() const;
    // The same for any module settings; false for settings without sandbox credentials.
    static bool usesSandboxCredentials(const ModuleSettings* settings);

private:
    bool mSandboxEnabled;
};

template <class Credentials>
class PaymentModeSettingsOf : public PaymentModeSettings
{
public:
    using PaymentModeSettings::PaymentModeSettings;
    using PaymentModeSettings::production;
    using PaymentModeSettings::sandbox;
    PaymentCredentialsSettings& production() override { return mCredentials; }
    PaymentCredentialsSettings& sandbox() override { return mSandboxCredentials; }

private:
    Credentials mCredentials;
    Credentials mSandboxCredentials;
};

// A payment module whose settings are a PaymentModeSettings.
class PaymentCredentialsModule : public ModulePayment
{
public:
    PaymentCredentialsModule(const QString& sandboxWord, const QString& productionWord);

    // "class Class_<unid> {", the map "CREDENTIALS" of the active record with its mode word, "}".
    QString computePhpFile(const Document* doc, const Serializable* settings) const override;
    // The map "mode" => mode word, then each field's server key => its clear value.
    void writePhpCredential(QTextStream* stream, const QString& mapName, const QString& mode,
                            const PaymentCredentialsSettings* credentials) const;
    QString modeWord(bool sandbox) const { return sandbox ? mSandboxWord : mProductionWord; }

private:
    QString mSandboxWord;
    QString mProductionWord;
};
