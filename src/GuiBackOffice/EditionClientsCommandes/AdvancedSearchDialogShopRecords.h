#pragma once
// The advanced search of a list of the shop's records (orders, customers): the creation-date
// interval, then the criteria of the list. It works on a copy of the filter, of the filter's
// own class, and writes the filter only when saved (OK).

#include "AdvancedSearchDialog.h"

#include <memory>

class AdvancedSearchDialogShopRecords : public AdvancedSearchDialog
{
    Q_OBJECT
public:
    ~AdvancedSearchDialogShopRecords() override;

    void readProperties(AdvancedSearchProperties* filter) override;
    void saveProperties(AdvancedSearchProperties* filter) override;

protected:
    // Adds the creation-date interval. `workingFilter` is the dialog's empty copy of the
    // filter (owned). The subclass adds its criteria, then calls readProperties(filter).
    AdvancedSearchDialogShopRecords(QWidget* parent, AdvancedSearchProperties* filter,
                                    AdvancedSearchProperties* workingFilter);

private:
    std::unique_ptr<AdvancedSearchProperties> mWorkingFilter;
};
