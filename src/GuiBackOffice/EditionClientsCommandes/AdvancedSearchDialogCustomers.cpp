/*
 * Gives the base dialog a new customers filter as working copy, then loads the criteria from
 * `filter`.
 */
#include "AdvancedSearchDialogCustomers.h"

#include "AdvancedSearchPropertiesCustomers.h"

AdvancedSearchDialogCustomers::AdvancedSearchDialogCustomers(QWidget* parent, AdvancedSearchProperties* filter)
    : AdvancedSearchDialogShopRecords(parent, filter, new AdvancedSearchPropertiesCustomers())
{
    readProperties(filter);
}
