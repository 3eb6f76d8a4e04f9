#pragma once
// A main window holding the frame stack as the program's does, with a base frame at its bottom:
// a frame made with base() as parent runs inside it (exec), where Escape and Back end it.
#include "FrameDialogBaseCommon.h"
#include "FrameDialogMgr.h"
#include "MerchantClicks.h"
#include "MerchantTyping.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <functional>

class FrameStackWindow
{
public:
    FrameStackWindow()
    {
        FrameDialogMgr::installMainWindowCentralWidget(&mWindow);
        mBase = new FrameDialogBaseCommon(&mWindow);
        mWindow.resize(1366, 768);
        mWindow.show();
    }

    // The window shown and active; when a box over it has closed, it is brought back to the
    // front as the window manager does.
    bool shown()
    {
        if (QApplication::activeWindow() != &mWindow)
            mWindow.activateWindow();
        return QTest::qWaitForWindowActive(&mWindow);
    }
    QMainWindow* window() { return &mWindow; }
    FrameDialogBaseCommon* base() const { return mBase; }

    // Leaves the top frame as the merchant does: Escape typed into the window, or a click on
    // the frame's `back` button.
    void leaveTopFrame(bool byEscape, QWidget* back)
    {
        if (byEscape) {
            if (shown())
                merchantKey(Qt::Key_Escape);
        } else {
            merchantClick(back, Qt::LeftButton);
        }
    }

    // Runs `frame` and, from inside its run, `steps`; a frame the steps leave running (a failed
    // check) is ended without a question. Returns what exec() returned.
    static int exec(FrameDialogBaseCommon& frame, const std::function<void()>& steps)
    {
        QPointer<FrameDialogBaseCommon> guard(&frame);
        QTimer::singleShot(0, &frame, [guard, steps] {
            steps();
            if (guard && FrameDialogMgr::instance()->contains(guard.data()))
                guard->FrameDialogBaseCommon::done(-1);
        });
        return frame.exec();
    }

private:
    QMainWindow mWindow;
    FrameDialogBaseCommon* mBase = nullptr;
};
