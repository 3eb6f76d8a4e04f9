/*
 * Fixes the bar's height at 40 and builds its save button from the label LocalizerToolWidget
 * supplies.
 */
#include "ToolbarSecondaryFrame.h"

#include "Button.h"
#include "LocalizerToolWidget.h"

ToolbarSecondaryFrame::ToolbarSecondaryFrame(QWidget* parent)
    : FlatToolbar(parent)
{
    setBarHeight(40);
}

Button* ToolbarSecondaryFrame::addSaveButton()
{
    return addButton(LocalizerToolWidget::saveButtonLabel(), QString());
}
