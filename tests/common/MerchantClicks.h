#pragma once
// A test's clicks are a merchant's hand: they reach only what is on screen and enabled. A click
// on a hidden or disabled widget, or at a point of a widget that its parents clip away, fails
// the test and is not delivered, so no test passes through a control the merchant can't use.
// Before looking, the hand lets the screen settle (a widget just added to a shown layout shows)
// and scrolls the scroll areas to the control, as the merchant does.
#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>
#include <QWindow>
#include <QtTest>

// How a failed click names its widget: "QPushButton bt_add "Add"".
inline QString clickedWidgetName(const QWidget* widget)
{
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        name += QLatin1Char(' ') + widget->objectName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        if (!button->text().isEmpty())
            name += QStringLiteral(" \"") + button->text() + QLatin1Char('"');
    }
    return name;
}

// Why the merchant could not click `widget` at `pos` (its centre when null); empty when they could.
inline QString unclickableReason(const QWidget* widget, QPoint pos = QPoint())
{
    if (!widget)
        return QStringLiteral("there is no such widget");
    const QString name = clickedWidgetName(widget);
    if (!widget->isVisible())
        return name + QStringLiteral(" is hidden");
    if (!widget->isEnabled())
        return name + QStringLiteral(" is disabled");
    if (pos.isNull())
        pos = widget->rect().center();
    if (!widget->rect().contains(pos) || !widget->visibleRegion().contains(pos))
        return name + QStringLiteral(" is not on screen at (%1, %2)").arg(pos.x()).arg(pos.y());
    return QString();
}

// Scrolls the scroll areas around `widget` so that it shows, as the merchant scrolls to reach
// a control below the fold.
// Brings `widget` to the state the screen reaches before the merchant can look at it: a widget
// added to a shown layout is shown by a queued call (as that call does), and layouts lay out.
// Other queued calls and timers are left to the event loop.
inline void settleScreen(QWidget* widget)
{
    QList<QWidget*> chain;
    for (QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget())
        chain.prepend(w);
    for (QWidget* w : qAsConst(chain)) {
        if (!w->isVisible() && w->parentWidget()->isVisible()
            && !(w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide)))
            w->show();
    }
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// `pos` (in `widget`) is the point to bring into view; null: the whole widget.
inline void scrollIntoView(QWidget* widget, QPoint pos)
{
    for (QWidget* parent = widget ? widget->parentWidget() : nullptr; parent && !widget->isWindow();
         parent = parent->isWindow() ? nullptr : parent->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(parent);
        if (!area || !area->widget())
            continue;
        if (pos.isNull()) {
            area->ensureWidgetVisible(widget, 0, 0);
        } else {
            const QPoint inArea = widget->mapTo(area->widget(), pos);
            area->ensureVisible(inArea.x(), inArea.y(), 10, 10);
        }
    }
}

// Brings `widget` on screen as the merchant would reach it; fails the test (false) when they
// can't reach it at `pos`, naming `action` and reporting the failure at the caller's line.
inline bool reachForMerchant(QWidget* widget, QPoint pos, const char* action, const char* file, int line)
{
    settleScreen(widget);
    scrollIntoView(widget, pos);
    const QString reason = unclickableReason(widget, pos);
    if (reason.isEmpty())
        return true;
    QTest::qFail(qPrintable(QStringLiteral("can't %1: ").arg(QLatin1String(action)) + reason), file, line);
    return false;
}

// QTest::mouseClick for what the merchant can click; otherwise fails the test (false), no click.
inline bool merchantClick(QWidget* widget, Qt::MouseButton button = Qt::LeftButton,
                          Qt::KeyboardModifiers modifiers = Qt::KeyboardModifiers(), QPoint pos = QPoint(),
                          const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    if (!reachForMerchant(widget, pos, "click", file, line))
        return false;
    QTest::mouseClick(widget, button, modifiers, pos);
    return true;
}

// Shows `window` and waits until it is on screen: what a test clicks in it is then what the
// merchant sees.
inline bool showOnScreen(QWidget* window)
{
    window->show();
    return QTest::qWaitForWindowExposed(window);
}

// Clicks the tab of page `index` in `tabs`, under the same rule as merchantClick.
inline bool merchantClickTab(QTabWidget* tabs, int index, const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    QTabBar* bar = tabs->tabBar();
    if (index < 0 || index >= bar->count() || !bar->isTabVisible(index) || !bar->isTabEnabled(index)) {
        QTest::qFail(qPrintable(QStringLiteral("can't click the tab %1: it is not offered").arg(index)), file, line);
        return false;
    }
    return merchantClick(bar, Qt::LeftButton, Qt::KeyboardModifiers(), bar->tabRect(index).center(), file, line);
}

// Moves the pointer over `widget` (its centre), as the merchant does before clicking what only
// shows under the pointer.
inline void merchantHover(QWidget* widget)
{
    // Through the window, so that the widgets under the pointer get their enter and leave
    // events; from elsewhere first, as a move to where the pointer already is moves nothing.
    QWindow* window = widget->window()->windowHandle();
    if (!window)
        return;
    QTest::mouseMove(window, QPoint(1, 1));
    QTest::mouseMove(window, window->mapFromGlobal(widget->mapToGlobal(widget->rect().center())));
    QCoreApplication::processEvents();
}

// QTest::mouseDClick under the same rule.
inline bool merchantDoubleClick(QWidget* widget, Qt::MouseButton button = Qt::LeftButton,
                                Qt::KeyboardModifiers modifiers = Qt::KeyboardModifiers(), QPoint pos = QPoint(),
                                const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    if (!reachForMerchant(widget, pos, "double-click", file, line))
        return false;
    QTest::mouseDClick(widget, button, modifiers, pos);
    return true;
}

// Whether the merchant reaches `action`: shown by a widget on screen, or in a menu that they
// reach (a menu of the menu bar of a shown window, or its sub-menus).
inline bool actionOnScreen(const QAction* action, int depth = 0)
{
    for (const QWidget* widget : action->associatedWidgets()) {
        if (const auto* menu = qobject_cast<const QMenu*>(widget)) {
            if (depth < 8 && actionOnScreen(menu->menuAction(), depth + 1))
                return true;
        } else if (widget->isVisible()) {
            return true;
        }
    }
    return false;
}

// Triggers `action` as the merchant does, from a menu, a toolbar or its shortcut: it must be
// enabled and visible, and on screen or bound to a shortcut of a shown window.
inline bool merchantTrigger(QAction* action, const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    QString reason;
    if (!action)
        reason = QStringLiteral("there is no such action");
    else if (!action->isEnabled())
        reason = QStringLiteral("the action \"%1\" is disabled").arg(action->text());
    else if (!action->isVisible())
        reason = QStringLiteral("the action \"%1\" is hidden").arg(action->text());
    else if (!actionOnScreen(action) && action->shortcut().isEmpty())
        reason = QStringLiteral("the action \"%1\" is in no menu or widget on screen").arg(action->text());
    if (!reason.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("can't trigger: ") + reason), file, line);
        return false;
    }
    action->trigger();
    return true;
}
