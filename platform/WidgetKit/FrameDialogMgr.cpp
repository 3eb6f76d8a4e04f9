/*
 * Keeps the ordered list of frames and shows its last live entry in a QStackedWidget that serves
 * as the main window's central widget. Base frames enter at the bottom and pushed ones on top;
 * additions and removals lead to notifyTopChanged(), which switches the page and calls the raise
 * and hidden hooks. mRaisedFrame remembers which frame was last told it is on top, so repeated
 * notifications call no hook twice. Frames can be added only after
 * installMainWindowCentralWidget() has made the stack.
 */
#include "FrameDialogMgr.h"

#include "FrameDialogBaseCommon.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QStackedWidget>
#include <QTimer>

FrameDialogMgr* FrameDialogMgr::instance()
{
    static FrameDialogMgr* manager = nullptr;
    if (!manager)
        manager = new FrameDialogMgr;
    return manager;
}

void FrameDialogMgr::installMainWindowCentralWidget(QMainWindow* window)
{
    FrameDialogMgr* manager = instance();
    manager->mFrames.clear();
    manager->mRaisedFrame = nullptr;
    manager->mMainWindow = window;
    manager->mStack = nullptr;
    // A null window leaves the manager without a stack, so later pushes and notifications do
    // nothing.
    if (!window)
        return;
    auto* stack = new QStackedWidget(window);
    stack->setObjectName(QStringLiteral("FrameDialogMgrStack"));
    stack->installEventFilter(manager);
    window->setCentralWidget(stack);
    manager->mStack = stack;
}

QList<FrameDialogBaseCommon*> FrameDialogMgr::frames() const
{
    QList<FrameDialogBaseCommon*> frames;
    for (const QPointer<FrameDialogBaseCommon>& frame : mFrames) {
        if (frame)
            frames << frame.data();
    }
    return frames;
}

FrameDialogBaseCommon* FrameDialogMgr::topFrame() const
{
    const QList<FrameDialogBaseCommon*> all = frames();
    return all.isEmpty() ? nullptr : all.last();
}

bool FrameDialogMgr::contains(const FrameDialogBaseCommon* frame) const
{
    for (const QPointer<FrameDialogBaseCommon>& entry : mFrames) {
        if (entry.data() == frame)
            return true;
    }
    return false;
}

void FrameDialogMgr::setBaseFrame(FrameDialogBaseCommon* frame)
{
    if (!mStack || contains(frame))
        return;
    mFrames.prepend(frame);
    mStack->insertWidget(0, frame);
    // Called from the frame's constructor: its own raise handler is not there yet.
    QTimer::singleShot(0, this, &FrameDialogMgr::notifyTopChanged);
}

void FrameDialogMgr::pushFrame(FrameDialogBaseCommon* frame)
{
    if (!mStack || contains(frame))
        return;
    mFrames << frame;
    mStack->addWidget(frame);
    notifyTopChanged();
}

void FrameDialogMgr::removeFrame(FrameDialogBaseCommon* frame, QWidget* formerParent)
{
    if (!contains(frame))
        return;
    // Forgotten first, so that topFrame() gives the frame below and the removed frame gets no
    // hidden hook.
    forgetFrame(frame);
    if (mStack)
        mStack->removeWidget(frame);
    // The stack had become the parent; setParent() gives the frame back and also hides it.
    frame->setParent(formerParent);
    notifyTopChanged();
}

void FrameDialogMgr::forgetFrame(FrameDialogBaseCommon* frame)
{
    // Runs backwards so that removeAt() does not shift entries still to be checked; entries of
    // destroyed frames go too.
    for (int i = mFrames.size() - 1; i >= 0; --i) {
        if (!mFrames.at(i) || mFrames.at(i).data() == frame)
            mFrames.removeAt(i);
    }
    if (mRaisedFrame.data() == frame)
        mRaisedFrame = nullptr;
}

void FrameDialogMgr::notifyTopChanged()
{
    if (!mStack)
        return;
    FrameDialogBaseCommon* top = topFrame();
    if (top && mStack->currentWidget() != top)
        mStack->setCurrentWidget(top);
    // While the stack is hidden no hook runs and mRaisedFrame stays as it was; the stack's Show
    // event makes up for it through eventFilter().
    if (!mStack->isVisible() || top == mRaisedFrame.data())
        return;
    QPointer<FrameDialogBaseCommon> covered = mRaisedFrame;
    // Set before the hooks, so a hook that changes the stack compares against the new top. With A
    // raised, pushing B calls A's hidden hook, then B's raise hook; removing B clears
    // mRaisedFrame, so only A's raise hook runs.
    mRaisedFrame = top;
    if (covered && contains(covered))
        covered->onFrameHiddenByAnotherFrame();
    if (top)
        top->onFrameRaise();
}

bool FrameDialogMgr::eventFilter(QObject* watched, QEvent* event)
{
    // The event's type first: the stack is not read as one while it is being destroyed.
    if (event->type() == QEvent::Show && watched == mStack.data())
        notifyTopChanged();
    return QObject::eventFilter(watched, event);
}
