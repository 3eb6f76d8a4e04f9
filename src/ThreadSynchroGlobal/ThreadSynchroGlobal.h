#pragma once
#include "BaseThreadSynchroGlobal.h"

// The project's one synchronisation thread, made by the project singleton and run by the
// framework. Its steps (data, stock changes, files, pending e-mails) come with the
// synchronisation; for now a run only reports its start and end.
class ThreadSynchroGlobal : public BaseThreadSynchroGlobal
{
    Q_OBJECT
public:
    explicit ThreadSynchroGlobal(QObject* parent = nullptr);
    ~ThreadSynchroGlobal() override;

protected:
    void run() override;
};
