#pragma once
#include <QString>

#include <functional>

// Work the caller waits for that may last long on a large project (its whole database file read
// for damage, its keyword index filled). The GUI installs a runner that does it on a worker thread
// while a progress box says what is done and why, painted throughout, with a Stop button; without
// a runner, or called away from the GUI thread, the work is done on the calling thread.
//
// The work may thus run on another thread than its caller's: it uses that thread's connections
// only (SqliteQueryMultiThread), and closes them before it returns.
//
// A work can be asked to stop (the box's Stop, SIGTERM): it reads stopRequested() as it goes and
// then returns false at once, leaving what it was making as it was before it started.
class LongWork
{
public:
    // How far the work is: `done` of `total` (total 0: not known, the bar is busy). Callable from
    // the work's thread.
    using Progress = std::function<void(long long done, long long total)>;
    using Work = std::function<bool(const Progress& progress)>;
    // Runs the work to its end and returns its result; `title` and `text` are what the box shows.
    using Runner = std::function<bool(const QString& title, const QString& text, const Work& work)>;

    // Works that make one for the merchant (a project's opening: its check, then its keyword
    // index), on the caller's thread: one box from the first to the last, one Stop for all. A
    // stop asked during one of them also stops the rest: each is then refused at once.
    class Sequence
    {
    public:
        Sequence();
        ~Sequence();
        Sequence(const Sequence&) = delete;
        Sequence& operator=(const Sequence&) = delete;
    };

    // False when the work failed or was stopped (see stopRequested()).
    static bool run(const QString& title, const QString& text, const Work& work);
    // Whether a work is being run (the caller waits for it; between the works of a sequence, the
    // caller's own steps, a question among them, are not).
    static bool isRunning();
    // Asks the work being run, and the rest of its sequence, to stop; nothing when none runs.
    static void requestStop();
    // Whether the work being run, or its sequence, was asked to stop. Callable from any thread.
    static bool stopRequested();
    // One runner for the process (none: the work runs on the caller's thread).
    static void setRunner(Runner runner);
    static Runner runner();
    // Told when the outermost sequence ends (the runner's box then goes); one for the process.
    static void setSequenceEnd(std::function<void()> handler);
};
