#pragma once
// Wording shared by the editors of translated messages and the frames' toolbars.

#include <QString>

class LocalizerToolWidget
{
public:
    // Text of the save buttons.
    static QString saveButtonLabel();
};
