/*
 * Starts a discovery each time the slide is shown: a new thread is taken from the wizard, tied to
 * the progress bars and then started; outside an import wizard nothing happens.
 */
#include "Slide02ProgressDiscoverPrestaInstalls.h"

#include "ThreadImportPresta.h"
#include "WizardImportPrestashopDialog.h"

Slide02ProgressDiscoverPrestaInstalls::Slide02ProgressDiscoverPrestaInstalls(QWidget* parent)
    : SlideImportProgress(parent, tr("Discover presta installs"))
{
}

void Slide02ProgressDiscoverPrestaInstalls::onSlideShow()
{
    WizardImportPrestashopDialog* wizard = wizardDialog();
    if (!wizard)
        return;
    ThreadImportPresta* thread = wizard->newThread();
    // Followed before it starts: its first progress is not lost.
    followFromStart(thread);
    thread->start();
}
