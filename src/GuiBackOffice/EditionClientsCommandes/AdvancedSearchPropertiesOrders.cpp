/*
 * Gives the orders filter its identity for persistence and opens the matching dialog on itself.
 */
#include "AdvancedSearchPropertiesOrders.h"

#include "AdvancedSearchDialogOrders.h"

// The registered text is repeated in className() and classNameLowLevel(), and the three must stay
// identical for saved filters to be recreated.
PERSIST_REGISTER_CLASS(AdvancedSearchPropertiesOrders, "AdvancedSearchPropertiesOrders");

AdvancedSearchPropertiesOrders::AdvancedSearchPropertiesOrders() = default;

AdvancedSearchPropertiesOrders::~AdvancedSearchPropertiesOrders() = default;

Serializable* AdvancedSearchPropertiesOrders::newInstance()
{
    return new AdvancedSearchPropertiesOrders();
}

QString AdvancedSearchPropertiesOrders::className() const
{
    return QStringLiteral("AdvancedSearchPropertiesOrders");
}

QString AdvancedSearchPropertiesOrders::classNameForInstMap() const
{
    return className();
}

const char* AdvancedSearchPropertiesOrders::classNameLowLevel() const
{
    return "AdvancedSearchPropertiesOrders";
}

// The dialog receives this object itself, not a copy, as its filter.
AdvancedSearchDialog* AdvancedSearchPropertiesOrders::newInstanceSearchDialog(QWidget* parent)
{
    return new AdvancedSearchDialogOrders(parent, this);
}
