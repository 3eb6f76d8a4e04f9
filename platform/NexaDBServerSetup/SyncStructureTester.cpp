/*
 * Takes each scenario through three runs of one ServerStructureUpdate: apply the source plan,
 * apply the target plan, then compare with the target without applying. Each scenario gets a new
 * FTP session and a new scratch id, and its outcome is written straight into its private fields,
 * from which passed() derives the verdict.
 */
#include "SyncStructureTester.h"

#include "FTPCurl.h"
#include "LogUtils.h"
#include "MariaDbDialect.h"
#include "ServerTester.h"
#include "SqlSynchroContext.h"
#include "TestSyncStructScenario.h"

SyncStructureTester::SyncStructureTester(const ServerSettings& settings) : mSettings(settings)
{
    mOptions.timeoutMsec = 60000;
}

SyncStructureTester::~SyncStructureTester()
{
    qDeleteAll(mScenarios);
}

void SyncStructureTester::append(TestSyncStructScenario* scenario)
{
    // A scenario listed twice would be deleted twice by qDeleteAll() in the destructor, so null
    // and repeated pointers are ignored.
    if (scenario && !mScenarios.contains(scenario))
        mScenarios << scenario;
}

bool SyncStructureTester::runScenarios()
{
    bool passed = true;
    for (TestSyncStructScenario* scenario : mScenarios) {
        runScenario(scenario);
        // The scenario has already run when its verdict is joined in, so a failure does not keep
        // the later ones from running.
        passed = passed && scenario->passed();
    }
    return passed;
}

void SyncStructureTester::runScenario(TestSyncStructScenario* scenario)
{
    // Set before the early returns: a scenario that can't start counts as run, and its error
    // message keeps passed() false.
    scenario->mRun = true;
    scenario->mErrorMessage.clear();
    scenario->mUpdate.clear();
    scenario->mRemaining.clear();
    LOG_STREAM(1) << "structure scenario \"" << scenario->name() << "\"";
    if (!scenario->source() || !scenario->target()) {
        scenario->mErrorMessage = QStringLiteral("the scenario has no source or no target model");
        LOG_STREAM(2) << scenario->name() << ": " << scenario->mErrorMessage;
        return;
    }
    FTPCurl ftp;
    ftp.setOptions(mOptions);
    QString why;
    if (!ServerTester::setUpFtp(ftp, mSettings, &why)) {
        scenario->mErrorMessage = why;
        LOG_STREAM(2) << scenario->name() << ": " << why;
        return;
    }
    const QString scratch = QStringLiteral("nxst") + ServerTester::randomHex(4);
    const SqlSynchroContext context(scratch);
    const MariaDbDialect dialect;
    ServerStructureUpdate update(mSettings, mOptions);
    bool done = update.run(ftp, dialect.structurePlan(scenario->source(), &context), true)
                && update.run(ftp, dialect.structurePlan(scenario->target(), &context), true);
    if (done) {
        scenario->mUpdate = update.differences();
        done = update.run(ftp, dialect.structurePlan(scenario->target(), &context), false);
    }
    // The error is copied before the scratch tables are dropped, since dropTestTables() reports
    // through the same errorMessage().
    if (done)
        scenario->mRemaining = update.differences();
    else
        scenario->mErrorMessage = update.errorMessage();
    // Done after a failed update too, as tables may already exist by then; a failure here is
    // logged but leaves the verdict alone.
    if (!update.dropTestTables(ftp, scratch))
        LOG_STREAM(2) << scenario->name() << ": scratch tables " << scratch << "_* left: " << update.errorMessage();

    for (const StructureDifference& difference : scenario->mUpdate)
        LOG_STREAM(1) << scenario->name() << ": update: " << difference.toString();
    for (const StructureDifference& difference : scenario->mRemaining)
        LOG_STREAM(2) << scenario->name() << ": still different: " << difference.toString();
    if (!scenario->mErrorMessage.isEmpty())
        LOG_STREAM(2) << scenario->name() << ": failed: " << scenario->mErrorMessage;
    else
        LOG_STREAM(1) << scenario->name() << (scenario->passed() ? ": passed" : ": differences remain");
}
