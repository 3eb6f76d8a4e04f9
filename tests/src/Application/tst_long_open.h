#pragma once
// The first opening of a copy of a project: the whole-file check and the keyword index's filling
// run while their box is painted; and the program itself, sent SIGTERM with a project open, closes
// it as Ctrl+Q does, so that the next opening does not check it.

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
    void sigtermClosesTheProjectCleanly();

private:
    std::unique_ptr<QTemporaryDir> mRoot;
    // A project of a few thousand products without its keyword index, closed.
    QString mProject;
};
