#pragma once
// Second slide of the import wizard: starts a new import thread, which searches the server for
// PrestaShop installations, and follows its progress. The thread's signals move the wizard on.
#include "SlideImportProgress.h"

class Slide02ProgressDiscoverPrestaInstalls : public SlideImportProgress
{
    Q_OBJECT
public:
    explicit Slide02ProgressDiscoverPrestaInstalls(QWidget* parent = nullptr);

    void onSlideShow() override;
};
