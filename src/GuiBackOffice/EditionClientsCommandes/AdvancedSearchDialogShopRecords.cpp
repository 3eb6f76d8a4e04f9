/*
 * Moves search criteria between a filter, a private working filter and the dialog's fields.
 * Reading copies the filter and then fills the fields; saving collects the fields into the working
 * filter first, then copies it out.
 */
#include "AdvancedSearchDialogShopRecords.h"

#include "NetSqlTable.h"

AdvancedSearchDialogShopRecords::AdvancedSearchDialogShopRecords(QWidget* parent, AdvancedSearchProperties* filter,
                                                                 AdvancedSearchProperties* workingFilter)
    : AdvancedSearchDialog(parent, filter), mWorkingFilter(workingFilter)
{
    addCriteriaDateTimeInterval(NetSqlTable::RESERVED_TIME_CREATION, label_dateCreation());
}

AdvancedSearchDialogShopRecords::~AdvancedSearchDialogShopRecords() = default;

void AdvancedSearchDialogShopRecords::readProperties(AdvancedSearchProperties* filter)
{
    mWorkingFilter->copy(filter);
    restoreSearchGuiCriterias(filter);
}

void AdvancedSearchDialogShopRecords::saveProperties(AdvancedSearchProperties* filter)
{
    saveSearchGuiCriterias(mWorkingFilter.get());
    // With a null filter, the criteria stay in the working filter alone.
    if (filter)
        filter->copy(mWorkingFilter.get());
}
