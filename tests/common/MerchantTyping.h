#pragma once
// A test's typing is a merchant's keyboard: keys go to the window that has the focus and from
// there to its focus widget, through the shortcuts, event filters, widgets and default buttons
// on the way, as a real key press does (a key sent straight to an inner widget skips the
// widgets that would have seen it first: an editable combo box, a dialog's default button).
// Where the merchant first clicks into a field, merchantTypeInto does so: only a visible and
// enabled field that takes the focus gets the keys.
#include "ConditionWait.h"
#include "MerchantClicks.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtTest>

// The window the keys go to; fails the test (null) when no window has the focus.
inline QWindow* merchantKeyWindow(const char* file, int line)
{
    QWindow* window = QGuiApplication::focusWindow();
    if (!window)
        QTest::qFail("can't type: no window has the focus", file, line);
    return window;
}

// One key press and release, with `modifiers`, in the focused window.
inline bool merchantKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                        const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    QWindow* window = merchantKeyWindow(file, line);
    if (!window)
        return false;
    QTest::keyClick(window, key, modifiers);
    return true;
}

// Types `text` in the focused window, one character after another; "\n" is Return.
inline bool merchantType(const QString& text, const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    for (const QChar c : text) {
        QWindow* window = merchantKeyWindow(file, line);
        if (!window)
            return false;
        if (c == QLatin1Char('\n'))
            QTest::keyClick(window, Qt::Key_Return);
        else if (c.unicode() < 0x80 && c.isPrint())
            QTest::keyClick(window, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    return true;
}

// Selects the whole text of the focused field, as Ctrl+A does.
inline bool merchantSelectAll(const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    return merchantKey(Qt::Key_A, Qt::ControlModifier, file, line);
}

// Brings `field`'s window to the front, clicks into the field and types `text`; with `replace`,
// what the field held is selected first so that the typing replaces it.
inline bool merchantTypeInto(QWidget* field, const QString& text, bool replace = false,
                             const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    // The merchant's click brings the field's window to the front. QWidget::isActiveWindow()
    // also holds for a dialog whose parent is active, and a window shown before may still take
    // the activation back on a busy machine: the application's active window decides.
    QWidget* top = field ? field->window() : nullptr;
    if (top && top->isVisible() && QApplication::activeWindow() != top) {
        top->activateWindow();
        if (!QTest::qWaitFor([top] { return QApplication::activeWindow() == top; }, CONDITION_WAIT_MS)) {
            QTest::qFail("can't type: the field's window does not come to the front", file, line);
            return false;
        }
    }
    if (!merchantClick(field, Qt::LeftButton, Qt::KeyboardModifiers(), QPoint(), file, line))
        return false;
    if (!field->hasFocus()) {
        QTest::qFail(qPrintable(QStringLiteral("can't type: ") + clickedWidgetName(field)
                                + QStringLiteral(" takes no focus when clicked")),
                     file, line);
        return false;
    }
    if (replace && !merchantSelectAll(file, line))
        return false;
    return merchantType(text, file, line);
}
