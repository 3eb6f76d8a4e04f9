#pragma once
#include <QThread>

// Base of a project's global synchronisation thread: the project holds it and waits for it
// before closing the database; subclasses run the synchronisation.
class BaseThreadSynchroGlobal : public QThread
{
    Q_OBJECT
public:
    explicit BaseThreadSynchroGlobal(QObject* parent = nullptr) : QThread(parent) {}

signals:
    void syncStarted();
    void syncFinished();
};
