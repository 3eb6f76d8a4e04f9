#include "AdvancedSearchDialogCustomers.h"

#include "NetSqlTable.h"

AdvancedSearchDialogCustomers::AdvancedSearchDialogCustomers(QWidget* parent, AdvancedSearchProperties* filter)
    : AdvancedSearchDialog(parent, filter)
{
    addCriteriaDateTimeInterval(NetSqlTable::RESERVED_TIME_CREATION, label_dateCreation());
    readProperties(filter);
}

AdvancedSearchDialogCustomers::~AdvancedSearchDialogCustomers() = default;

void AdvancedSearchDialogCustomers::readProperties(AdvancedSearchProperties* filter)
{
    mWorkingFilter.copy(filter);
    restoreSearchGuiCriterias(filter);
}

void AdvancedSearchDialogCustomers::saveProperties(AdvancedSearchProperties* filter)
{
    saveSearchGuiCriterias(&mWorkingFilter);
    if (filter)
        filter->copy(&mWorkingFilter);
}
