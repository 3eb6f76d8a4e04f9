#include "ModuleSettings.h"

ModuleSettings::ModuleSettings()
    : Serializable(false)
{
}

ModuleSettings::~ModuleSettings() = default;

bool ModuleSettings::settingsAreCorrectlyFilled() const
{
    return true;
}

bool ModuleSettings::secretsOpenHere() const
{
    return true;
}
