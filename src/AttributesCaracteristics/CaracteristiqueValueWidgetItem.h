#pragma once
// The tile of one attribute or characteristic value: its text, its number with the owner's
// unit, or its colour with its text, by the owner's value type.

#include "ChildIconItem.h"

class QLabel;

class CaracteristiqueValueWidgetItem : public ChildIconItem
{
    Q_OBJECT
public:
    explicit CaracteristiqueValueWidgetItem(ChildItemDocView* view);

    void load() override;
    QString text() const;

    // What a value shows: the colour (colour kind) and the localized text, the number and the
    // unit (numeric kind), or the localized text.
    static QString displayText(const Document* owner, const Document* value);

private:
    QLabel* mSwatch;
    QLabel* mLabel;
};
