#pragma once
// The frame stack over the main window's central area. The first frame made with the main
// window as parent is the base of the stack (the dashboard); every other frame is pushed on
// top while its exec() runs and removed when it is done. The frame on top is told by
// onFrameRaise(), the one it covers by onFrameHiddenByAnotherFrame(); nothing is told while
// the stack is not visible: the base frame learns that it is on top when the window shows.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QMainWindow>
#include <QStackedWidget>

class FrameDialogBaseCommon;
class QMainWindow;
class QStackedWidget;

class FrameDialogMgr : public QObject
{
    Q_OBJECT
public:
    static FrameDialogMgr* instance();
    // The stack becomes the window's central widget; a stack installed before is forgotten.
    static void installMainWindowCentralWidget(QMainWindow* window);

    bool isInstalled() const { return mStack != nullptr; }
    QMainWindow* mainWindow() const { return mMainWindow; }
    QStackedWidget* stack() const { return mStack; }
    // Bottom to top.
    QList<FrameDialogBaseCommon*> frames() const;
    FrameDialogBaseCommon* topFrame() const;
    bool contains(const FrameDialogBaseCommon* frame) const;

    // For FrameDialogBaseCommon.
    void setBaseFrame(FrameDialogBaseCommon* frame);
    void pushFrame(FrameDialogBaseCommon* frame);
    // Takes the frame out of the stack, back to the parent it had before pushFrame.
    void removeFrame(FrameDialogBaseCommon* frame, QWidget* formerParent);
    // A frame being destroyed: forgotten without notifying anyone.
    void forgetFrame(FrameDialogBaseCommon* frame);
    // Tells the frames when the top one changed since the last call.
    void notifyTopChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FrameDialogMgr() = default;

    QPointer<QMainWindow> mMainWindow;
    QPointer<QStackedWidget> mStack;
    QList<QPointer<FrameDialogBaseCommon>> mFrames;
    // The frame last told it is on top.
    QPointer<FrameDialogBaseCommon> mRaisedFrame;
};
