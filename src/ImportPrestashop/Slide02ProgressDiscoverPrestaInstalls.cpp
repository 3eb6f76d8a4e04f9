#include "Slide02ProgressDiscoverPrestaInstalls.h"

#include "WizardImportPrestashopDialog.h"

Slide02ProgressDiscoverPrestaInstalls::Slide02ProgressDiscoverPrestaInstalls(QWidget* parent)
    : WizardSlideProgress(parent, tr("Discover presta installs"))
{
}

void Slide02ProgressDiscoverPrestaInstalls::onSlideShow()
{
    auto* wizard = qobject_cast<WizardImportPrestashopDialog*>(parentWizard());
    if (!wizard)
        return;
    setProgress(0);
    setSubProgress(0);
    setSubProgress(QString());
    ThreadImportPresta* thread = wizard->newThread();
    // Followed before it starts: its first progress is not lost.
    connectProgressThread(thread);
    thread->start();
}
