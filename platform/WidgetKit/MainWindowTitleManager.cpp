/*
 * Holds the parts of the window title and pushes them to the window: each setter stores its value,
 * then refresh() writes title and modified flag together. Values set before a window is known are
 * kept and applied once setMainWindow() receives one.
 */
#include "MainWindowTitleManager.h"

#include "CoreApplicationUtils.h"

#include <QCoreApplication>
#include <QMainWindow>

MainWindowTitleManager* MainWindowTitleManager::instance()
{
    static QPointer<MainWindowTitleManager> manager;
    // The application object is the parent and deletes the manager; the QPointer then reads null
    // instead of dangling.
    if (!manager)
        manager = new MainWindowTitleManager(QCoreApplication::instance());
    return manager;
}

MainWindowTitleManager::MainWindowTitleManager(QObject* parent)
    : QObject(parent)
{
}

void MainWindowTitleManager::setMainWindow(QMainWindow* window)
{
    mMainWindow = window;
    refresh();
}

QString MainWindowTitleManager::title() const
{
    QString name = CoreApplicationUtils::applicationName();
    if (name.isEmpty())
        name = QCoreApplication::applicationName();
    // "[*]" is where Qt shows the modification mark.
    QString text = name + QStringLiteral("[*]");
    if (!mSubTitle.isEmpty())
        text += QStringLiteral(" - ") + mSubTitle;
    return text;
}

void MainWindowTitleManager::setSubTitle(const QString& subTitle)
{
    mSubTitle = subTitle;
    refresh();
}

void MainWindowTitleManager::setModificationPending(bool pending)
{
    mModificationPending = pending;
    refresh();
}

void MainWindowTitleManager::refresh()
{
    if (!mMainWindow)
        return;
    mMainWindow->setWindowTitle(title());
    // Qt shows the mark only through the "[*]" placeholder, so the title holding it is set first.
    mMainWindow->setWindowModified(mModificationPending);
}
