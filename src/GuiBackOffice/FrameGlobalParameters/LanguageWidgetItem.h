#pragma once
// The tile of one language: its flag, its name in the language itself and its ISO code (and,
// in developer mode, its SQL id).
#include "MainIconItem.h"

class QLabel;

class LanguageWidgetItem : public MainIconItem
{
    Q_OBJECT
public:
    explicit LanguageWidgetItem(MainItemDocView* view);

    void load() override;
    QString text() const;

private:
    QLabel* mFlag;
    QLabel* mText;
};
