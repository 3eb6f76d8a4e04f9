#pragma once
// The shop design frame, opened from a dashboard tile: for now titled, with its toolbar
// and Back, telling that it is not available yet.
#include "FrameMarketBaseDialog.h"

class FrameEditionPersonalisation : public FrameMarketBaseDialog
{
    Q_OBJECT
public:
    explicit FrameEditionPersonalisation(QWidget* parent = nullptr);
};
