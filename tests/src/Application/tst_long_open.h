#pragma once
// The first opening of a copy of a project: the whole-file check and the keyword index's filling
// run while their box is painted, and its Stop leaves the project as it was; and the program
// itself, sent SIGTERM with a project open, closes it as Ctrl+Q does, so that the next opening
// does not check it, or, sent SIGTERM while it opens one, stops the opening. A new project's
// copy of a demo whose first opening was stopped is made at its next one.

#include <QObject>
#include <QTemporaryDir>

#include <memory>

class TestLongOpen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void copyOpensWithItsBoxPainted_data();
    void copyOpensWithItsBoxPainted();
    void barMovesAtEachTenthOfAPercent();
    void stopLeavesTheProjectAsItWas_data();
    void stopLeavesTheProjectAsItWas();
    void stoppedCopyOfADemoIsMadeAtNextOpening();
    void sigtermClosesTheProjectCleanly();
    void sigtermStopsTheOpening();
    void listClosedAfterALongOpening();

private:
    // A copy of the project for the current data row, never opened; empty when it can't be made.
    QString freshCopy(const QString& prefix) const;

    std::unique_ptr<QTemporaryDir> mRoot;
    // A project of a few thousand products without its keyword index, closed.
    QString mProject;
};
