#pragma once
#include "CustomSettingNexaDBJoin.h"

// Wizard that joins a project installed on a server. The application gives its wording
// once at start-up.
class WizardJoinDialog
{
public:
    static void setCustomSettings(const CustomSettingNexaDBJoin& settings);
    static CustomSettingNexaDBJoin customSettings();
};
