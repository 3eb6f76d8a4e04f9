/*
 * Writes a map received at construction as a PHP class, using one stored name for both class and
 * file. Unlike PhpDefinitionTableMarket, which reads its table at generation, it keeps the content
 * it was created with.
 */
#include "PhpDefinitionAbstractTableMarket.h"

PhpDefinitionAbstractTableMarket::PhpDefinitionAbstractTableMarket(const QString& className,
                                                                   const QMap<QString, QVariant>& definition)
    : mDefinition(definition), mClassName(className)
{
}

QString PhpDefinitionAbstractTableMarket::filepath() const
{
    return shopConstantFolder() + TABLE_DEFINITIONS_SUB_FOLDER + mClassName + QStringLiteral(".php");
}

QByteArray PhpDefinitionAbstractTableMarket::toFileData() const
{
    return mapClassFileData(mClassName, mDefinition, 2);
}
