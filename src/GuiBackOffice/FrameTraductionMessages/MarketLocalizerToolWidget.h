#pragma once
// The shop's message translation tool: the message tool with the filters that pick out the
// shop's e-mails (customer and vendor, subject and body), each explaining the placeholders an
// e-mail text may hold ("{{shop_name}}", "{{num_order}}"...). The same in both modes.
#include "LocalizerToolWidget.h"

class MarketLocalizerToolWidget : public LocalizerToolWidget
{
    Q_OBJECT
public:
    MarketLocalizerToolWidget(QWidget* parent, DataLocalizer::ModeLocalizer mode, const LocalizerToolInput& input);

    QList<FilteringMessageItemInfos> searchMessageFiltering() const override;
    // E-mail bodies are written on several lines, whatever their text holds now.
    bool isMultiLineMessage(const QString& key) const override;
};
