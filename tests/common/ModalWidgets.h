#pragma once
// Reaching the windows that a click runs modally (dialogs, and frames run as dialogs): the
// action is queued before the click and runs from inside the modal window's own event loop.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <QtTest>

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

// Runs `action` on the next modal widget of class T to open, polled from the event loop; after
// five seconds without one, gives up and sets `missed`.
template <typename T>
void onNextModal(std::function<void(T*)> action, bool* missed = nullptr)
{
    auto* timer = new QTimer;
    auto elapsed = std::make_shared<QElapsedTimer>();
    elapsed->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, elapsed, action, missed] {
        T* widget = shownModal<T>();
        if (!widget && elapsed->elapsed() < 5000)
            return;
        timer->stop();
        timer->deleteLater();
        if (widget)
            action(widget);
        else if (missed)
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
