#pragma once
// Base of the import wizard's progress slides: each starts empty, then follows a thread of the
// wizard.
#include "WizardSlideProgress.h"

class ThreadImportPresta;
class WizardImportPrestashopDialog;

class SlideImportProgress : public WizardSlideProgress
{
    Q_OBJECT
protected:
    SlideImportProgress(QWidget* parent, const QString& title);

    // The wizard holding the slide, null when it is another wizard or none.
    WizardImportPrestashopDialog* wizardDialog() const;
    // Empties both bars and the step's text, then follows `thread`'s progress.
    void followFromStart(ThreadImportPresta* thread);
};
