#pragma once
// The customers' advanced search: the creation-date interval. It works on a copy of the
// filter and writes the filter only when saved (OK).

#include "AdvancedSearchDialog.h"
#include "AdvancedSearchPropertiesCustomers.h"

class AdvancedSearchDialogCustomers : public AdvancedSearchDialog
{
    Q_OBJECT
public:
    // `filter` is a customers filter.
    AdvancedSearchDialogCustomers(QWidget* parent, AdvancedSearchProperties* filter);
    ~AdvancedSearchDialogCustomers() override;

    void readProperties(AdvancedSearchProperties* filter) override;
    void saveProperties(AdvancedSearchProperties* filter) override;

private:
    AdvancedSearchPropertiesCustomers mWorkingFilter;
};
