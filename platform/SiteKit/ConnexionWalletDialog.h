#pragma once
#include "ServerTesterConfig.h"

// Chooser of saved server connections. The application installs once the server test every
// connection must pass.
class ConnexionWalletDialog
{
public:
    static void setDefaultServerTesterConfig(const ServerTesterConfig& config);
    static ServerTesterConfig defaultServerTesterConfig();
};
