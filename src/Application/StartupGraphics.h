#pragma once
// The window system started without OpenGL. No window of the program draws with OpenGL, yet Qt's
// X11 plugin loads the OpenGL libraries and the driver behind them (tens of milliseconds and
// dozens of libraries) while the first window is made, unless QT_XCB_GL_INTEGRATION says "none".
// The variable is set only for the platform's start and removed once the application exists, so
// the programs the application starts (a browser, a file manager) get the environment it got.
//     StartupGraphics::skipOpenGL();
//     QApplication app(argc, argv);
//     StartupGraphics::restoreEnvironment();
// A value the user set (another integration, or "none") is kept and left in place.

class StartupGraphics
{
public:
    static const char* const ENV_GL_INTEGRATION;

    // Before the QApplication exists.
    static void skipOpenGL();
    // Once the QApplication exists: removes what skipOpenGL() set.
    static void restoreEnvironment();

private:
    static bool sSet;
};
