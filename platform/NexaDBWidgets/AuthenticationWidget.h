#pragma once
#include "CustomSettingAuthentication.h"

// Server authentication widget. The application gives its wording once at start-up.
class AuthenticationWidget
{
public:
    static void setCustomSettings(const CustomSettingAuthentication& settings);
    static CustomSettingAuthentication customSettings();
};
