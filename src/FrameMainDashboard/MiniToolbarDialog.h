#pragma once
// The lower top bar of the management dialogs: no Back, shown only when the dialog edits
// translated fields and the project has more than one language.

#include "ToolbarFrame.h"

class MiniToolbarDialog : public ToolbarFrame
{
    Q_OBJECT
public:
    explicit MiniToolbarDialog(QWidget* parent = nullptr);

    void refreshEnableMultilang() override;
};
