#pragma once
// The search filter of the orders list: the base filter's criteria under a class id of its
// own (a saved filter is recreated by it), and the dialog that edits it.

#include "AdvancedSearchProperties.h"

class AdvancedSearchDialog;
class QWidget;

class AdvancedSearchPropertiesOrders : public AdvancedSearchProperties
{
public:
    AdvancedSearchPropertiesOrders();
    ~AdvancedSearchPropertiesOrders() override;

    static Serializable* newInstance();
    static bool mClassCanBeDynamicalyLoaded;

    QString className() const override;
    QString classNameForInstMap() const override;
    bool isPolyUse() const override { return true; }
    const char* classNameLowLevel() const override;

    // A new AdvancedSearchDialogOrders on this filter (the caller owns it).
    AdvancedSearchDialog* newInstanceSearchDialog(QWidget* parent);
};
