#pragma once
#include "ClassicTaxRuleSettings.h"
#include "MainIconItem.h"
#include "WidgetListingEditModule.h"

#include <QColor>

class QLabel;

// The tile of one tax rule: the module's icon and the rule's name in bold.
class WidgetTaxRuleItem : public MainIconItem
{
    Q_OBJECT
public:
    explicit WidgetTaxRuleItem(MainItemDocView* view);
    ~WidgetTaxRuleItem() override;

    // Reads the rule from the tile's document and shows it.
    void load() override;

    QLabel* textLabel() const { return mLabelText; }
    const ClassicTaxRuleSettings& settings() const { return mSettings; }

private:
    QLabel* mLabelIcon;
    QLabel* mLabelText;
    QLabel* mLabelBottomLeft;
    QLabel* mLabelBottomRight;
    QColor mColorText;
    ClassicTaxRuleSettings mSettings;
};

// The listing of the shop's tax rules, one tile per rule; the first tile is the default rule.
class WidgetListingTaxRules : public WidgetListingEditModule
{
    Q_OBJECT
public:
    explicit WidgetListingTaxRules(QWidget* parent);

    MainIconItem* newInstanceOfMainItem(MainItemDocView* view) override;
};
