#pragma once
// The shop admin's password for the web service's logins (AuthenticationCacheManager's
// provider): the password saved with the project's connection in the wallet; when there is
// none (or the wallet can't be read), the merchant is asked with AuthenticationWidget.
//
// Called on any thread: the wallet is read where the call runs; the question is asked on the
// GUI thread, a worker waiting for the answer (blocking queued call). A worker must therefore
// never run this while the GUI thread waits for that worker.
//
//   ServerPasswordProvider::install();   // once, at start-up
#include "WebServiceSettings.h"

#include <QString>

class ServerPasswordProvider
{
public:
    static void install();
    static bool password(const WebServiceSettings& settings, QString& password);
};
