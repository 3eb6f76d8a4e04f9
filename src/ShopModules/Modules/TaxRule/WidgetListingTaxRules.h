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
    // Says before the rules go whether the default rule is among them, how many products
    // use them and what those products' prices become; Cancel is the default answer.
    bool confirmRemoval(const QList<MoveableIconItem*>& items) override;

    // The question asked before removing `items`, as confirmRemoval asks it.
    QString removalQuestion(const QList<MoveableIconItem*>& items) const;
    // Asks, as a removal of the default rule does, before the rule of `next` becomes the
    // default in place of that of `former`: how many products' prices follow it, and how;
    // Cancel is the default answer.
    bool confirmNewDefault(const MoveableIconItem* former, const MoveableIconItem* next);
    QString newDefaultQuestion(const MoveableIconItem* former, const MoveableIconItem* next) const;
    // The products whose price the rules `ids` give, with every product on no known rule
    // when `withDefault`: the default rule prices those. -1 when they can't be counted.
    static long long productsUsing(const QList<long long>& ids, bool withDefault);

private:
    // What the prices of the products priced by the default rule become once the default is
    // the rule named `next` (none left: `hasNext` false).
    static QString pricesFollowing(bool hasNext, const QString& next);
    // Yes or Cancel (the default); true for Yes.
    bool ask(const QString& question);
};
