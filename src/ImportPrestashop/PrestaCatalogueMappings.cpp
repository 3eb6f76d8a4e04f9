#include "PrestaCatalogueMappings.h"

#include "NetSqlRecord.h"
#include "NetSqlTable.h"
#include "PrestaImporter.h"
#include "TableAttribute.h"
#include "TableAttributeGroup.h"
#include "TableCaracteristic.h"
#include "TableCaracteristicValue.h"
#include "TableCommonProductProperty.h"

MappingTableAttributeGroup::MappingTableAttributeGroup()
{
    mTableSqlite = TableAttributeGroup::TABLE_NAME;
    mTablePresta = QStringLiteral("attribute_group");
}

bool MappingTableAttributeGroup::postTraitment(PrestaImporter*, const QJsonObject&, NetSqlRecord& record) const
{
    record.setValue(TableCommonProductProperty::F_SHOW_IN_SEARCH_PANEL, true);
    return true;
}

MappingTableAttribute::MappingTableAttribute()
{
    mTableSqlite = TableAttribute::TABLE_NAME;
    mTablePresta = QStringLiteral("attribute");
    mMapFields.insert(NetSqlTable::FIELD_INDEX_POSITION_FOR_ORDERED_ELEMENT, QStringLiteral("position"));
    mTablesParentPresta = QStringLiteral("attribute_group");
}

MappingTableCaracteristic::MappingTableCaracteristic()
{
    mTableSqlite = TableCaracteristic::TABLE_NAME;
    mTablePresta = QStringLiteral("feature");
    mMapFields.insert(NetSqlTable::FIELD_INDEX_POSITION_FOR_ORDERED_ELEMENT, QStringLiteral("position"));
}

bool MappingTableCaracteristic::postTraitment(PrestaImporter*, const QJsonObject&, NetSqlRecord& record) const
{
    record.setValue(TableCommonProductProperty::F_SHOW_IN_SEARCH_PANEL, true);
    return true;
}

MappingTableCaracteristicValue::MappingTableCaracteristicValue()
{
    mTableSqlite = TableCaracteristicValue::TABLE_NAME;
    mTablePresta = QStringLiteral("feature_value");
    mMapFields.insert(NetSqlTable::FIELD_INDEX_POSITION_FOR_ORDERED_ELEMENT, QStringLiteral("position"));
    mTablesParentPresta = QStringLiteral("feature");
}

bool MappingTableCaracteristicValue::preTraitment(PrestaImporter* importer, const ServerSettings&, const PrestaInstallInfo&)
{
    QJsonArray rows;
    if (!importer->readWholeTable(QStringLiteral("feature_product"), rows))
        return false;
    importer->mMapProductCaracteristics.clear();
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        importer->mMapProductCaracteristics.insert(
            PrestaImporter::prestaNumber(row, QStringLiteral("id_product")),
            qMakePair(PrestaImporter::prestaNumber(row, QStringLiteral("id_feature")),
                      PrestaImporter::prestaNumber(row, QStringLiteral("id_feature_value"))));
    }
    return true;
}
