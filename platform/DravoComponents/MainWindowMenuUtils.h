#pragma once
// The standard menus and actions of the application's main window. Menus are added to the
// menu bar of widget's main window (nothing happens when widget is not in a QMainWindow).

#include <QString>
#include <QUrl>

class QAction;
class QMainWindow;
class QMenu;
class QObject;
class QWidget;

class MainWindowMenuUtils
{
public:
    static QMenu* insertMenuFile(QWidget* widget);
    static QMenu* insertMenuDisplay(QWidget* widget);
    static QMenu* insertMenuTools(QWidget* widget);
    static QMenu* insertMenuHelp(QWidget* widget);

    // Closes the main window, which ends the application.
    static QAction* insertQuitAction(QMenu* menu, QWidget* widget);
    // Shows the recent lines of the application's log and the path of its log file.
    static QAction* insertDebugAction(QMenu* menu, QWidget* widget);
    // Calls receiver's slot (SLOT() text).
    static QAction* insertPreferenceAction(QMenu* menu, QObject* receiver, const char* slot);
    static QAction* insertAboutAction(QMenu* menu, QWidget* widget);
    static QAction* insertCreditsAction(QMenu* menu, QWidget* widget);
    static QAction* insertChangeLogsAction(QMenu* menu, QWidget* widget);
    // Disabled while no web site is set (setOfficialProductWebsite).
    static QAction* insertVisitOfficialProductWebsiteAction(QMenu* menu, QWidget* widget);
    static QAction* insertCheckUpdateAction(QMenu* menu, QWidget* widget);

    static void setOfficialProductWebsite(const QUrl& url);
    static QUrl officialProductWebsite();

    // The change log shown by the change-log action (a resource, one entry per version).
    static const char* const CHANGELOG_RESOURCE;

private:
    static QMainWindow* mainWindowOf(QWidget* widget);
    static QMenu* insertMenu(QWidget* widget, const QString& title);
};
