#pragma once
#include <QString>

#include <functional>

// Work the caller waits for that may last long on a large project (its whole database file read
// for damage, its keyword index filled). The GUI installs a runner that does it on a worker thread
// while a progress box says what is done and why, painted throughout; without a runner, or called
// away from the GUI thread, the work is done on the calling thread.
//
// The work may thus run on another thread than its caller's: it uses that thread's connections
// only (SqliteQueryMultiThread), and closes them before it returns.
class LongWork
{
public:
    // How far the work is: `done` of `total` (total 0: not known). Callable from the work's thread.
    using Progress = std::function<void(long long done, long long total)>;
    using Work = std::function<bool(const Progress& progress)>;
    // Runs the work to its end and returns its result; `title` and `text` are what the box shows.
    using Runner = std::function<bool(const QString& title, const QString& text, const Work& work)>;

    static bool run(const QString& title, const QString& text, const Work& work);
    // Whether a work is being run (the caller waits for it).
    static bool isRunning();
    // One runner for the process (none: the work runs on the caller's thread).
    static void setRunner(Runner runner);
    static Runner runner();
};
