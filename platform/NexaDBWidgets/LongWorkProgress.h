#pragma once
// The long work a project's opening waits for (LongWork: its database file read for damage, its
// keyword index filled), done on a worker thread while the GUI thread shows a box that says what
// is done and why, with a bar, painted throughout. The box shows after a short while (small
// projects never see it) over the window the work was asked from, and goes when the work is done:
// the work has no cancel. The merchant's input waits meanwhile.
class LongWorkProgress
{
public:
    // How long the work runs before its box shows.
    static constexpr int SHOW_AFTER_MS = 300;
    // Installs the box as LongWork's runner (once the application exists). Work started away
    // from the GUI thread (a synchronisation) is done there and not shown.
    static void install();
};
