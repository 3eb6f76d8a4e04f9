/*
 * Gives the generated PHP constant classes a common location and a default body. Paths are made by
 * joining strings, so each folder constant must keep its final "/". filepath() and toFileData()
 * both ask the subclass for classPhpName(), which keeps the file name and the PHP class name in
 * step.
 */
#include "BaseShopPhpDefinition.h"

#include "PackagesInfos.h"

const QString BaseShopPhpDefinition::CONSTANTS_SUB_FOLDER = QStringLiteral("market_constants/");
const QString BaseShopPhpDefinition::TABLE_DEFINITIONS_SUB_FOLDER = QStringLiteral("TableDefinitions/");

BaseShopPhpDefinition::BaseShopPhpDefinition() : BaseConstantPhpClass(WEBAPP_RESOURCE)
{
}

BaseShopPhpDefinition::~BaseShopPhpDefinition() = default;

QString BaseShopPhpDefinition::shopConstantFolder() const
{
    return baseResFolderPattern() + PackagesInfos::FOLDER_FRONTEND + CONSTANTS_SUB_FOLDER;
}

QString BaseShopPhpDefinition::filepath() const
{
    return shopConstantFolder() + classPhpName() + QStringLiteral(".php");
}

QByteArray BaseShopPhpDefinition::toFileData() const
{
    return classBodyFileData(classPhpName(),
                             Constants{{QStringLiteral("INFOS"), QVariant(QMap<QString, QVariant>())}}, 3);
}
