#include "Slide04PrestaInstallProgress.h"

#include "WizardImportPrestashopDialog.h"

Slide04PrestaInstallProgress::Slide04PrestaInstallProgress(QWidget* parent)
    : SlideImportProgress(parent, tr("Shop import progress"))
{
}

void Slide04PrestaInstallProgress::onSlideShow()
{
    // A new import after an error: nothing of the last one shows.
    if (WizardImportPrestashopDialog* wizard = wizardDialog())
        followFromStart(wizard->thread());
}
