#pragma once
// The tile of one attribute or characteristic value: its colour, or its text or number with
// the owner's unit, then its caption.

#include "ChildIconItem.h"

class QLabel;

class CaracteristiqueValueWidgetItem : public ChildIconItem
{
    Q_OBJECT
public:
    explicit CaracteristiqueValueWidgetItem(ChildItemDocView* view);

    void load() override;
    QString text() const;
    bool swatchShown() const;

    // The text of a value of `owner`, as HTML (empty for a colour without caption).
    static QString summary(const Document* owner, const Document* value);

private:
    QLabel* mSwatch;
    QLabel* mLabel;
};
