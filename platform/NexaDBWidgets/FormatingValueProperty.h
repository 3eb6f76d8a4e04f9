#pragma once

// How a list cell shows a value when its column gives no display conversion of its own.
class FormatingValueProperty
{
public:
    enum FormatingValueDisplay {
        DISPLAY_DEFAULT = 0,  // the value as text
        DISPLAY_TEXT = 1,     // text on one line (line breaks become blanks)
        DISPLAY_DATETIME = 2, // msecs since the epoch, shown as a local date and time
        DISPLAY_INTEGER = 3,  // integer, right-aligned
        DISPLAY_AMOUNT = 4    // number with two decimals, right-aligned
    };
};
