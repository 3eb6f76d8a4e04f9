/*
 * Runs a dialog as a frame of the stack: exec() has FrameDialogMgr push it and blocks in a local
 * event loop, and done() takes it off the stack and ends that loop. accept(), reject() and Escape
 * in a running frame all lead to done(). mLoop points at a loop living in exec()'s own call, so it
 * marks the frame as running and is cleared before a surviving frame returns. mPushed records that
 * exec() did the pushing; done() removes the frame only then.
 */
#include "FrameDialogBaseCommon.h"

#include "FrameDialogMgr.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QMainWindow>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QColor gDialogBackgroundDefault = Qt::lightGray;

} // namespace

int FrameDialogBaseCommon::COMMON_WIDTH_FRAME = 1000;

void FrameDialogBaseCommon::setDialogBackgroundDefault(const QColor& color)
{
    gDialogBackgroundDefault = color;
}

QColor FrameDialogBaseCommon::dialogBackgroundDefault()
{
    return gDialogBackgroundDefault;
}

FrameDialogBaseCommon::FrameDialogBaseCommon(QWidget* parent, const QString& title)
    : QDialog(parent)
{
    QDialog::setWindowTitle(title);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, gDialogBackgroundDefault);
    setPalette(palette);

    FrameDialogMgr* manager = FrameDialogMgr::instance();
    // The test of parent keeps a parentless frame from matching a null main window.
    if (parent && parent == manager->mainWindow() && manager->frames().isEmpty())
        manager->setBaseFrame(this);
}

FrameDialogBaseCommon::~FrameDialogBaseCommon()
{
    // exec() may still be waiting in this loop; once it ends, exec() finds its guard null and
    // touches no member of the destroyed frame.
    if (mLoop)
        mLoop->exit(Rejected);
    FrameDialogMgr::instance()->forgetFrame(this);
}

int FrameDialogBaseCommon::exec()
{
    FrameDialogMgr* manager = FrameDialogMgr::instance();
    if (!manager->isInstalled())
        return QDialog::exec();
    if (mLoop)
        return Rejected;

    // A loop ended without done(), as when the application quits, then yields Rejected and not the
    // result of an earlier run.
    setResult(Rejected);
    // A frame already in the stack, such as the base frame, runs in place, and done() leaves it
    // there.
    if (!manager->contains(this)) {
        mFormerParent = parentWidget();
        mPushed = true;
        manager->pushFrame(this);
    }
    QPointer<FrameDialogBaseCommon> guard(this);
    QEventLoop loop;
    mLoop = &loop;
    loop.exec(QEventLoop::DialogExec);
    if (!guard) {
        // Destroyed while running (e.g. with the main window).
        manager->notifyTopChanged();
        return Rejected;
    }
    mLoop = nullptr;
    return result();
}

void FrameDialogBaseCommon::done(int result)
{
    aboutToCloseFrame();
    setResult(result);
    if (mPushed) {
        mPushed = false;
        // Leaves the stack before the loop ends, so the frame below is already on top when exec()
        // returns to the opener.
        FrameDialogMgr::instance()->removeFrame(this, mFormerParent);
    }
    if (mLoop)
        mLoop->exit(result);
    QDialog::done(result);
}

void FrameDialogBaseCommon::accept()
{
    done(Accepted);
}

void FrameDialogBaseCommon::reject()
{
    done(Rejected);
}

void FrameDialogBaseCommon::setContentWidget(QWidget* content)
{
    if (!mLayoutCentral) {
        auto* own = qobject_cast<QBoxLayout*>(layout());
        if (!own) {
            own = new QVBoxLayout(this);
            own->setContentsMargins(0, 0, 0, 0);
        }
        mLayoutCentral = own;
    }
    mContent = content;
    if (!content)
        return;

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    // The holder carries the content between two equal stretches, which centre it when the frame
    // is wider.
    auto* holder = new QWidget(scroll);
    holder->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(content);
    row->addStretch(1);
    scroll->setWidget(holder);
    mLayoutCentral->addWidget(scroll, 1);
}

void FrameDialogBaseCommon::aboutToCloseFrame()
{
}

void FrameDialogBaseCommon::onFrameRaise()
{
    // A frame uncovered again keeps the child that had the focus before.
    if (!focusWidget())
        setFocus();
}

void FrameDialogBaseCommon::onFrameHiddenByAnotherFrame()
{
}

void FrameDialogBaseCommon::keyPressEvent(QKeyEvent* event)
{
    // Escape ends a running frame; the base frame of the stack never ends that way.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (mLoop)
            reject();
        else
            event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}
