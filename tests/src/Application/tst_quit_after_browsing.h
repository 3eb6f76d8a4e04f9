#pragma once
// The program itself, at an X server, quits cleanly (Ctrl+Q) after the merchant has browsed a
// large products list: the list lets its rows go before the project's database does.

#include <QObject>
#include <QTemporaryDir>

#include <memory>

class TestQuitAfterBrowsing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void quitAfterScrollingTheProductsList();

private:
    std::unique_ptr<QTemporaryDir> mRoot;
    QString mProject;
    // The settings file of a merchant whose last project is mProject.
    QString mSettingsFile;
};
