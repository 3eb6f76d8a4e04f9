#pragma once
#include <QCoreApplication>

// The long work a project's opening waits for (LongWork: its database file read for damage, its
// keyword index filled), done on a worker thread while the GUI thread shows a box that says what
// is done and why, with a bar (busy where no count is known), painted throughout. The box shows
// after a short while (small projects never see it) over the window the work was asked from, stays
// from the first work of a sequence to its last, and goes when they are done. Its Stop button, its
// Escape key and the close button of the window it lies over stop the work (LongWork::requestStop);
// the merchant's other clicks and keys are not taken meanwhile.
class LongWorkProgress
{
    Q_DECLARE_TR_FUNCTIONS(LongWorkProgress)

public:
    // How long the work runs before its box shows.
    static constexpr int SHOW_AFTER_MS = 300;
    // Installs the box as LongWork's runner (once the application exists). Work started away
    // from the GUI thread (a synchronisation) is done there and not shown.
    static void install();
};
