/*
 * Gives the customers filter its identity for persistence and opens the matching dialog on itself.
 */
#include "AdvancedSearchPropertiesCustomers.h"

#include "AdvancedSearchDialogCustomers.h"

// The same text comes back from className() and classNameLowLevel(); change them together, since
// saved filters are found by this id.
PERSIST_REGISTER_CLASS(AdvancedSearchPropertiesCustomers, "AdvancedSearchPropertiesCustomers");

AdvancedSearchPropertiesCustomers::AdvancedSearchPropertiesCustomers() = default;

AdvancedSearchPropertiesCustomers::~AdvancedSearchPropertiesCustomers() = default;

Serializable* AdvancedSearchPropertiesCustomers::newInstance()
{
    return new AdvancedSearchPropertiesCustomers();
}

QString AdvancedSearchPropertiesCustomers::className() const
{
    return QStringLiteral("AdvancedSearchPropertiesCustomers");
}

QString AdvancedSearchPropertiesCustomers::classNameForInstMap() const
{
    return className();
}

const char* AdvancedSearchPropertiesCustomers::classNameLowLevel() const
{
    return "AdvancedSearchPropertiesCustomers";
}

AdvancedSearchDialog* AdvancedSearchPropertiesCustomers::newInstanceSearchDialog(QWidget* parent)
{
    // Passes this very object as the filter, so the dialog starts from its criteria.
    return new AdvancedSearchDialogCustomers(parent, this);
}
