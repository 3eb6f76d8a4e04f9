/*
 * Turns the mandatory tests into the full set to run, by way of one ordered list of codes that the
 * functions here walk through.
 */
#include "ServerTesterConfig.h"

namespace {
const ServerTesterConfig::TestCode kInOrder[] = {
    ServerTesterConfig::TEST_FTP_LOGIN, ServerTesterConfig::TEST_FTP_FOLDER_WRITABLE,
    ServerTesterConfig::TEST_URL_REACHABLE, ServerTesterConfig::TEST_URL_SERVES_PROBE,
    ServerTesterConfig::TEST_PHP_VERSION, ServerTesterConfig::TEST_DATABASE};
}

ServerTesterConfig::TestCodes ServerTesterConfig::allTestCodes()
{
    TestCodes codes;
    for (TestCode code : kInOrder)
        codes |= code;
    return codes;
}

ServerTesterConfig ServerTesterConfig::allTests()
{
    ServerTesterConfig config;
    config.mMandatory = allTestCodes();
    return config;
}

// The comparison works because the codes grow in test order: up to TEST_URL_REACHABLE (0x4) gives
// 0x1, 0x2 and 0x4, so 0x7.
ServerTesterConfig ServerTesterConfig::testInOrderUpTo(TestCode last, TestCodes others)
{
    ServerTesterConfig config;
    for (TestCode code : kInOrder) {
        if (code <= last)
            config.mMandatory |= code;
    }
    config.mMandatory |= others;
    return config;
}

ServerTesterConfig::TestCodes ServerTesterConfig::testCodesToRun() const
{
    TestCodes run = mMandatory;
    // The database is tested by the probe, which needs everything up to a served probe.
    if (run & TEST_DATABASE)
        run |= TEST_URL_SERVES_PROBE;
    // Each test of the chain needs the ones before it.
    bool needed = false;
    // Walking backwards, the first test found switches on all those before it: TEST_PHP_VERSION
    // alone gives 0x1f. TEST_DATABASE alone gives 0x40f, without the PHP version.
    for (int i = int(sizeof(kInOrder) / sizeof(kInOrder[0])) - 1; i >= 0; --i) {
        if (kInOrder[i] == TEST_DATABASE)
            continue;
        needed = needed || run.testFlag(kInOrder[i]);
        if (needed)
            run |= kInOrder[i];
    }
    return run;
}
