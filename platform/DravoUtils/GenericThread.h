#pragma once
// A Thread that runs one task (a function returning a QVariant) and emits its result with
// genericFinished(QVariant) when the task ends; connect it queued to reach another thread.
//
// The threadable child is the object the task works with: setThreadableChild() moves it to this
// thread, makes this thread the one it polls for interruption, and gives it to the thread, which
// deletes it once the task has run (or with the thread when it never started). Together with
// enableThreadDeleteOnFinished(true) and no parent, a caller may stop listening and forget the
// thread at any moment: the thread and its child free themselves when the task ends.
//
//   auto* thread = new GenericThread;
//   thread->setThreadableChild(tester);
//   thread->setTask([tester] { return QVariant(tester->run()); });
//   thread->enableThreadDeleteOnFinished(true);
//   connect(thread, &GenericThread::genericFinished, this, &Dialog::onDone);
//   thread->start();

#include "Thread.h"
#include "Threadable.h"

#include <QPointer>
#include <QVariant>

#include <functional>


class GenericThread : public Thread
{
    Q_OBJECT

public:
    using Task = std::function<QVariant()>;

    explicit GenericThread(QObject* parent = nullptr);
    ~GenericThread() override;

    // Runs on this thread; set before start().
    void setTask(const Task& task) { mTask = task; }
    // Takes `child` (without a parent): see above. Call before start(), from the child's thread.
    void setThreadableChild(Threadable* child);
    Threadable* threadableChild() const { return mChild.data(); }

signals:
    void genericFinished(QVariant result);

protected:
    void run() override;

private:
    Task mTask;
    QPointer<Threadable> mChild;
};
