#pragma once
// A modal window shown instead of the main window (the project manager): it runs before the
// main window is ever shown, and again over it later. Leaving it without accept() means the
// user quits the application.

#include "DialogBase.h"

class WindowSwitcherDialog : public DialogBase
{
    Q_OBJECT
public:
    explicit WindowSwitcherDialog(QWidget* parent = nullptr);

    // The run made from the main window's constructor, before that window is shown.
    int execFromContructor();
    // Hides the parent's window during the run and shows it again once accepted. Returns 0
    // when the dialog was left without accept().
    int exec() override;

    // True after the user left the last run without accept().
    static bool forceQuitApp();

public slots:
    void accept() override;

private:
    int run(bool hideParentWindow);
};
