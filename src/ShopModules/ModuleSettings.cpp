/*
 * Gives settings without checks of their own neutral answers: completely filled, no problem to
 * report, no secret sealed elsewhere.
 */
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

QString ModuleSettings::problem() const
{
    return QString();
}

bool ModuleSettings::secretsOpenHere() const
{
    return true;
}
