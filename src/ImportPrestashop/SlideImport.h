#pragma once
// Base of the import wizard's slides that read or write the wizard's shared state.
#include "WizardSlide.h"

struct ImportWizardInfos;
class ThreadImportPresta;
class WizardImportPrestashopDialog;

class SlideImport : public WizardSlide
{
    Q_OBJECT
public:
    explicit SlideImport(QWidget* parent = nullptr);

    // The wizard holding the slide, null when it is another wizard or none.
    WizardImportPrestashopDialog* wizardDialog() const;
    // That wizard's shared state, or null.
    ImportWizardInfos* wizardInfos() const;
    // That wizard's live thread, or null.
    ThreadImportPresta* thread() const;
};
