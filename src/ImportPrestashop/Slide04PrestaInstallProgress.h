#pragma once
// Fourth slide of the import wizard: the import's progress, step by step and row by row.
#include "SlideImportProgress.h"

class Slide04PrestaInstallProgress : public SlideImportProgress
{
    Q_OBJECT
public:
    explicit Slide04PrestaInstallProgress(QWidget* parent = nullptr);

    void onSlideShow() override;
};
