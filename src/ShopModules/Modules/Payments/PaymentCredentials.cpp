/*
 * Keeps provider credentials as a list of entries, sealed when secret, and writes the record in
 * use into the module's PHP file. The field list given at construction drives storage,
 * completeness checks and output alike. The mode settings pair two such records with a flag, and
 * their checks look at the active record, while sync() and secretsOpenHere() cover both.
 */
#include "PaymentCredentials.h"

#include "PhpCodeHelpers.h"

#include <QTextStream>

PaymentCredentialsSettings::PaymentCredentialsSettings(const QList<CredentialField>& fields)
    : Serializable(false)
{
    for (const CredentialField& field : fields)
        mEntries.push_back(Entry{field, QString(), EncryptedPassword()});
}

void PaymentCredentialsSettings::sync()
{
    for (Entry& entry : mEntries) {
        // Each entry uses only one of its two holders: the sealed one for a secret field, the
        // plain text otherwise.
        if (entry.field.secret)
            SContext::syncMember(context(), entry.field.key, entry.secret);
        else
            SContext::syncMember<QString>(context(), entry.field.key, entry.text);
    }
}

QList<CredentialField> PaymentCredentialsSettings::fields() const
{
    QList<CredentialField> result;
    for (const Entry& entry : mEntries)
        result.append(entry.field);
    return result;
}

const PaymentCredentialsSettings::Entry* PaymentCredentialsSettings::entry(const QString& key) const
{
    for (const Entry& candidate : mEntries) {
        if (candidate.field.key == key)
            return &candidate;
    }
    return nullptr;
}

bool PaymentCredentialsSettings::isSecret(const QString& key) const
{
    const Entry* found = entry(key);
    return found && found->field.secret;
}

QString PaymentCredentialsSettings::value(const QString& key) const
{
    const Entry* found = entry(key);
    if (!found)
        return QString();
    return found->field.secret ? found->secret.value() : found->text;
}

// Clears the last error first, so errorSecret() speaks of the latest call only. An unknown key
// also returns false, but with no error text.
bool PaymentCredentialsSettings::setValue(const QString& key, const QString& text)
{
    mErrorSecret.clear();
    Entry* found = const_cast<Entry*>(entry(key));
    if (!found)
        return false;
    if (!found->field.secret) {
        found->text = text;
        return true;
    }
    // An unchanged secret keeps its sealed form, so that saving changes nothing.
    if (found->secret.value() == text)
        return true;
    // Sealing works on a local object, so a failure leaves the stored secret as it was.
    EncryptedPassword sealed;
    if (!sealed.setValue(text)) {
        mErrorSecret = sealed.errorString();
        return false;
    }
    found->secret = sealed;
    return true;
}

QMap<QString, QString> PaymentCredentialsSettings::values() const
{
    QMap<QString, QString> result;
    for (const Entry& entry : mEntries)
        result.insert(entry.field.key, value(entry.field.key));
    return result;
}

// Goes by field order, not by the map's sorted keys, and a key absent from the map counts as
// empty. With merchant_id "12", access_key " " and CONTRACT_NUMBER "", the result is "access_key".
QString PaymentCredentialsSettings::firstMissingField(const QMap<QString, QString>& values) const
{
    for (const Entry& entry : mEntries) {
        if (values.value(entry.field.key).trimmed().isEmpty())
            return entry.field.key;
    }
    return QString();
}

// A secret sealed elsewhere reads as empty, so its record counts as incomplete.
bool PaymentCredentialsSettings::settingsAreCorrectlyFilled() const
{
    return firstMissingField(values()).isEmpty();
}

// The default accepts every value and leaves the key argument untouched.
QString PaymentCredentialsSettings::formatProblem(const QMap<QString, QString>&, bool, QString*) const
{
    return QString();
}

bool PaymentCredentialsSettings::secretsOpenHere() const
{
    for (const Entry& entry : mEntries) {
        if (entry.field.secret && !entry.secret.opensHere())
            return false;
    }
    return true;
}

PaymentModeSettings::PaymentModeSettings(bool sandboxByDefault)
    : mSandboxEnabled(sandboxByDefault)
{
}

// Both records are synced whatever the mode, so switching modes keeps the other one's keys.
void PaymentModeSettings::sync()
{
    SContext::syncMember<bool>(context(), QStringLiteral("sandbox_enabled"), mSandboxEnabled);
    SContext::syncMember(context(), QStringLiteral("credentials"), production());
    SContext::syncMember(context(), QStringLiteral("sandbox_credentials"), sandbox());
}

// The cast reaches the virtual non-const accessor; without it this overload would call itself
// endlessly.
const PaymentCredentialsSettings& PaymentModeSettings::production() const
{
    return const_cast<PaymentModeSettings*>(this)->production();
}

const PaymentCredentialsSettings& PaymentModeSettings::sandbox() const
{
    return const_cast<PaymentModeSettings*>(this)->sandbox();
}

bool PaymentModeSettings::settingsAreCorrectlyFilled() const
{
    return active().settingsAreCorrectlyFilled() && problem().isEmpty();
}

QString PaymentModeSettings::problem() const
{
    // formatProblem() expects a production flag, hence the negation.
    return active().formatProblem(active().values(), !mSandboxEnabled);
}

bool PaymentModeSettings::secretsOpenHere() const
{
    return production().secretsOpenHere() && sandbox().secretsOpenHere();
}

bool PaymentModeSettings::usesSandboxCredentials() const
{
    return mSandboxEnabled || production().holdsTestKeys();
}

// Null settings fail the cast as well and give false.
bool PaymentModeSettings::usesSandboxCredentials(const ModuleSettings* settings)
{
    const auto* modes = dynamic_cast<const PaymentModeSettings*>(settings);
    return modes && modes->usesSandboxCredentials();
}

PaymentCredentialsModule::PaymentCredentialsModule(const QString& sandboxWord, const QString& productionWord)
    : mSandboxWord(sandboxWord)
    , mProductionWord(productionWord)
{
}

QString PaymentCredentialsModule::computePhpFile(const Document* doc, const Serializable* settings) const
{
    const auto* modes = dynamic_cast<const PaymentModeSettings*>(settings);
    if (!modes)
        return QString();
    // Only the active record is passed on, so the other mode's secrets stay out of the PHP file.
    return paymentPhpFile(*this, doc, [this, modes](QTextStream* stream) {
        writePhpCredential(stream, QStringLiteral("CREDENTIALS"), modeWord(modes->sandboxEnabled()), &modes->active());
    });
}

void PaymentCredentialsModule::writePhpCredential(QTextStream* stream, const QString& mapName, const QString& mode,
                                                  const PaymentCredentialsSettings* credentials) const
{
    // The map sorts by key, so field order is lost: PagSeguro's entries come as email, mode,
    // token. A field whose server key is "mode" would replace the mode word.
    QMap<QString, QVariant> map;
    map.insert(QStringLiteral("mode"), mode);
    // Simplified again: keys stored by earlier builds may carry blanks around them.
    for (const CredentialField& field : credentials->fields())
        map.insert(field.phpKey, credentials->value(field.key).simplified());
    PhpCodeHelpers::writePhpMap(stream, mapName, map);
}
