#pragma once
// The orders and customers frame, opened from a dashboard tile: for now titled, with its toolbar
// and Back, telling that it is not available yet.
#include "FrameMarketBaseDialog.h"

class FrameEditionClientsCommandes : public FrameMarketBaseDialog
{
    Q_OBJECT
public:
    explicit FrameEditionClientsCommandes(QWidget* parent = nullptr);
};
