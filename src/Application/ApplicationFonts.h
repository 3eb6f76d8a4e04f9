#pragma once
// The program's own fonts (Open Sans, carried in the resources), registered in two steps so that
// the project manager shows sooner: first the faces it draws with (regular and light), then the
// rest (bold, which the dashboard's tiles use) once it is left, before the main window is built.
// Each step registers its fonts once per process, however often it is called.
// The system's font configuration (fontconfig reads its files and caches: 3 to 5 ms) is loaded on a
// thread of its own while the QApplication is made, instead of on the main thread at the first
// font use. The thread reads the environment: it must be done before the environment changes.
//     StartupGraphics::skipOpenGL();
//     ApplicationFonts::loadSystemConfiguration();
//     QApplication app(argc, argv);
//     ApplicationFonts::waitForSystemConfiguration();
//     StartupGraphics::restoreEnvironment();

class ApplicationFonts
{
public:
    // Starts loading the system's font configuration on a thread, once per process; not when Qt
    // changes the environment while the QApplication is made (a desktop's start-up notification).
    static void loadSystemConfiguration();
    // Returns once that thread is done (at once when none runs). Registering fonts waits too.
    static void waitForSystemConfiguration();
    // The faces the project manager draws with.
    static void registerProjectManagerFonts();
    // The faces that only the main window uses; with the project manager's faces if not done yet.
    static void registerMainWindowFonts();
};
