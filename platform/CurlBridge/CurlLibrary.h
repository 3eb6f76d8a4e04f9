#pragma once
// libcurl, loaded by the first transfer rather than with the program: the libraries it brings
// (TLS, Kerberos, LDAP, SSH, HTTP/2...) are then neither mapped nor relocated before the first
// window shows. The first load() opens it and runs its global initialisation, once per process,
// from any thread; QtCurlInitializer cleans it up at the end of main.
//
//   if (!CurlLibrary::load())
//       fail(CurlLibrary::errorString());
//   CURL* handle = curlApi().easy_init();

#include <QString>

#include <curl/curl.h>

struct CurlLibrary
{
    CURLcode (*global_init)(long flags);
    void (*global_cleanup)();
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL* handle, CURLoption option, ...);
    CURLcode (*easy_perform)(CURL* handle);
    CURLcode (*easy_getinfo)(CURL* handle, CURLINFO info, ...);
    void (*easy_cleanup)(CURL* handle);
    void (*easy_reset)(CURL* handle);
    const char* (*easy_strerror)(CURLcode code);
    curl_slist* (*slist_append)(curl_slist* list, const char* text);
    void (*slist_free_all)(curl_slist* list);
    CURLSH* (*share_init)();
    CURLSHcode (*share_setopt)(CURLSH* share, CURLSHoption option, ...);

    // Loads and initialises libcurl the first time; false when it could not (errorString() says
    // why, and later calls fail the same way).
    static bool load();
    static bool isLoaded();
    static QString errorString();
    // Its functions; only once load() has succeeded.
    static const CurlLibrary& api();
};

inline const CurlLibrary& curlApi()
{
    return CurlLibrary::api();
}
