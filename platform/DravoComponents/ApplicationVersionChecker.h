#pragma once
// Checks for a newer version of the application. This build has no update server to ask:
// the checks say so (in the log at start-up, in a box when the user asks).

class QWidget;

class ApplicationVersionChecker
{
public:
    // At start-up, without any window: a log line.
    static void applicationStartCheck();
    // Asked by the user (Help menu): tells the user on parent.
    static void checkUpdate(QWidget* parent);
};
