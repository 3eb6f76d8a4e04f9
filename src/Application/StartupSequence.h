#pragma once
// The program's start, in two steps around the QApplication: what main() does before its first
// window, and what a benchmark does to start as the program does (StartupSequence::BenchmarkSteps
// leaves out what writes the user's log, asks for updates, cleans folders and hosts, shows the
// long work's progress, quits on SIGTERM or answers the start-up probe, and the program's
// identity, which would name the benchmark's temporary folders).
//     StartupSequence::beforeApplication();
//     QApplication app(argc, argv);
//     StartupSequence::afterApplication();
//     MainWindow window; // the project manager first
#include <QFlags>

class StartupSequence
{
public:
    enum Step {
        // The log file in the data folder (TM_LOG_FILE or "logs/tessaline.log").
        LogFile = 0x1,
        // The check for a newer version.
        VersionCheck = 0x2,
        // The modules' web folder emptied, abandoned project copies and an interrupted import's
        // leftovers on its host removed.
        CleanUps = 0x4,
        // The long work of a project's opening (its check, its first keyword index) shown, off the
        // GUI thread, with its Stop.
        LongWorkProgress = 0x8,
        // The start-up probe, when TM_STARTUP_PROBE asks for it.
        ShownProbe = 0x10,
        // The program's name, company, version and revision, which name its folders and settings.
        Identity = 0x20,
        // SIGTERM and the desktop session's end close the project and quit as Ctrl+Q does.
        SessionEnd = 0x40,
    };
    Q_DECLARE_FLAGS(Steps, Step)
    static const Steps AllSteps;
    static const Steps BenchmarkSteps;

    // Before the QApplication exists: the program's identity when asked, its settings, the window
    // system without OpenGL, the system's font configuration loading on a thread.
    static void beforeApplication(Steps steps = AllSteps);
    // Once the QApplication exists: what the first window needs, and the given steps.
    static void afterApplication(Steps steps = AllSteps);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(StartupSequence::Steps)
