#pragma once
// The message translation frame, opened from the dashboard's message tiles with the mode of
// the messages edited (1 the application's, 0 the administration's): for now titled, with its
// toolbar and Back, telling that it is not available yet.
#include "FrameMarketBaseDialog.h"

class FrameTraductionMessages : public FrameMarketBaseDialog
{
    Q_OBJECT
public:
    FrameTraductionMessages(QWidget* parent, int mode);
    int mode() const { return mMode; }

private:
    int mMode;
};
