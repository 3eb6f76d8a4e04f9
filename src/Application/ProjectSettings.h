#pragma once
// The settings of the open project, opened on the project folder by the project manager and
// closed when the user goes back to it.

#include "UserProjectSettings.h"

#include <QString>

class ProjectSettings : public UserProjectSettings
{
public:
    // The singleton, created on first use (nothing is read until openProject); null when another
    // settings object was installed first.
    static ProjectSettings* settings();

    void sync() override;

    QString mDummy;

protected:
    void reset() override;

private:
    ProjectSettings() = default;
};
