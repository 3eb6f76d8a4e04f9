#pragma once
// What the program does before the merchant can open a list, so that a benchmark's first list
// pays what it pays in the program and no more: the program's own start (StartupSequence, less
// the log file, the version check and the clean-ups of folders and hosts, the keyword index's
// progress, shown only by a project's first opening, which a benchmark does itself, and the
// program's identity, which would name the benchmark's temporary folders), then the
// main window made as the program makes it: the project manager shown, the project opened from
// it, and the dashboard painted.
//     prepareBenchRun();
//     startProgramBeforeApplication();
//     QApplication app(argc, argv);
//     startProgramAfterApplication(settingsFolder);
//     ...
//     ProgramMainWindow program(projectFolder);
//     QWidget* page = program.newPage(); // a page of the frame stack, on screen: the list's host
#include "ApplicationUtils.h"
#include "FrameDialogMgr.h"
#include "MainWindow.h"
#include "ProjectManagerDialog.h"
#include "ProjectShop.h"
#include "StartupSequence.h"
#include "WindowSwitcherDialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

inline void startProgramBeforeApplication()
{
    StartupSequence::beforeApplication(StartupSequence::BenchmarkSteps);
}

// The program's settings and data kept in `folder`, not the user's.
inline void startProgramAfterApplication(const QString& folder)
{
    qputenv(ApplicationUtils::ENV_SETTINGS_DIR, QFile::encodeName(QDir(folder).filePath(QStringLiteral("settings"))));
    qputenv(ApplicationUtils::ENV_DATA_DIR, QFile::encodeName(QDir(folder).filePath(QStringLiteral("data"))));
    StartupSequence::afterApplication(StartupSequence::BenchmarkSteps);
}

// The main window on screen with its dashboard, `projectFolder` opened (a new connection) from
// the project manager as the merchant's choice opens it. opened() tells whether it was.
class ProgramMainWindow
{
public:
    explicit ProgramMainWindow(const QString& projectFolder)
    {
        QTimer::singleShot(0, [projectFolder]() {
            auto* dialog = qobject_cast<ProjectManagerDialog*>(QApplication::activeModalWidget());
            if (dialog && !dialog->openProjectDir(projectFolder, false))
                dialog->reject();
        });
        mWindow.reset(new MainWindow);
        if (WindowSwitcherDialog::forceQuitApp() || !ProjectShop::instance()->activeLocalDB())
            return;
        mWindow->show();
        mWindow->activateWindow();
        mWindow->raise();
        mOpened = QTest::qWaitForWindowExposed(mWindow.get());
        QApplication::processEvents();
    }
    ~ProgramMainWindow()
    {
        mWindow.reset();
        if (ProjectShop::instance())
            ProjectShop::instance()->closeProject();
    }

    bool opened() const { return mOpened; }
    MainWindow* window() const { return mWindow.get(); }

    // An empty page shown over the dashboard in the frame stack, painted: where a list opens.
    QWidget* newPage()
    {
        QStackedWidget* stack = FrameDialogMgr::instance()->stack();
        auto* page = new QWidget;
        new QVBoxLayout(page);
        stack->addWidget(page);
        stack->setCurrentWidget(page);
        QApplication::processEvents();
        return page;
    }

private:
    std::unique_ptr<MainWindow> mWindow;
    bool mOpened = false;
};
