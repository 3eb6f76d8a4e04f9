#pragma once
// The promotions frame, opened from the dashboard's "Discount management" tile: the promotions
// page, which saves each change at once.
#include "FrameMarketBaseDialog.h"

class WidgetGlobalPromotion;

class FrameEditionReglesPromotion : public FrameMarketBaseDialog
{
    Q_OBJECT
public:
    explicit FrameEditionReglesPromotion(QWidget* parent = nullptr);

    WidgetGlobalPromotion* page() const { return mPage; }
    static QString messageLeaveUnsaved();
    // Asked, after the refusal, when the frame is closed with a refused duration typed.
    static QString messageLeaveDuration();

public slots:
    // A change that could not be saved is saved again first; when that fails too the frame
    // closes only if the merchant agrees.
    void done(int result) override;

private:
    WidgetGlobalPromotion* mPage;
};
