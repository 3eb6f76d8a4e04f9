#pragma once
// The Preferences window of the Tools menu: application language and update check.

#include "Dialog.h"

#include <QPointer>

class ApplicationLanguageWidget;
class AppUpdateSettingsWidget;

class PreferenceDialog : public Dialog
{
    Q_OBJECT
public:
    explicit PreferenceDialog(QWidget* parent = nullptr);

    // Saves both settings, then closes; Cancel saves nothing.
    void accept() override;

private:
    QPointer<ApplicationLanguageWidget> mApplicationLanguageWidget;
    QPointer<AppUpdateSettingsWidget> mAppUpdateSettingsWidget;
};
