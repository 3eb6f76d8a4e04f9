/*
 * Caches the shop's attribute groups and attributes, then describes combinations from that cache
 * alone. refresh must run before the other methods, and again when the language or the attributes
 * change. The text and painter outputs both go through combinationAttributes, which turns a
 * combination's ids into cached entries in group order.
 */
#include "InfoCombinationAttributes.h"

#include "AttributeCaracteristicProperties.h"
#include "AttributesManager.h"
#include "CombinationList.h"
#include "DocumentAttribute.h"
#include "DocumentAttributeGroup.h"
#include "LocalDatabaseGuiThread.h"
#include "LogUtils.h"
#include "TableAttributeLocalized.h"
#include "TableCommonProductProperty.h"
#include "TableCommonProductPropertyValue.h"

void InfoCombinationAttributes::refresh(qint64 idLang)
{
    // Cleared before reading, so a failed read of the groups leaves the cache empty rather than in
    // the former language.
    mMapAttributes.clear();
    mGroups.clear();
    QList<DocumentAttributeGroup> groups;
    if (!AttributesManager(LocalDatabaseGuiThread::instance()->activeDatabase()).getGroupAttributeDocuments(groups, idLang)) {
        LOG_STREAM(2) << "InfoCombinationAttributes::refresh";
        return;
    }
    for (const DocumentAttributeGroup& group : qAsConst(groups)) {
        mGroups.append(InfoAttrGroup{group.sqlId(), group.localizedName()});
        QList<DocumentAttribute> attributes;
        // A failed read ends the load: this group and the earlier ones stay cached, the later ones
        // are absent.
        if (!group.getAttributeDocuments(attributes))
            return;
        const AttributeCaracteristicProperties::TypeValue type = AttributeCaracteristicProperties::typeValueCaracteristique(&group);
        for (const DocumentAttribute& attribute : qAsConst(attributes)) {
            InfoAttribute info;
            info.id = attribute.sqlId();
            info.idGroup = group.sqlId();
            info.typeValue = type;
            info.text = AttributeCaracteristicProperties::valueCaracteristique(
                            &group, &attribute, AttributeCaracteristicProperties::VALUE_DISPLAY_LIST)
                            .toString();
            // For this type the text is itself the colour, so it is parsed into a QColor and the
            // extra text is fetched to go with it. Other types keep an invalid colour and an empty
            // extra text.
            if (type == AttributeCaracteristicProperties::TYPE_MOTIF_COLOR_IMAGE) {
                info.color.setNamedColor(info.text);
                info.extraText = AttributeCaracteristicProperties::getTextExtraInfos(&group, &attribute);
            }
            info.groupName = group.localizedName();
            mMapAttributes.insert(info.id, info);
        }
    }
}

QStringList InfoCombinationAttributes::attributeGroupsDisplay(const QList<qint64>& idsGroups) const
{
    QStringList names;
    // Looping over the requested ids first keeps the caller's order; an id that is not cached adds
    // nothing.
    for (qint64 id : idsGroups) {
        for (const InfoAttrGroup& group : mGroups) {
            if (group.id == id)
                names.append(group.name);
        }
    }
    return names;
}

QList<InfoAttribute> InfoCombinationAttributes::combinationAttributes(const AttrCombination& combination) const
{
    // Indexing by group lets the second loop follow the order of mGroups, whatever the order of
    // the ids. Two attributes of one group would leave the later one.
    QMap<qint64, InfoAttribute> byGroup;
    for (qint64 id : combination.mIdsAttributes) {
        // An unknown id gives a default entry with group -1, which the loop over the cached groups
        // does not pick up.
        const InfoAttribute info = mMapAttributes.value(id);
        byGroup.insert(info.idGroup, info);
    }
    QList<InfoAttribute> attributes;
    for (const InfoAttrGroup& group : mGroups) {
        const InfoAttribute info = byGroup.value(group.id);
        if (info.isValid())
            attributes.append(info);
    }
    return attributes;
}

QStringList InfoCombinationAttributes::formatAttributesDisplay(const AttrCombination& combination, const QString& format) const
{
    QStringList texts;
    for (const InfoAttribute& info : combinationAttributes(combination)) {
        QString text = format;
        // The format "group: attr" for the group Size and the attribute XL gives "Size: XL".
        text.replace(QStringLiteral("group"), info.groupName);
        text.replace(QStringLiteral("attr"), info.text);
        texts.append(text);
    }
    return texts;
}

TableAttributeInfos InfoCombinationAttributes::attributesInfos(const AttrCombination& combination) const
{
    TableAttributeInfos infos;
    for (const InfoAttribute& info : combinationAttributes(combination)) {
        TableAttributeInfoItem item;
        item.mType = info.typeValue;
        item.mLabel = info.text;
        item.mExtra = info.extraText;
        item.mColor = info.color;
        infos.mItems.append(item);
    }
    return infos;
}
