#pragma once
#include "ModuleSettingsWidget.h"

#include <QList>
#include <QMap>

class EntityRuleTaxSettings;
class ClassicTaxRuleSettings;
class LineEdit;
class QComboBox;
class QStackedWidget;
class TableWidgetTaxRule;

// The settings form of a tax rule: its name and its rules by zone, one table per customer type
// (private customers, professionals). Only the private customers' rules are shown; the
// professionals' set is kept as it was stored.
class ClassicTaxRuleWidget : public ModuleSettingsWidget
{
    Q_OBJECT
public:
    explicit ClassicTaxRuleWidget(QWidget* parent);
    ~ClassicTaxRuleWidget() override;

    // The customer types, by RuleTaxItem::TypeCustomer value: 0 private, 1 professional.
    QList<int> listTypeCustomers() const;

    void retrieveValues(ModuleSettings* settings) override;
    // Refused (false) with an empty name, a rule line that can't be read, or a rule set the
    // user can see that fails its validation (told in a warning).
    bool saveValues(ModuleSettings* settings) override;

    LineEdit* nameEdit() const { return mEditName; }
    TableWidgetTaxRule* table(int typeCustomer) const { return mTables.value(typeCustomer); }

public slots:
    void onTypeCustomerChange();

private:
    static EntityRuleTaxSettings* ruleSet(ClassicTaxRuleSettings* settings, int typeCustomer);

    LineEdit* mEditName;
    QComboBox* mComboTypeCustomer;
    QMap<int, TableWidgetTaxRule*> mTables;
    QStackedWidget* mStackedWidget;
};
