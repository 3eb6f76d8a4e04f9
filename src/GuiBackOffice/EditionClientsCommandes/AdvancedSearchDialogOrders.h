#pragma once
// The orders' advanced search: the creation-date interval, a choice of status and a choice of
// payment type.

#include "AdvancedSearchDialogShopRecords.h"

class AdvancedSearchDialogOrders : public AdvancedSearchDialogShopRecords
{
    Q_OBJECT
public:
    // `filter` is an orders filter.
    AdvancedSearchDialogOrders(QWidget* parent, AdvancedSearchProperties* filter);
};
