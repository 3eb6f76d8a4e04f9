#pragma once
// The orders' advanced search: the creation-date interval, a choice of status and a choice of
// payment type. It works on a copy of the filter and writes the filter only when saved (OK).

#include "AdvancedSearchDialog.h"
#include "AdvancedSearchPropertiesOrders.h"

class AdvancedSearchDialogOrders : public AdvancedSearchDialog
{
    Q_OBJECT
public:
    // `filter` is an orders filter.
    AdvancedSearchDialogOrders(QWidget* parent, AdvancedSearchProperties* filter);
    ~AdvancedSearchDialogOrders() override;

    void readProperties(AdvancedSearchProperties* filter) override;
    void saveProperties(AdvancedSearchProperties* filter) override;

private:
    AdvancedSearchPropertiesOrders mWorkingFilter;
};
