/*
 * Declares product combinations from a list of column specs: three of their own, followed by those
 * shared with products. The constructor creates the fields from that list, then adds the owning
 * product, an index and the import columns. The index looks up F_IS_DEFAULT by name, so it has to
 * come after the specs are declared.
 */
#include "TableDeclinaison.h"
#include "TableProduct.h"

const QString TableDeclinaison::TABLE_NAME = QStringLiteral("combination");
const QString TableDeclinaison::F_IS_DEFAULT = QStringLiteral("is_default");
const QString TableDeclinaison::F_PRICE_IMPACT = QStringLiteral("price_impact");
const QString TableDeclinaison::F_WEIGHT_IMPACT = QStringLiteral("weight_impact");

namespace {
// Room for a signed impact; the editor's validators judge the number, not the length.
const int IMPACT_LENGTH = 10;
}

const QList<ColumnSpec>& TableDeclinaison::columnSpecs()
{
    // The lambda runs once, on the first call. It copies the F_ strings, so that call has to come
    // after static initialisation has set them.
    static const QList<ColumnSpec> specs = [] {
        QList<ColumnSpec> list{
            {F_IS_DEFAULT, FieldTypeDef::TypeBool, -1, false, false},
            {F_PRICE_IMPACT, FieldTypeDef::TypeVarchar, IMPACT_LENGTH, false, QStringLiteral("0")},
            {F_WEIGHT_IMPACT, FieldTypeDef::TypeVarchar, IMPACT_LENGTH, false, QStringLiteral("0")},
        };
        list << TableProduct::commonSpecs();
        return list;
    }();
    return specs;
}

TableDeclinaison::TableDeclinaison(Database* db)
    : NetSqlTable(TABLE_NAME, db)
{
    ColumnSpec::declare(this, columnSpecs(), false);
    // Deleting a product deletes its combinations.
    mFieldProduct = addFieldForeignKeyOnTable(TableProduct::TABLE_NAME, ForeignKey::ON_DELETE(ForeignKey::CASCADE), QString());
    addIndex(QList<Field*>{syncId(), getField(TableDeclinaison::F_IS_DEFAULT)}, true);
    NetSqlTable::addFieldsImportExternal(this);
}

QMap<QString, QVariant> TableDeclinaison::phpDefinition() const
{
    QMap<QString, QVariant> map;
    // The key's name comes from the field, since no constant holds it. The columns shared with
    // products are not listed in this map.
    map.insert(QStringLiteral("F_FK_ID_PRODUCT"), mFieldProduct->name());
    map.insert(QStringLiteral("F_IS_DEFAULT"), TableDeclinaison::F_IS_DEFAULT);
    map.insert(QStringLiteral("F_PRICE_IMPACT"), TableDeclinaison::F_PRICE_IMPACT);
    map.insert(QStringLiteral("F_WEIGHT_IMPACT"), TableDeclinaison::F_WEIGHT_IMPACT);
    return map;
}

QVariant TableDeclinaison::tableIdentifier() const
{
    return QVariant(TABLE_IDENTIFIER);
}
