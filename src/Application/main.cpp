/*
 * Runs the start-up steps around the QApplication, then the main window's event loop. The nested
 * blocks destroy the window before the application, and the application before curl's initializer.
 */
#include "MainWindow.h"
#include "QtCurlInitializer.h"
#include "StartupSequence.h"
#include "WindowSwitcherDialog.h"

#include <QApplication>

int main(int argc, char** argv)
{
    StartupSequence::beforeApplication();
    int exitCode = 0;
    {
        QtCurlInitializer curl;
        QApplication app(argc, argv);
        StartupSequence::afterApplication();
        {
            MainWindow window;
            // When this is already true, exec() is skipped and exitCode stays 0.
            if (!WindowSwitcherDialog::forceQuitApp()) {
                window.show();
                window.activateWindow();
                window.raise();
                exitCode = app.exec();
            }
        }
    }
    return exitCode;
}
