/*
 * Keeps a text only in sealed form, encrypting it in setValue() and decrypting it on each call of
 * value(). Both take the key from userKey(), which caches it per store location, but only
 * setValue() may create one. A failure gives an empty text or false and leaves its reason in
 * mError.
 */
#include "EncryptedPassword.h"

#include "LogUtils.h"
#include "SecretStore.h"

#include <QHash>
#include <QMutex>

const char* const EncryptedPassword::KEY_NAME = "encrypted_password_key";

namespace {
// The key of each store folder, read once per process.
QByteArray userKey(bool create, QString& error)
{
    // Held while the store is read and written, so two threads that find no key can't each
    // generate one and seal under different keys.
    static QMutex mutex;
    static QHash<QString, QByteArray> keys;
    SecretStore store;
    const QMutexLocker lock(&mutex);
    // A keyring has no file path, so its key is cached under the empty string; a file store's key
    // goes under its path.
    const QString where = store.kind() == SecretStore::Keyring ? QString() : store.filePath();
    if (keys.contains(where))
        return keys.value(where);
    QByteArray key;
    bool found = false;
    if (!store.read(QLatin1String(EncryptedPassword::KEY_NAME), key, &found)) {
        error = store.errorString();
        return QByteArray();
    }
    // A key of the wrong size is an error even when create is true: it is not replaced by a new
    // one.
    if (found && key.size() != SecretStore::KEY_SIZE) {
        error = EncryptedPassword::tr("The stored key of the passwords is damaged.");
        return QByteArray();
    }
    if (!found) {
        // The error stays empty here, which lets value() put its own text about another user or
        // computer.
        if (!create)
            return QByteArray();
        key = SecretStore::randomBytes(SecretStore::KEY_SIZE);
        if (key.isEmpty() || !store.write(QLatin1String(EncryptedPassword::KEY_NAME), key)) {
            error = store.errorString();
            return QByteArray();
        }
    }
    // Reached only with a key that was read or written successfully, so a failure is not cached
    // and the next call tries again.
    keys.insert(where, key);
    return key;
}
} // namespace

EncryptedPassword::EncryptedPassword()
    : Serializable(false)
{
}

EncryptedPassword::EncryptedPassword(const QString& clearText)
    : EncryptedPassword()
{
    setValue(clearText);
}

void EncryptedPassword::sync()
{
    SContext::syncMember<QByteArray>(context(), QStringLiteral("sealed"), mSealed);
}

QString EncryptedPassword::value() const
{
    mError.clear();
    if (mSealed.isEmpty() || !SecretStore::cryptoReady(&mError))
        return QString();
    const QByteArray key = userKey(false, mError);
    QByteArray plain;
    if (key.isEmpty() || !SecretStore::open(key, mSealed, plain)) {
        if (mError.isEmpty())
            mError = tr("This password was saved by another user or on another computer; enter it again.");
        LOG_STREAM(2) << "encrypted password not readable: " << mError;
        return QString();
    }
    return QString::fromUtf8(plain);
}

bool EncryptedPassword::setValue(const QString& clearText)
{
    mError.clear();
    // An empty text needs no key: it is held as no sealed bytes, which isEmpty() reports.
    if (clearText.isEmpty()) {
        mSealed.clear();
        return true;
    }
    if (!SecretStore::cryptoReady(&mError))
        return false;
    const QByteArray key = userKey(true, mError);
    const QByteArray sealed = key.isEmpty() ? QByteArray() : SecretStore::seal(key, clearText.toUtf8());
    if (sealed.isEmpty()) {
        if (mError.isEmpty())
            mError = tr("The password could not be encrypted.");
        LOG_STREAM(2) << "encrypted password not stored: " << mError;
        return false;
    }
    // Replaced only after sealing succeeded, so a failed call keeps the earlier value.
    mSealed = sealed;
    return true;
}
