#pragma once
// The search filter of the customers list: the base filter's criteria under a class id of its
// own (a saved filter is recreated by it), and the dialog that edits it.

#include "AdvancedSearchProperties.h"

class AdvancedSearchDialog;
class QWidget;

class AdvancedSearchPropertiesCustomers : public AdvancedSearchProperties
{
public:
    AdvancedSearchPropertiesCustomers();
    ~AdvancedSearchPropertiesCustomers() override;

    static Serializable* newInstance();
    static bool mClassCanBeDynamicalyLoaded;

    QString className() const override;
    QString classNameForInstMap() const override;
    bool isPolyUse() const override { return true; }
    const char* classNameLowLevel() const override;

    // A new AdvancedSearchDialogCustomers on this filter (the caller owns it).
    AdvancedSearchDialog* newInstanceSearchDialog(QWidget* parent);
};
