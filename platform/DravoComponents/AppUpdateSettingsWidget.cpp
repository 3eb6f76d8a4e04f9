/*
 * Shows a check box that starts from the stored setting; ticking it changes nothing there until
 * save() is called.
 */
#include "AppUpdateSettingsWidget.h"

#include "UserApplicationSettings.h"

#include <QCheckBox>
#include <QVBoxLayout>

AppUpdateSettingsWidget::AppUpdateSettingsWidget(QWidget* parent)
    : QWidget(parent)
    , mCheckUpdate(new QCheckBox(tr("Check for updates at start-up"), this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mCheckUpdate);
    mCheckUpdate->setChecked(UserApplicationSettings::settings()->checkUpdateAtStartup());
}

bool AppUpdateSettingsWidget::checkUpdateAtStartup() const
{
    return mCheckUpdate->isChecked();
}

void AppUpdateSettingsWidget::save()
{
    UserApplicationSettings* settings = UserApplicationSettings::settings();
    // An unchanged choice skips the setter, so saving an untouched page doesn't set the value
    // again.
    if (settings->checkUpdateAtStartup() != checkUpdateAtStartup())
        settings->setCheckUpdateAtStartup(checkUpdateAtStartup());
}
