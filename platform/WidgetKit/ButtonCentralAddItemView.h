#pragma once
// The add button shown in the middle of an empty view: the view shows it while it has
// nothing to show and keeps it centred when it is resized.

#include "Button.h"

class ButtonCentralAddItemView : public Button
{
    Q_OBJECT
public:
    // A child of `view`, hidden until the view shows it.
    ButtonCentralAddItemView(const QString& text, QWidget* view);

    // Moves the button to the centre of `view` (its viewport for a scroll area).
    void putInViewCenter(QWidget* view);
};
