#pragma once
// The general shop settings frame, opened from a dashboard tile: the general settings page
// (WidgetGeneral), stored when the frame closes, whichever way it closes. When the store fails
// the frame says why and stays open unless the merchant chooses to leave without saving.
#include "FrameMarketBaseDialog.h"

class WidgetGeneral;

class FrameGeneral : public FrameMarketBaseDialog
{
    Q_OBJECT
public:
    explicit FrameGeneral(QWidget* parent = nullptr);

    WidgetGeneral* page() const { return mPage; }

public slots:
    void done(int result) override;

private:
    WidgetGeneral* mPage;
};
