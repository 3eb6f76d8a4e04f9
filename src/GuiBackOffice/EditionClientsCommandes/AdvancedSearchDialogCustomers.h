#pragma once
// The customers' advanced search: the creation-date interval alone.

#include "AdvancedSearchDialogShopRecords.h"

class AdvancedSearchDialogCustomers : public AdvancedSearchDialogShopRecords
{
    Q_OBJECT
public:
    // `filter` is a customers filter.
    AdvancedSearchDialogCustomers(QWidget* parent, AdvancedSearchProperties* filter);
};
