#pragma once
// Base of every frame: a dialog that runs modally inside the frame stack over the main
// window's central area (FrameDialogMgr). exec() puts the frame on top of the stack and
// returns the code given to done() once the frame is done; the frame then goes back to its
// parent, hidden, for its opener to delete. Without a frame stack, exec() is a plain modal
// dialog run.

#include <QBoxLayout>
#include <QColor>
#include <QDialog>
#include <QPointer>

class QEventLoop;

class FrameDialogBaseCommon : public QDialog
{
    Q_OBJECT
public:
    // Width that every frame gives its content widget.
    static int COMMON_WIDTH_FRAME;

    // Background of the frames made from then on.
    static void setDialogBackgroundDefault(const QColor& color);
    static QColor dialogBackgroundDefault();

    explicit FrameDialogBaseCommon(QWidget* parent = nullptr, const QString& title = QString());
    ~FrameDialogBaseCommon() override;

    int exec() override;
    void done(int result) override;
    void accept() override;
    void reject() override;

    // Places content in the frame's content layout, centred, scrolled when the frame is
    // smaller than it. The frame takes it as a child.
    virtual void setContentWidget(QWidget* content);
    // Called by done() before the frame ends.
    virtual void aboutToCloseFrame();
    // The frame became the top one of the stack.
    virtual void onFrameRaise();
    // Another frame was put over this one.
    virtual void onFrameHiddenByAnotherFrame();

    // True while exec() runs.
    bool isRunning() const { return mLoop != nullptr; }
    QWidget* contentWidget() const { return mContent; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

    // The layout setContentWidget fills; when null, it makes a vertical layout on the frame.
    QPointer<QBoxLayout> mLayoutCentral;

private:
    QEventLoop* mLoop = nullptr;
    bool mPushed = false;
    QPointer<QWidget> mFormerParent;
    QPointer<QWidget> mContent;
};
