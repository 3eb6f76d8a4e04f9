#include "ServerTesterConfig.h"

ServerTesterConfig ServerTesterConfig::allTests()
{
    ServerTesterConfig config;
    config.mAllTests = true;
    return config;
}
