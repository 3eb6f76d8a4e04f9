/*
 * Keeps the link between a record and its owning list in step, and makes deep copies through the
 * class-id factories.
 */
#include "SmartList.h"

#include "LogUtils.h"

SmartListBase::~SmartListBase() = default;

void SmartListBase::setParent(Serializable* item, SmartListBase* list)
{
    if (item)
        item->mSmartListParent = list;
}

void SmartListBase::detach(Serializable* item)
{
    if (!item || !item->mSmartListParent)
        return;
    SmartListBase* list = item->mSmartListParent;
    item->mSmartListParent = nullptr;
    list->forgetItem(item);
}

Serializable* SmartListBase::cloneItem(const Serializable* item)
{
    if (!item)
        return nullptr;
    // Asks the source's virtual class id, so a record of a registered subclass is cloned as that
    // subclass.
    Serializable* clone = Serializable::newInstance(item->classNameForInstMap());
    if (!clone) {
        LOG_STREAM(LogUtils::LevelAnomaly) << QStringLiteral(" %1 is not POLY_USE").arg(item->className());
        return nullptr;
    }
    clone->copy(item);
    return clone;
}
