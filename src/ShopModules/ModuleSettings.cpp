#include "ModuleSettings.h"

ModuleSettings::ModuleSettings()
    : Serializable(true)
{
}

ModuleSettings::~ModuleSettings() = default;

bool ModuleSettings::settingsAreCorrectlyFilled() const
{
    return true;
}
