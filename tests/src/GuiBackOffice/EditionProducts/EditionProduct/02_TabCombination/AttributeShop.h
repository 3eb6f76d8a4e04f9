#pragma once
// A real shop project in a temporary folder with attribute groups and attributes, for the
// combination display tests.
#include "ShopDb.h"
#include "TestFiles.h"

#include "AttributeCaracteristicProperties.h"
#include "DocumentAttribute.h"
#include "DocumentAttributeGroup.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "MarketDatabaseModel.h"
#include "ProjectShop.h"
#include "TableAttributeLocalized.h"
#include "TableCommonProductProperty.h"
#include "TableCommonProductPropertyValue.h"

#include <QDir>
#include <QTemporaryDir>

namespace AttributeShop {

using ::db;
using ::lang;

// Opens a new empty shop in `dir`; false on failure.
inline bool open(const QTemporaryDir& dir)
{
    if (!dir.isValid())
        return false;
    useTestFolders(dir.path());
    MarketDatabaseModel::initSettingsNexaDBForShop();
    const QString folder = dir.filePath(QStringLiteral("shop/"));
    if (!QDir().mkpath(folder) || !ProjectShop::instance()->openProject(folder, true, nullptr))
        return false;
    ProjectShop::instance()->loadLangObjects();
    GlobalNexaDBEventDispatcher::setCurrentIdLang(ProjectShop::instance()->langIds().first());
    return true;
}

// A stored group; -1 on failure.
inline qint64 addGroup(const QString& name, AttributeCaracteristicProperties::TypeValue type, int position,
                       const QString& unit = QString())
{
    DocumentAttributeGroup group(db(), lang());
    group.setLocalizedName(name);
    group.setTypeCaracteristicValue(type);
    group.setPosition(position);
    if (!unit.isEmpty())
        group.setValue(TableCommonProductProperty::F_VAL_PROPERTY_UNITY, unit);
    return group.saveAndMarkAsUpdated() ? group.sqlId() : -1;
}

// A stored attribute of `group` with its localized name, colour text and number; -1 on failure.
inline qint64 addAttribute(qint64 group, const QString& name, const QString& color = QString(), double number = 0)
{
    DocumentAttribute attribute(db(), lang());
    attribute.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP, group);
    attribute.setValue(TableAttributeLocalized::FIELD_LOCAL_NAME, name);
    attribute.setValue(TableCommonProductPropertyValue::F_PROP_COLOR_VALUE, color);
    attribute.setValue(TableCommonProductPropertyValue::F_PROP_NUM_VALUE, number);
    return attribute.saveAndMarkAsUpdated() ? attribute.sqlId() : -1;
}

} // namespace AttributeShop
