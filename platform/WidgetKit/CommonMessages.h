#pragma once
// Texts shared by many windows: button labels and common field names, translated in the
// context "CommonMessages".

#include <QString>

class CommonMessages
{
public:
    static QString labelButtonRemove();
    static QString labelButtonOpen();
    static QString labelButtonModify();
    static QString labelCurrency();
};
