#include "Slide04PrestaInstallProgress.h"

#include "WizardImportPrestashopDialog.h"

Slide04PrestaInstallProgress::Slide04PrestaInstallProgress(QWidget* parent)
    : WizardSlideProgress(parent, tr("Shop import progress"))
{
}

void Slide04PrestaInstallProgress::onSlideShow()
{
    if (auto* wizard = qobject_cast<WizardImportPrestashopDialog*>(parentWizard()))
        connectProgressThread(wizard->thread());
}
