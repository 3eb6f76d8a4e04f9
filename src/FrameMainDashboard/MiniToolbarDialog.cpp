#include "MiniToolbarDialog.h"

MiniToolbarDialog::MiniToolbarDialog(QWidget* parent)
    : ToolbarFrame(parent)
{
    setFixedHeight(35);
    enableBackButton(false);
    // The base constructor ran only its own refresh.
    refreshEnableMultilang();
}

void MiniToolbarDialog::refreshEnableMultilang()
{
    ToolbarFrame::refreshEnableMultilang();
    setVisible(mMultilang && mListButtonsLang.size() > 1);
}
