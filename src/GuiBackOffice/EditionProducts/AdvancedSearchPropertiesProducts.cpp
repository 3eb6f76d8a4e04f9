/*
 * Keeps a product search's checked categories beside the base criteria: storing, copying, clearing
 * and the emptiness test handle the base class's part first, then the category list.
 */
#include "AdvancedSearchPropertiesProducts.h"

PERSIST_REGISTER_CLASS(AdvancedSearchPropertiesProducts, "AdvancedSearchPropertiesProducts");

AdvancedSearchPropertiesProducts::AdvancedSearchPropertiesProducts() = default;

AdvancedSearchPropertiesProducts::~AdvancedSearchPropertiesProducts() = default;

Serializable* AdvancedSearchPropertiesProducts::newInstance()
{
    return new AdvancedSearchPropertiesProducts();
}

QString AdvancedSearchPropertiesProducts::className() const
{
    return QStringLiteral("AdvancedSearchPropertiesProducts");
}

QString AdvancedSearchPropertiesProducts::classNameForInstMap() const
{
    return className();
}

void AdvancedSearchPropertiesProducts::sync()
{
    AdvancedSearchProperties::sync();
    // The key is part of the stored form: a filter saved under it would lose its categories if it
    // were renamed.
    SContext::syncMember(context(), QStringLiteral("cat_checked"), mCheckedCategories);
}

const char* AdvancedSearchPropertiesProducts::classNameLowLevel() const
{
    return "AdvancedSearchPropertiesProducts";
}

void AdvancedSearchPropertiesProducts::copy(const Serializable* other)
{
    const auto* source = dynamic_cast<const AdvancedSearchPropertiesProducts*>(other);
    // A source that is null, of another class or this very object leaves the filter as it is, base
    // criteria included.
    if (!source || source == this)
        return;
    AdvancedSearchProperties::copy(other);
    mCheckedCategories = source->mCheckedCategories;
    clearSmartListParent();
}

void AdvancedSearchPropertiesProducts::clear()
{
    AdvancedSearchProperties::clear();
    mCheckedCategories.clear();
}

bool AdvancedSearchPropertiesProducts::isEmpty() const
{
    return AdvancedSearchProperties::isEmpty() && mCheckedCategories.isEmpty();
}
