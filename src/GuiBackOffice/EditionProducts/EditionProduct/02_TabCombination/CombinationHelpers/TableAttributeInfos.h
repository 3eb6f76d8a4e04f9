#pragma once
#include "Serializable.h"

#include <QColor>
#include <QList>
#include <QString>

// One attribute as the combinations table paints it: a text, or a colour square with an
// optional text after it.
class TableAttributeInfoItem : public Serializable
{
public:
    TableAttributeInfoItem() = default;
    ~TableAttributeInfoItem() override = default;
    void sync() override;

    // The group's value type is colour, pattern or image.
    bool isTexture() const { return mType == 1; }
    bool hasExtraInfo() const { return !mExtra.isEmpty(); }

    QString mLabel;
    QString mExtra;
    QColor mColor;
    // AttributeCaracteristicProperties::TypeValue of the attribute's group.
    int mType = 0;
};

// The attributes of one combination in display order, carried in a table cell as text
// (toString / fromString).
class TableAttributeInfos : public Serializable
{
public:
    TableAttributeInfos() = default;
    ~TableAttributeInfos() override = default;
    void sync() override;

    QList<TableAttributeInfoItem> items() const { return mItems; }

    QList<TableAttributeInfoItem> mItems;
};
