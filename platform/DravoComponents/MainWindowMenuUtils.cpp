/*
 * Adds the standard menus to a main window's menu bar and the standard actions to a menu. The menu
 * functions return null when the widget has no main window, and the action functions accept a null
 * menu and return null in turn, so a caller can chain them without checks. The work of an action
 * is done when it is triggered, with the log, change log or version read at that moment. The
 * product web site is the one state shared here, and it has to be set before its action is
 * inserted.
 */
#include "MainWindowMenuUtils.h"

#include "ApplicationVersionChecker.h"
#include "CoreApplicationUtils.h"
#include "LogUtils.h"
#include "MessageBoxDravo.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QVBoxLayout>

const char* const MainWindowMenuUtils::CHANGELOG_RESOURCE = ":/docs/CHANGELOG.txt";

namespace {

// A default QUrl is invalid, which is how insertVisitOfficialProductWebsiteAction() recognises
// that no site has been set.
QUrl gOfficialProductWebsite;

// MainWindowMenuUtils is not a QObject and has no tr() of its own; this one gives the texts below
// a translation context with the class's name.
QString tr(const char* text)
{
    return QCoreApplication::translate("MainWindowMenuUtils", text);
}

// A read-only text in a closable window.
void showText(QWidget* parent, const QString& title, const QString& text)
{
    // The dialog lives on the stack and exec() returns only once it is closed, so the layout, text
    // and buttons it owns go with it when the function ends.
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* edit = new QPlainTextEdit(text, &dialog);
    edit->setReadOnly(true);
    layout->addWidget(edit);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    // Close has the reject role, so the button box emits rejected() for it, not accepted().
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(box);
    dialog.resize(640, 420);
    dialog.exec();
}

} // namespace

// A widget that is itself a QMainWindow is returned as it is, even when embedded in another
// window. Otherwise its top-level window counts, and the result is null when that is something
// else, such as a dialog.
QMainWindow* MainWindowMenuUtils::mainWindowOf(QWidget* widget)
{
    if (!widget)
        return nullptr;
    if (auto* window = qobject_cast<QMainWindow*>(widget))
        return window;
    return qobject_cast<QMainWindow*>(widget->window());
}

// addMenu() appends, so the menus stand in the bar in the order of the calls.
QMenu* MainWindowMenuUtils::insertMenu(QWidget* widget, const QString& title)
{
    QMainWindow* window = mainWindowOf(widget);
    return window ? window->menuBar()->addMenu(title) : nullptr;
}

QMenu* MainWindowMenuUtils::insertMenuFile(QWidget* widget)
{
    return insertMenu(widget, tr("&File"));
}

QMenu* MainWindowMenuUtils::insertMenuDisplay(QWidget* widget)
{
    return insertMenu(widget, tr("&Display"));
}

QMenu* MainWindowMenuUtils::insertMenuTools(QWidget* widget)
{
    return insertMenu(widget, tr("&Tools"));
}

QMenu* MainWindowMenuUtils::insertMenuHelp(QWidget* widget)
{
    return insertMenu(widget, tr("&Help"));
}

QAction* MainWindowMenuUtils::insertQuitAction(QMenu* menu, QWidget* widget)
{
    if (!menu)
        return nullptr;
    QAction* action = menu->addAction(tr("&Quit"));
    action->setShortcut(QKeySequence::Quit);
    // On macOS, Qt uses the role to move the action to the application menu; the same goes for the
    // preferences and about roles below.
    action->setMenuRole(QAction::QuitRole);
    // Without a main window the widget itself is closed. close() sends a close event, so the
    // window can still refuse, for instance to keep unsaved work.
    QWidget* window = mainWindowOf(widget) ? mainWindowOf(widget) : widget;
    if (window)
        QObject::connect(action, &QAction::triggered, window, &QWidget::close);
    return action;
}

QAction* MainWindowMenuUtils::insertDebugAction(QMenu* menu, QWidget* widget)
{
    if (!menu)
        return nullptr;
    QAction* action = menu->addAction(tr("Debug log"));
    // The widget is the context object of the connection: once it is destroyed the lambda is no
    // longer called, so the captured pointer isn't used after that. The other actions with a
    // lambda rely on the same.
    QObject::connect(action, &QAction::triggered, widget, [widget] {
        QString text = tr("Log file: %1").arg(LogUtils::logFile()) + QStringLiteral("\n\n");
        text += LogUtils::recentLines().join(QLatin1Char('\n'));
        showText(widget, tr("Debug log"), text);
    });
    return action;
}

QAction* MainWindowMenuUtils::insertPreferenceAction(QMenu* menu, QObject* receiver, const char* slot)
{
    if (!menu)
        return nullptr;
    QAction* action = menu->addAction(tr("&Preferences..."));
    action->setShortcut(QKeySequence::Preferences);
    action->setMenuRole(QAction::PreferencesRole);
    // The slot arrives as SLOT() text, hence the string form of connect(), which checks the name
    // and signature only at run time. Without a receiver or slot the action is still added, and
    // the caller can connect it.
    if (receiver && slot)
        QObject::connect(action, SIGNAL(triggered()), receiver, slot);
    return action;
}

QAction* MainWindowMenuUtils::insertAboutAction(QMenu* menu, QWidget* widget)
{
    if (!menu)
        return nullptr;
    QAction* action = menu->addAction(tr("&About"));
    action->setMenuRole(QAction::AboutRole);
    QObject::connect(action, &QAction::triggered, widget, [widget] {
        const QString name = CoreApplicationUtils::applicationName();
        // One arg() call with four values replaces %1 to %4 in a single pass, so a name that
        // itself contains "%2" is left as it is.
        MessageBoxDravo::information(
            widget, tr("About %1").arg(name),
            tr("%1\nVersion %2 (%3)\n%4")
                .arg(name, CoreApplicationUtils::applicationVersion(),
                     CoreApplicationUtils::applicationRevision(),
                     CoreApplicationUtils::applicationCompanyName()),
            QMessageBox::Ok, QMessageBox::Ok);
    });
    return action;
}

QAction* MainWindowMenuUtils::insertCreditsAction(QMenu* menu, QWidget* widget)
{
    if (!menu)
        return nullptr;
    QAction* action = menu->addAction(tr("Credits"));
    QObject::connect(action, &QAction::triggered, widget, [widget] {
        // qVersion() gives the version of the Qt library loaded at run time, which can differ from
        // the one compiled against.
        showText(widget, tr("Credits"),
                 tr("Built with Qt %1 (LGPL-3), SQLite (public domain), libcurl (curl licence)"
                    " and QuaZip (LGPL-2.1).\n"
                    "Font: Open Sans (Apache License 2.0).\n"
                    "Icons: Adwaita icon theme (CC-BY-SA-3.0 or LGPL-3).")
                     .arg(QLatin1String(qVersion())));
    });
    return action;
}

QAction* MainWindowMenuUtils::insertChangeLogsAction(QMenu* menu, QWidget* widget)
{
    if (!menu)
        return nullptr;
    QAction* action = menu->addAction(tr("Change log"));
    QObject::connect(action, &QAction::triggered, widget, [widget] {
        QFile file{QString::fromLatin1(CHANGELOG_RESOURCE)};
        // A resource that can't be opened is no error for the user: a sentence with the current
        // version is shown in place of the log.
        const QString text = file.open(QIODevice::ReadOnly)
            ? QString::fromUtf8(file.readAll())
            : tr("Version %1: no change log is available.")
                  .arg(CoreApplicationUtils::applicationVersion());
        showText(widget, tr("Change log"), text);
    });
    return action;
}

QAction* MainWindowMenuUtils::insertVisitOfficialProductWebsiteAction(QMenu* menu, QWidget* widget)
{
    if (!menu)
        return nullptr;
    QAction* action = menu->addAction(tr("Visit the product web site"));
    // Decided once, on insertion: setOfficialProductWebsite() has to be called earlier for the
    // action to be enabled. The address itself is read again at each click.
    action->setEnabled(gOfficialProductWebsite.isValid());
    QObject::connect(action, &QAction::triggered, widget,
                     [] { QDesktopServices::openUrl(gOfficialProductWebsite); });
    return action;
}

QAction* MainWindowMenuUtils::insertCheckUpdateAction(QMenu* menu, QWidget* widget)
{
    if (!menu)
        return nullptr;
    QAction* action = menu->addAction(tr("Check for updates"));
    QObject::connect(action, &QAction::triggered, widget,
                     [widget] { ApplicationVersionChecker::checkUpdate(widget); });
    return action;
}

void MainWindowMenuUtils::setOfficialProductWebsite(const QUrl& url)
{
    gOfficialProductWebsite = url;
}

QUrl MainWindowMenuUtils::officialProductWebsite()
{
    return gOfficialProductWebsite;
}
