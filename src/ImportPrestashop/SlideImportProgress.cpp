/*
 * Clears the bars and the step's text before connecting a thread, in that order, so that nothing
 * of an earlier run stays and no new progress is wiped.
 */
#include "SlideImportProgress.h"

#include "ThreadImportPresta.h"
#include "WizardImportPrestashopDialog.h"

SlideImportProgress::SlideImportProgress(QWidget* parent, const QString& title)
    : WizardSlideProgress(parent, title)
{
}

WizardImportPrestashopDialog* SlideImportProgress::wizardDialog() const
{
    return qobject_cast<WizardImportPrestashopDialog*>(parentWizard());
}

void SlideImportProgress::followFromStart(ThreadImportPresta* thread)
{
    setProgress(0);
    setSubProgress(0);
    setSubProgress(QString());
    connectProgressThread(thread);
}
