#pragma once
// The shop design frame, opened from a dashboard tile: the design page
// (WidgetEditionPersonalisation), which stores every change at once. Leaving it (Back, the close
// box) takes a stock threshold still typed in its box; one the shop can't take is said, with
// the choice to stay and mend it (the default) or to leave the stored threshold as it is.
#include "FrameMarketBaseDialog.h"

class WidgetEditionPersonalisation;

class FrameEditionPersonalisation : public FrameMarketBaseDialog
{
    Q_OBJECT
public:
    explicit FrameEditionPersonalisation(QWidget* parent = nullptr);

    WidgetEditionPersonalisation* page() const { return mPage; }

public slots:
    void done(int result) override;

private:
    WidgetEditionPersonalisation* mPage;
};
