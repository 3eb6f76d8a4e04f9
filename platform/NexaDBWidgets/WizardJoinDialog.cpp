#include "WizardJoinDialog.h"

namespace {
CustomSettingNexaDBJoin& store()
{
    static CustomSettingNexaDBJoin settings;
    return settings;
}
} // namespace

void WizardJoinDialog::setCustomSettings(const CustomSettingNexaDBJoin& settings)
{
    store() = settings;
}

CustomSettingNexaDBJoin WizardJoinDialog::customSettings()
{
    return store();
}
