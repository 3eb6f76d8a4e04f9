#pragma once
// One scenario of the structure tester (SyncStructureTester): a source model whose schema is
// made on the shop's server, then brought up to a target model by the structure update.
// Subclasses own both models; the tester fills in the results.
#include "ServerStructureUpdate.h"

#include <QList>
#include <QString>

class Database;

class TestSyncStructScenario
{
public:
    explicit TestSyncStructScenario(const QString& name);
    virtual ~TestSyncStructScenario();
    TestSyncStructScenario(const TestSyncStructScenario&) = delete;
    TestSyncStructScenario& operator=(const TestSyncStructScenario&) = delete;

    virtual Database* source() = 0;
    virtual Database* target() = 0;

    QString name() const { return mName; }

    // After SyncStructureTester::runScenarios():
    bool hasRun() const { return mRun; }
    // Ran to the end and the server then matched the target.
    bool passed() const { return mRun && mErrorMessage.isEmpty() && mRemaining.isEmpty(); }
    // Why the scenario could not run to the end (empty when it did).
    QString errorMessage() const { return mErrorMessage; }
    // What the update from the source's schema to the target found, each applied or not.
    QList<StructureDifference> updateDifferences() const { return mUpdate; }
    // What still differs between the target and the server after the update.
    QList<StructureDifference> remainingDifferences() const { return mRemaining; }

private:
    friend class SyncStructureTester;
    QString mName;
    bool mRun = false;
    QString mErrorMessage;
    QList<StructureDifference> mUpdate;
    QList<StructureDifference> mRemaining;
};
