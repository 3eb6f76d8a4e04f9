#pragma once
// A merchant's keyboard: keys go to the window on screen, which hands them to its focused
// widget, through the shortcuts, event filters and default buttons on the way (a key sent
// straight to an inner widget skips all of them). The field is first clicked into, as the
// merchant does, so only a visible and enabled field gets the keys.
#include "MerchantClicks.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <QtTest>

// The window `widget` is shown in; null (the test failed) when it has none on screen.
inline QWindow* merchantKeyboardWindow(QWidget* widget, const char* file, int line)
{
    QWindow* window = widget ? widget->window()->windowHandle() : nullptr;
    if (!window || !window->isVisible()) {
        QTest::qFail("can't type: the field is in no window on screen", file, line);
        return nullptr;
    }
    return window;
}

// Presses `key` (with `modifiers`) on the keyboard of the window `widget` is in.
inline bool merchantKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                        const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    QWindow* window = merchantKeyboardWindow(widget, file, line);
    if (!window)
        return false;
    QTest::keyClick(window, key, modifiers);
    return true;
}

// Clicks into `field` and types `text` through its window; with `replace`, what the field held
// is selected first (Ctrl+A) so that the typing replaces it.
inline bool merchantType(QWidget* field, const QString& text, bool replace = false,
                         const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    // The merchant types into the window in front.
    QWidget* top = field ? field->window() : nullptr;
    if (top && top->isVisible() && !top->isActiveWindow()) {
        top->activateWindow();
        if (!QTest::qWaitForWindowActive(top, 2000)) {
            QTest::qFail("can't type: the field's window does not come to the front", file, line);
            return false;
        }
    }
    if (!merchantClick(field, Qt::LeftButton, Qt::KeyboardModifiers(), QPoint(), file, line))
        return false;
    QWindow* window = merchantKeyboardWindow(field, file, line);
    if (!window)
        return false;
    if (!field->hasFocus()) {
        QTest::qFail(qPrintable(QStringLiteral("can't type: ") + clickedWidgetName(field)
                                + QStringLiteral(" takes no focus when clicked")),
                     file, line);
        return false;
    }
    if (replace)
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : text) {
        const Qt::Key key = c.isLetterOrNumber() && c.unicode() < 128 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, window, key, QString(c), Qt::NoModifier);
    }
    return true;
}
