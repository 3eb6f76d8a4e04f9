/*
 * Keeps named secrets either in the desktop keyring or in an encrypted JSON file, as chooseKind()
 * decides when a store is constructed. With the keyring, read, write and remove each run one job
 * and wait for it. With the file, each call loads the whole store through loadFile(), which also
 * checks every entry, and a change rewrites the file through saveFile(). seal() and open() do the
 * encryption and share one layout, so they must change together. Failures pass through fail(),
 * which keeps the text for errorString().
 */
#include "SecretStore.h"

#include "ApplicationUtils.h"
#include "CryptoLibrary.h"
#include "LogUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#ifdef TM_HAVE_QTKEYCHAIN
#include <QEventLoop>
#include <qt5keychain/keychain.h>
#endif

const char* const SecretStore::ENV_STORE = "TM_SECRET_STORE";

namespace {
const char* const FILE_NAME = "secrets.json";
const char* const KEY_FILE_NAME = "secrets.key";
// loadFile() refuses a file with another number, so raising it makes existing stores unreadable
// unless the old format is still accepted there.
const int FORMAT = 1;
// A sealed value is nonce, cipher text and tag: a secret of 5 bytes gives 12 + 5 + 16 = 33 bytes,
// stored as 44 Base64 characters.
const int NONCE_SIZE = 12;
const int TAG_SIZE = 16;
const QFileDevice::Permissions OWNER_ONLY = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

#ifdef TM_HAVE_QTKEYCHAIN
const char* const KEYRING_SERVICE = "TessalineMarket";

// Runs a keychain job to its end; the job reports through the event loop.
void runJob(QKeychain::Job& job)
{
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    // The callers create their jobs on the stack and read the result afterwards, so the job must
    // not delete itself when it finishes.
    job.setAutoDelete(false);
    job.start();
    loop.exec();
}

bool keyringAnswers()
{
    // The probe runs once and its answer is kept for the life of the process. A missing entry
    // counts as an answer too, since the service had to look for it.
    static const bool answers = [] {
        QKeychain::ReadPasswordJob job{QLatin1String(KEYRING_SERVICE)};
        job.setInsecureFallback(false);
        job.setKey(QStringLiteral("availability_probe"));
        runJob(job);
        const bool ok = job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
        if (!ok)
            LOG_STREAM(1) << "no desktop keyring, secrets go to the protected file: " << job.errorString();
        return ok;
    }();
    return answers;
}
#endif

SecretStore::Kind chooseKind()
{
    // Tested before the probe, so that a keyring that blocks is not contacted at all.
    if (qEnvironmentVariable(SecretStore::ENV_STORE) == QLatin1String("file"))
        return SecretStore::ProtectedFile;
#ifdef TM_HAVE_QTKEYCHAIN
    // runJob() needs an event loop, hence the application object; without one the file is used.
    if (QCoreApplication::instance() && keyringAnswers())
        return SecretStore::Keyring;
#endif
    return SecretStore::ProtectedFile;
}
} // namespace

SecretStore::SecretStore(const QString& folder)
    : mKind(chooseKind())
    , mFolder(folder.isEmpty() ? ApplicationUtils::pathApplicationSettings() + QLatin1String("secrets/") : folder)
{
    // File names are appended directly to the folder, so it has to end with a slash.
    if (!mFolder.endsWith(QLatin1Char('/')))
        mFolder += QLatin1Char('/');
}

QString SecretStore::description() const
{
    if (mKind == Keyring)
        return tr("the desktop keyring");
    return tr("a file readable only by you (%1), as no desktop keyring answers").arg(QDir::toNativeSeparators(filePath()));
}

QString SecretStore::filePath() const
{
    return mFolder + QLatin1String(FILE_NAME);
}

QString SecretStore::keyPath() const
{
    return mFolder + QLatin1String(KEY_FILE_NAME);
}

bool SecretStore::fail(const QString& reason)
{
    // The reason also goes to the log, so it must never hold a secret's value; callers pass paths,
    // entry names and library messages. Returning false lets them write "return fail(...)".
    mError = reason;
    LOG_STREAM(2) << "secret store: " << reason;
    return false;
}

bool SecretStore::cryptoReady(QString* reason)
{
    if (CryptoLibrary::load())
        return true;
    if (reason)
        *reason = tr("The encryption library cannot be loaded: %1").arg(CryptoLibrary::errorString());
    return false;
}

QByteArray SecretStore::randomBytes(int size)
{
    if (!CryptoLibrary::load())
        return QByteArray();
    QByteArray bytes(size, '\0');
    // Only 1 means success. Otherwise the buffer is dropped, so that its zero bytes are never
    // taken for random ones.
    if (cryptoApi().rand_bytes(reinterpret_cast<unsigned char*>(bytes.data()), size) != 1)
        return QByteArray();
    return bytes;
}

QByteArray SecretStore::seal(const QByteArray& key, const QByteArray& plain)
{
    // A fresh nonce for each call matters: GCM loses its protection when a nonce is used twice
    // under one key. This call also loads the library, which cryptoApi() below relies on.
    const QByteArray nonce = randomBytes(NONCE_SIZE);
    if (key.size() != KEY_SIZE || nonce.isEmpty())
        return QByteArray();
    const CryptoLibrary& crypto = cryptoApi();
    QByteArray out(plain.size(), '\0');
    QByteArray tag(TAG_SIZE, '\0');
    EVP_CIPHER_CTX* ctx = crypto.cipher_ctx_new();
    int len = 0;
    int tail = 0;
    // The order is fixed: cipher first, then the nonce length, then key and nonce, and the tag
    // only after the final step. The chain stops at the first failure.
    const bool ok = ctx
        && crypto.encrypt_init_ex(ctx, crypto.aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && crypto.cipher_ctx_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, NONCE_SIZE, nullptr) == 1
        && crypto.encrypt_init_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                                  reinterpret_cast<const unsigned char*>(nonce.constData())) == 1
        && crypto.encrypt_update(ctx, reinterpret_cast<unsigned char*>(out.data()), &len,
                                 reinterpret_cast<const unsigned char*>(plain.constData()), plain.size()) == 1
        && crypto.encrypt_final_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + len, &tail) == 1
        && crypto.cipher_ctx_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, TAG_SIZE, tag.data()) == 1;
    crypto.cipher_ctx_free(ctx);
    // An empty result can only mean failure, since even an empty secret gives 28 bytes of nonce
    // and tag.
    return ok ? nonce + out + tag : QByteArray();
}

bool SecretStore::open(const QByteArray& key, const QByteArray& blob, QByteArray& plain)
{
    // A blob of exactly 28 bytes is valid and holds an empty secret; anything shorter cannot
    // contain both nonce and tag.
    if (key.size() != KEY_SIZE || blob.size() < NONCE_SIZE + TAG_SIZE || !CryptoLibrary::load())
        return false;
    const CryptoLibrary& crypto = cryptoApi();
    const QByteArray nonce = blob.left(NONCE_SIZE);
    const QByteArray cipher = blob.mid(NONCE_SIZE, blob.size() - NONCE_SIZE - TAG_SIZE);
    QByteArray tag = blob.right(TAG_SIZE);
    QByteArray out(cipher.size(), '\0');
    EVP_CIPHER_CTX* ctx = crypto.cipher_ctx_new();
    int len = 0;
    int tail = 0;
    // The tag must be set before the final step, which compares it with the data and fails if the
    // key or a single byte differs.
    const bool ok = ctx
        && crypto.decrypt_init_ex(ctx, crypto.aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && crypto.cipher_ctx_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, NONCE_SIZE, nullptr) == 1
        && crypto.decrypt_init_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                                  reinterpret_cast<const unsigned char*>(nonce.constData())) == 1
        && crypto.decrypt_update(ctx, reinterpret_cast<unsigned char*>(out.data()), &len,
                                 reinterpret_cast<const unsigned char*>(cipher.constData()), cipher.size()) == 1
        && crypto.cipher_ctx_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, TAG_SIZE, tag.data()) == 1
        && crypto.decrypt_final_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + len, &tail) == 1;
    crypto.cipher_ctx_free(ctx);
    // decrypt_update has already produced output before the tag is checked, so the caller's plain
    // is left alone unless the check passed.
    if (ok)
        plain = out;
    return ok;
}

bool SecretStore::writeProtected(const QString& path, const QByteArray& data)
{
    // The data goes to a temporary file that replaces the old one at commit(), so a failure before
    // that leaves the previous store whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(tr("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    // The temporary file is made private before it holds anything.
    if (!file.setPermissions(OWNER_ONLY) || file.write(data) != data.size() || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(tr("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), reason));
    }
    return true;
}

// Succeeds with entries and key filled, or with both empty when nothing is stored and createKey is
// false. With createKey, success means that key can be used for sealing.
bool SecretStore::loadFile(QVariantMap& entries, QByteArray& key, bool createKey)
{
    mError.clear();
    entries.clear();
    const QString path = filePath();
    const bool haveFile = QFileInfo::exists(path);
    if (haveFile) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return fail(tr("The secret store %1 cannot be read: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
        const QJsonObject root = doc.object();
        // A missing or non-numeric format reads as 0, so it fails the comparison as well.
        if (parseError.error != QJsonParseError::NoError || !doc.isObject()
            || root.value(QLatin1String("format")).toInt() != FORMAT || !root.value(QLatin1String("entries")).isObject())
            return fail(tr("The secret store %1 is damaged; it is left as it is.").arg(QDir::toNativeSeparators(path)));
        entries = root.value(QLatin1String("entries")).toObject().toVariantMap();
    }

    QFile keyFile(keyPath());
    if (keyFile.exists()) {
        if (!keyFile.open(QIODevice::ReadOnly))
            return fail(tr("The key of the secret store %1 cannot be read: %2")
                            .arg(QDir::toNativeSeparators(keyFile.fileName()), keyFile.errorString()));
        // fromBase64 skips characters it does not know, so the length check is what notices a cut
        // or garbled key. A wrong key of the right length shows up only when an entry fails to
        // open.
        key = QByteArray::fromBase64(keyFile.readAll().trimmed());
        if (key.size() != KEY_SIZE)
            return fail(tr("The key of the secret store %1 is damaged.").arg(QDir::toNativeSeparators(keyFile.fileName())));
        QString reason;
        // A store without entries has nothing to decrypt, so the library is not loaded for it.
        if (!entries.isEmpty() && !cryptoReady(&reason))
            return fail(reason);
        // Every entry must open, so that no write goes over a store that is partly damaged.
        for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
            QByteArray plain;
            if (!open(key, QByteArray::fromBase64(it.value().toString().toLatin1()), plain))
                return fail(tr("The secret store %1 is damaged: the entry %2 cannot be opened.")
                                .arg(QDir::toNativeSeparators(path), it.key()));
        }
        return true;
    }
    // Creating a new key here would let a write mix entries sealed under two keys, and the older
    // ones could no longer be opened.
    if (haveFile && !entries.isEmpty())
        return fail(tr("The key of the secret store %1 is missing; the stored secrets cannot be read.")
                        .arg(QDir::toNativeSeparators(path)));
    if (!createKey)
        return true;
    if (!QDir().mkpath(mFolder))
        return fail(tr("Cannot create the folder %1.").arg(QDir::toNativeSeparators(mFolder)));
    // The owner's execute bit is what allows entering the folder; without it the files inside
    // cannot be reached.
    QFile::setPermissions(mFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    key = randomBytes(KEY_SIZE);
    if (key.isEmpty())
        return fail(tr("No random key could be generated."));
    // The key is on disk before any entry is sealed with it. If the later save fails, the next
    // write finds this key and uses it.
    return writeProtected(keyPath(), key.toBase64());
}

// Replaces the whole file, so entries must be the full map from loadFile() with the change made; a
// name left out is lost.
bool SecretStore::saveFile(const QVariantMap& entries)
{
    QJsonObject root;
    root.insert(QLatin1String("format"), FORMAT);
    root.insert(QLatin1String("entries"), QJsonObject::fromVariantMap(entries));
    return writeProtected(filePath(), QJsonDocument(root).toJson());
}

bool SecretStore::read(const QString& name, QByteArray& value, bool* found)
{
    value.clear();
    if (found)
        *found = false;
    mError.clear();
#ifdef TM_HAVE_QTKEYCHAIN
    if (mKind == Keyring) {
        QKeychain::ReadPasswordJob job{QLatin1String(KEYRING_SERVICE)};
        job.setInsecureFallback(false);
        job.setKey(name);
        runJob(job);
        // Not a failure: the caller tells a missing entry from an empty secret through found.
        if (job.error() == QKeychain::EntryNotFound)
            return true;
        if (job.error() != QKeychain::NoError)
            return fail(tr("The desktop keyring refused to give %1: %2").arg(name, job.errorString()));
        value = job.binaryData();
        if (found)
            *found = true;
        return true;
    }
#endif
    // Passing false for createKey keeps a read from creating the folder or a key.
    QVariantMap entries;
    QByteArray key;
    if (!loadFile(entries, key, false))
        return false;
    if (!entries.contains(name))
        return true;
    // The result is not tested because loadFile() has just opened every entry with this same key.
    // If that check is ever relaxed, this call needs its own.
    open(key, QByteArray::fromBase64(entries.value(name).toString().toLatin1()), value);
    if (found)
        *found = true;
    return true;
}

bool SecretStore::write(const QString& name, const QByteArray& value)
{
    mError.clear();
#ifdef TM_HAVE_QTKEYCHAIN
    if (mKind == Keyring) {
        QKeychain::WritePasswordJob job{QLatin1String(KEYRING_SERVICE)};
        // Without this, QtKeychain may fall back to storing the secret unencrypted when no keyring
        // is available.
        job.setInsecureFallback(false);
        job.setKey(name);
        job.setBinaryData(value);
        runJob(job);
        return job.error() == QKeychain::NoError
            || fail(tr("The desktop keyring refused to keep %1: %2").arg(name, job.errorString()));
    }
#endif
    QString reason;
    // Checked before loadFile() may create the folder and key, so a missing library leaves nothing
    // behind on disk.
    if (!cryptoReady(&reason))
        return fail(reason);
    QVariantMap entries;
    QByteArray key;
    if (!loadFile(entries, key, true))
        return false;
    const QByteArray sealed = seal(key, value);
    if (sealed.isEmpty())
        return fail(tr("The secret %1 could not be encrypted.").arg(name));
    // JSON holds text only, hence Base64. An entry of the same name is replaced, and the others
    // are written back as they were, still sealed.
    entries.insert(name, QString::fromLatin1(sealed.toBase64()));
    return saveFile(entries);
}

bool SecretStore::remove(const QString& name)
{
    mError.clear();
#ifdef TM_HAVE_QTKEYCHAIN
    if (mKind == Keyring) {
        QKeychain::DeletePasswordJob job{QLatin1String(KEYRING_SERVICE)};
        job.setInsecureFallback(false);
        job.setKey(name);
        runJob(job);
        // An entry that is already gone is the wanted outcome, so it counts as success.
        return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound
            || fail(tr("The desktop keyring refused to remove %1: %2").arg(name, job.errorString()));
    }
#endif
    QVariantMap entries;
    QByteArray key;
    if (!loadFile(entries, key, false))
        return false;
    // remove() gives the number of entries taken out; 0 means nothing changed and the file is not
    // rewritten. Removing the last secret leaves a file with no entries, and the key file stays
    // for the next write.
    if (!entries.remove(name))
        return true;
    return saveFile(entries);
}
