#pragma once
// Reaching the windows that a click runs modally (dialogs, and frames run as dialogs): the
// action is queued before the click and runs from inside the modal window's own event loop.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include "ConditionWait.h"

#include <functional>
#include <memory>

// The shown modal widget of class T (a dialog, or a frame run as a dialog).
template <typename T>
T* shownModal()
{
    if (T* modal = qobject_cast<T*>(QApplication::activeModalWidget()))
        return modal;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        T* candidate = qobject_cast<T*>(widget);
        if (candidate && candidate->isVisible() && candidate->isModal())
            return candidate;
    }
    return nullptr;
}

// Whether a watch for a window started in the test case running now may still look: as long as a
// loaded machine may need (CONDITION_WAIT_MS), never past the test case (function and data row)
// it was started in, where it could catch a later case's window.
class ModalWatchWindow
{
public:
    ModalWatchWindow()
        : mCase(currentCase())
    {
        mElapsed.start();
    }
    bool open() const { return mElapsed.elapsed() < CONDITION_WAIT_MS && inItsCase(); }
    // Whether the case it was started in still runs (what it was given to fill still lives).
    bool inItsCase() const { return currentCase() == mCase; }

private:
    static QByteArray currentCase()
    {
        return QByteArray(QTest::currentTestFunction()) + '/' + QByteArray(QTest::currentDataTag());
    }
    QByteArray mCase;
    QElapsedTimer mElapsed;
};

// Runs `action` on the next modal widget of class T to open, polled from the event loop; when
// none opens while the watch may look (ModalWatchWindow), gives up and sets `missed`.
template <typename T>
void onNextModal(std::function<void(T*)> action, bool* missed = nullptr)
{
    auto* timer = new QTimer;
    auto watch = std::make_shared<ModalWatchWindow>();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, watch, action, missed] {
        T* widget = watch->inItsCase() ? shownModal<T>() : nullptr;
        if (!widget && watch->open())
            return;
        timer->stop();
        timer->deleteLater();
        if (widget)
            action(widget);
        else if (missed && watch->inItsCase())
            *missed = true;
    });
    timer->start();
}

// A modal window as the merchant meets it: active, so that what they type goes to it; closed
// when the test leaves it, also on a failed check, so that a failure never hangs the test.
struct ModalInHand
{
    QDialog* dialog;
    explicit ModalInHand(QDialog* modal)
        : dialog(modal)
    {
        QVERIFY(QTest::qWaitForWindowActive(dialog));
    }
    ~ModalInHand()
    {
        if (dialog->isVisible())
            dialog->reject();
    }
};
