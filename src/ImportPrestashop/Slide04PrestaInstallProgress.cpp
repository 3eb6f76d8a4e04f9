#include "Slide04PrestaInstallProgress.h"

#include "WizardImportPrestashopDialog.h"

Slide04PrestaInstallProgress::Slide04PrestaInstallProgress(QWidget* parent)
    : WizardSlideProgress(parent, tr("Shop import progress"))
{
}

void Slide04PrestaInstallProgress::onSlideShow()
{
    auto* wizard = qobject_cast<WizardImportPrestashopDialog*>(parentWizard());
    if (!wizard)
        return;
    // A new import after an error: nothing of the last one shows.
    setProgress(0);
    setSubProgress(0);
    setSubProgress(QString());
    connectProgressThread(wizard->thread());
}
