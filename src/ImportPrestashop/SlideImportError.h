#pragma once
// The import wizard's error slide: why the discovery or the import stopped.
#include "WizardSlideError.h"

class SlideImportError : public WizardSlideError
{
    Q_OBJECT
public:
    explicit SlideImportError(QWidget* parent = nullptr);

    void onSlideShow() override;
};
