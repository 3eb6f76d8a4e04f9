/*
 * Gives a form that overrides nothing a neutral behaviour, and offers derived forms two ways to
 * clean typed text.
 */
#include "ModuleSettingsWidget.h"

ModuleSettingsWidget::ModuleSettingsWidget(QWidget* parent) : QWidget(parent)
{
}

ModuleSettingsWidget::~ModuleSettingsWidget() = default;

void ModuleSettingsWidget::retrieveValues(ModuleSettings* settings)
{
    Q_UNUSED(settings);
}

bool ModuleSettingsWidget::saveValues(ModuleSettings* settings)
{
    Q_UNUSED(settings);
    return false;
}

QSize ModuleSettingsWidget::dialogFixedSize() const
{
    return QSize(-1, -1);
}

QString ModuleSettingsWidget::plainText(const QString& typed)
{
    // "  Main   street " becomes "Main street"; tabs and line breaks turn into single spaces too.
    return typed.simplified();
}

QString ModuleSettingsWidget::secretText(const QString& typed)
{
    // " ab  c " becomes "ab  c".
    return typed.trimmed();
}
