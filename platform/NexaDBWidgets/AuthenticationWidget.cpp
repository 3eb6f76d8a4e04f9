/*
 * Holds one program-wide authentication settings object, created on first use and
 * default-constructed until setCustomSettings() assigns over it.
 */
#include "AuthenticationWidget.h"

namespace {
CustomSettingAuthentication& store()
{
    static CustomSettingAuthentication settings;
    return settings;
}
} // namespace

void AuthenticationWidget::setCustomSettings(const CustomSettingAuthentication& settings)
{
    store() = settings;
}

CustomSettingAuthentication AuthenticationWidget::customSettings()
{
    return store();
}
