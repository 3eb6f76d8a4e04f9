#pragma once
// The payments frame, opened from a dashboard tile: the shop's payment methods and the switch
// that turns payments off (showcase mode). The switch is stored when the frame closes,
// whichever way it closes; a failed save is reported and keeps the frame open unless the
// merchant chooses to leave without it.
#include "FrameMarketBaseDialog.h"

class WidgetEditionPayments;

class FrameEditionPayments : public FrameMarketBaseDialog
{
    Q_OBJECT
public:
    explicit FrameEditionPayments(QWidget* parent = nullptr);

    WidgetEditionPayments* page() const { return mPage; }

public slots:
    void done(int result) override;

private:
    WidgetEditionPayments* mPage;
};
