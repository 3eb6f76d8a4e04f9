#pragma once
// A way for a start-up benchmark to tell when the project manager is on screen: with
// TM_STARTUP_PROBE set, once the project manager's window has been exposed and painted, the
// program prints "project manager shown" on its standard output and leaves the project manager,
// so it quits as if the user had closed it. Without the variable, nothing is installed.
#include <QObject>

class StartupProbe : public QObject
{
    Q_OBJECT
public:
    static const char* const ENV_VARIABLE;
    static const char* const SHOWN_LINE;

    // Installs the probe on the application when TM_STARTUP_PROBE is set.
    static void installIfAsked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit StartupProbe(QObject* parent);
    bool mShown = false;
};
