/*
 * Adds one string, mDummy, to the inherited project settings: synced after the base class's
 * values, cleared before the base reset.
 */
#include "ProjectSettings.h"

ProjectSettings* ProjectSettings::settings()
{
    if (!mSettings)
        mSettings = new ProjectSettings();
    return dynamic_cast<ProjectSettings*>(mSettings);
}

void ProjectSettings::sync()
{
    UserProjectSettings::sync();
    SContext::syncMember<QString>(context(), QStringLiteral("dummy"), mDummy);
}

void ProjectSettings::reset()
{
    mDummy.clear();
    UserProjectSettings::reset();
}
