#pragma once
// The second bar of a frame: its action buttons.

#include "FlatToolbar.h"

class Button;

class ToolbarSecondaryFrame : public FlatToolbar
{
    Q_OBJECT
public:
    explicit ToolbarSecondaryFrame(QWidget* parent = nullptr);

    // The caller connects the button's clicked() to its own save.
    Button* addSaveButton();
};
