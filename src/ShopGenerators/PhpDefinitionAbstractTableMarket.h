#pragma once
#include "BaseShopPhpDefinition.h"

// A PHP class of constants for a base class of tables (the framework's synchronised table,
// the postal address tables): the given map under the given class name, in
// "app/Front/market_constants/TableDefinitions/"; no "TABLE_NAME".
class PhpDefinitionAbstractTableMarket : public BaseShopPhpDefinition
{
public:
    PhpDefinitionAbstractTableMarket(const QString& className, const QMap<QString, QVariant>& definition);

    QString filepath() const override;
    QByteArray toFileData() const override;
    QString classPhpName() const override { return mClassName; }

private:
    QMap<QString, QVariant> mDefinition;
    QString mClassName;
};
