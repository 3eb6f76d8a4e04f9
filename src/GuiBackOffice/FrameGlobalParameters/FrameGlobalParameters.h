#pragma once
// The languages and currencies frame, opened from a dashboard tile: the shop's languages
// (added, edited, ordered and removed, each change stored at once) and its currency. Closing it
// makes the project check its editing language against the languages left.
#include "FrameMarketBaseDialog.h"

class WidgetGlobalParameters;

class FrameGlobalParameters : public FrameMarketBaseDialog
{
    Q_OBJECT
public:
    explicit FrameGlobalParameters(QWidget* parent = nullptr);

    WidgetGlobalParameters* page() const { return mPage; }

public slots:
    void done(int result) override;

private:
    WidgetGlobalParameters* mPage;
};
