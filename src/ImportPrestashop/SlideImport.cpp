/*
 * Gives a slide access to the import wizard through a checked cast of its parent wizard. The
 * shared state and the thread are both reached through that cast, so callers must expect null.
 */
#include "SlideImport.h"

#include "WizardImportPrestashopDialog.h"

SlideImport::SlideImport(QWidget* parent)
    : WizardSlide(parent)
{
}

WizardImportPrestashopDialog* SlideImport::wizardDialog() const
{
    return qobject_cast<WizardImportPrestashopDialog*>(parentWizard());
}

ImportWizardInfos* SlideImport::wizardInfos() const
{
    WizardImportPrestashopDialog* wizard = wizardDialog();
    return wizard ? &wizard->wizardInfos() : nullptr;
}

ThreadImportPresta* SlideImport::thread() const
{
    WizardImportPrestashopDialog* wizard = wizardDialog();
    return wizard ? wizard->thread() : nullptr;
}
