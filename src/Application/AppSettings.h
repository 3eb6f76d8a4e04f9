#pragma once
// The application's settings object: installed as the UserApplicationSettings of the whole
// program (recent projects, window geometry, documents path) while the QApplication is built.

#include "UserApplicationSettings.h"

class AppSettings : public UserApplicationSettings
{
    Q_OBJECT
public:
    // The singleton, created and loaded on first use; null when another settings object was
    // installed first.
    static AppSettings* settings();

    void sync() override;

    // Tells the user, on parent, that the settings file could not be read and where it was
    // kept; nothing when settings loaded without a problem.
    static void warnLoadError(QWidget* parent, const UserApplicationSettings* settings);

private:
    AppSettings();
};
