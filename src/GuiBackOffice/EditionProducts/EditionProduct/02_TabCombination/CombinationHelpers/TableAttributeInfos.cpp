/*
 * Lists the fields under which one attribute item, and the list holding such items, are
 * serialized, each tied to a fixed text key.
 */
#include "TableAttributeInfos.h"

void TableAttributeInfoItem::sync()
{
    SContext::syncMember(context(), QStringLiteral("type"), mType);
    SContext::syncMember(context(), QStringLiteral("label"), mLabel);
    SContext::syncMember(context(), QStringLiteral("extra"), mExtra);
    SContext::syncMember(context(), QStringLiteral("color"), mColor);
}

void TableAttributeInfos::sync()
{
    SContext::syncMember(context(), QStringLiteral("items"), mItems);
}
