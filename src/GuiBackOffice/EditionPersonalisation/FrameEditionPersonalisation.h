#pragma once
// The shop design frame, opened from a dashboard tile: the design page
// (WidgetEditionPersonalisation), which stores every change at once; closing stores nothing more.
#include "FrameMarketBaseDialog.h"

class WidgetEditionPersonalisation;

class FrameEditionPersonalisation : public FrameMarketBaseDialog
{
    Q_OBJECT
public:
    explicit FrameEditionPersonalisation(QWidget* parent = nullptr);

    WidgetEditionPersonalisation* page() const { return mPage; }

private:
    WidgetEditionPersonalisation* mPage;
};
