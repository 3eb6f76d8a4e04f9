#include "AdvancedSearchProperties.h"

AdvancedSearchProperties::AdvancedSearchProperties() : Serializable(true)
{
}

AdvancedSearchProperties::~AdvancedSearchProperties() = default;

QString AdvancedSearchProperties::className() const
{
    return QStringLiteral("AdvancedSearchProperties");
}

QString AdvancedSearchProperties::classNameForInstMap() const
{
    return className();
}

void AdvancedSearchProperties::sync()
{
    Serializable::sync();
}

const char* AdvancedSearchProperties::classNameLowLevel() const
{
    return "AdvancedSearchProperties";
}

void AdvancedSearchProperties::copy(const Serializable* other)
{
    if (!other || other == this)
        return;
    Serializable::operator=(*other);
    clearSmartListParent();
}

void AdvancedSearchProperties::clear()
{
}

bool AdvancedSearchProperties::isEmpty() const
{
    return true;
}
