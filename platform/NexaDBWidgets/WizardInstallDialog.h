#pragma once
#include "CustomSettingNexaDBInstall.h"

// Wizard that installs a project on its server. The application gives its wording once
// at start-up.
class WizardInstallDialog
{
public:
    static void setCustomSettings(const CustomSettingNexaDBInstall& settings);
    static CustomSettingNexaDBInstall customSettings();
};
