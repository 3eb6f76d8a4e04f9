#include "WizardInstallDialog.h"

namespace {
CustomSettingNexaDBInstall& store()
{
    static CustomSettingNexaDBInstall settings;
    return settings;
}
} // namespace

void WizardInstallDialog::setCustomSettings(const CustomSettingNexaDBInstall& settings)
{
    store() = settings;
}

CustomSettingNexaDBInstall WizardInstallDialog::customSettings()
{
    return store();
}
