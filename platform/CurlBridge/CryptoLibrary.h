#pragma once
// libcrypto (OpenSSL), loaded by the first use of SecretStore's sealing or random bytes rather
// than with the program: the project manager shows without it being mapped and relocated. The
// first load() opens it, once per process, from any thread. libcrypto is left in place at exit:
// threads may still be using it then.
//
//   if (!CryptoLibrary::load())
//       fail(CryptoLibrary::errorString());
//   cryptoApi().rand_bytes(buffer, size);

#include <QString>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

struct CryptoLibrary
{
    decltype(&::RAND_bytes) rand_bytes;
    decltype(&::EVP_CIPHER_CTX_new) cipher_ctx_new;
    decltype(&::EVP_CIPHER_CTX_free) cipher_ctx_free;
    decltype(&::EVP_CIPHER_CTX_ctrl) cipher_ctx_ctrl;
    decltype(&::EVP_aes_256_gcm) aes_256_gcm;
    decltype(&::EVP_EncryptInit_ex) encrypt_init_ex;
    decltype(&::EVP_EncryptUpdate) encrypt_update;
    decltype(&::EVP_EncryptFinal_ex) encrypt_final_ex;
    decltype(&::EVP_DecryptInit_ex) decrypt_init_ex;
    decltype(&::EVP_DecryptUpdate) decrypt_update;
    decltype(&::EVP_DecryptFinal_ex) decrypt_final_ex;

    // Loads libcrypto the first time; false when it could not (errorString() says why, and later
    // calls fail the same way).
    static bool load();
    static bool isLoaded();
    static QString errorString();
    // Its functions; only once load() has succeeded.
    static const CryptoLibrary& api();
};

inline const CryptoLibrary& cryptoApi()
{
    return CryptoLibrary::api();
}
