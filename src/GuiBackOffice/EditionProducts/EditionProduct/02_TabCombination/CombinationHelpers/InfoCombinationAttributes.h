#pragma once
#include "TableAttributeInfos.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class AttrCombination;

// One attribute as the combinations screens show it.
struct InfoAttribute
{
    bool isValid() const { return id != -1; }

    qint64 id = -1;
    qint64 idGroup = -1;
    QColor color;
    // AttributeCaracteristicProperties::TypeValue of the group.
    int typeValue = 0;
    QString text;
    // The attribute's name, for a colour attribute (whose text is its colour).
    QString extraText;
    QString groupName;
};

struct InfoAttrGroup
{
    qint64 id = -1;
    QString name;
};

// Every attribute group and attribute of the shop in one language, read in one pass, so that
// each table row is described without a query. The attributes of a combination always come
// out in the order of the groups (by position), at most one per group.
class InfoCombinationAttributes
{
public:
    // Reloads everything from the main thread's database; empty when the groups cannot be read.
    void refresh(qint64 idLang);

    // The names of the cached groups among `idsGroups`, in the order given.
    QStringList attributeGroupsDisplay(const QList<qint64>& idsGroups) const;
    // One text per attribute of the combination, in group order: `format` with "group"
    // replaced by the group's name, then "attr" by the attribute's text.
    QStringList formatAttributesDisplay(const AttrCombination& combination, const QString& format) const;
    // The items the attributes painter draws, in group order.
    TableAttributeInfos attributesInfos(const AttrCombination& combination) const;


private:
    QList<InfoAttribute> combinationAttributes(const AttrCombination& combination) const;

    QMap<qint64, InfoAttribute> mMapAttributes;
    QList<InfoAttrGroup> mGroups;
};
