#include "CryptoLibrary.h"

#include "LogUtils.h"

#include <QLibrary>

#include <atomic>

namespace {

CryptoLibrary gCrypto {};
QString gCryptoError;
std::atomic<bool> gCryptoLoaded { false };

template <typename Function>
bool resolveCrypto(QLibrary& library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    if (!function)
        gCryptoError = QStringLiteral("%1 is missing from %2").arg(QString::fromLatin1(name), library.fileName());
    return function != nullptr;
}

bool loadCrypto()
{
    // The version of the file name the program was built against (libcrypto.so.3).
    QLibrary library(QStringLiteral("crypto"), QStringLiteral(TM_CRYPTO_LIBRARY_VERSION));
    if (!library.load()) {
        gCryptoError = library.errorString();
        return false;
    }
    // Initialised before anything else uses it, without its clean-up at exit: that clean-up frees
    // its state while threads still running, or releasing their own state as they end, use it.
    decltype(&::OPENSSL_init_crypto) initCrypto = nullptr;
    if (!resolveCrypto(library, "OPENSSL_init_crypto", initCrypto))
        return false;
    if (initCrypto(OPENSSL_INIT_NO_ATEXIT, nullptr) != 1) {
        gCryptoError = QStringLiteral("OPENSSL_init_crypto failed in %1").arg(library.fileName());
        return false;
    }
    if (!resolveCrypto(library, "RAND_bytes", gCrypto.rand_bytes)
        || !resolveCrypto(library, "EVP_CIPHER_CTX_new", gCrypto.cipher_ctx_new)
        || !resolveCrypto(library, "EVP_CIPHER_CTX_free", gCrypto.cipher_ctx_free)
        || !resolveCrypto(library, "EVP_CIPHER_CTX_ctrl", gCrypto.cipher_ctx_ctrl)
        || !resolveCrypto(library, "EVP_aes_256_gcm", gCrypto.aes_256_gcm)
        || !resolveCrypto(library, "EVP_EncryptInit_ex", gCrypto.encrypt_init_ex)
        || !resolveCrypto(library, "EVP_EncryptUpdate", gCrypto.encrypt_update)
        || !resolveCrypto(library, "EVP_EncryptFinal_ex", gCrypto.encrypt_final_ex)
        || !resolveCrypto(library, "EVP_DecryptInit_ex", gCrypto.decrypt_init_ex)
        || !resolveCrypto(library, "EVP_DecryptUpdate", gCrypto.decrypt_update)
        || !resolveCrypto(library, "EVP_DecryptFinal_ex", gCrypto.decrypt_final_ex))
        return false;
    gCryptoLoaded = true;
    return true;
}

} // namespace

bool CryptoLibrary::load()
{
    // Loaded once, by whichever thread comes first; the others wait for it.
    static const bool loaded = [] {
        const bool ok = loadCrypto();
        if (!ok)
            LOG_STREAM(2) << "libcrypto cannot be loaded: " << gCryptoError;
        return ok;
    }();
    return loaded;
}

bool CryptoLibrary::isLoaded()
{
    return gCryptoLoaded;
}

QString CryptoLibrary::errorString()
{
    return gCryptoError;
}

const CryptoLibrary& CryptoLibrary::api()
{
    return gCrypto;
}
