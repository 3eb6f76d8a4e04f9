#include "ConnexionWalletDialog.h"

namespace {
ServerTesterConfig& defaultConfig()
{
    static ServerTesterConfig config = ServerTesterConfig::allTests();
    return config;
}
} // namespace

void ConnexionWalletDialog::setDefaultServerTesterConfig(const ServerTesterConfig& config)
{
    defaultConfig() = config;
}

ServerTesterConfig ConnexionWalletDialog::defaultServerTesterConfig()
{
    return defaultConfig();
}
