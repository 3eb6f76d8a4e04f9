/*
 * Shows the error kept in the wizard's shared state each time the slide appears, or a general
 * sentence when that text is empty.
 */
#include "SlideImportError.h"

#include "WizardImportPrestashopDialog.h"

SlideImportError::SlideImportError(QWidget* parent)
    : WizardSlideError(parent)
{
}

void SlideImportError::onSlideShow()
{
    if (auto* wizard = qobject_cast<WizardImportPrestashopDialog*>(parentWizard())) {
        const QString error = wizard->wizardInfos().mError;
        setErrorString(error.isEmpty() ? tr("The import stopped.") : error);
    }
}
