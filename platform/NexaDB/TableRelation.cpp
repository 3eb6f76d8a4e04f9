/*
 * Builds a many-to-many link table from two existing tables: the constructor derives its name,
 * adds one cascading foreign key per side and indexes both directions. fieldLinkTable then maps a
 * table back to its side.
 */
#include "TableRelation.h"

TableRelation::TableRelation(Database* database, const Table* first, const Table* second, bool synchronized)
    : NetSqlTable(relationTableName(first ? first->name() : QString(), second ? second->name() : QString()), database),
      mFirst(first), mSecond(second), mSynchronized(synchronized)
{
    const QString firstName = first ? first->name() : QString();
    const QString secondName = second ? second->name() : QString();
    const int options = ForeignKey::ON_DELETE(ForeignKey::CASCADE);
    // Deleting a row on either side deletes its links. For "customer" linked to itself the fields
    // are fk_customer_id and fk_customer_id_2; with one name, both members would point to the same
    // field.
    mLink1 = addFieldForeignKeyOnTable(firstName, options);
    // A table linked to itself needs a second name for its other side.
    mLink2 = addFieldForeignKeyOnTable(secondName, options,
                                       firstName == secondName ? QStringLiteral("fk_") + secondName + QStringLiteral("_id_2")
                                                               : QString());
    addIndex(QList<Field*>() << mLink1 << mLink2, true);
    addIndex(mLink2, false);
}

QString TableRelation::relationTableName(const QString& first, const QString& second)
{
    return QStringLiteral("rel_") + first + QLatin1Char('_') + second;
}

Field* TableRelation::fieldLinkTable(const Table* table) const
{
    if (!table)
        return nullptr;
    if (table == mFirst)
        return mLink1;
    if (table == mSecond)
        return mLink2;
    // Matching by name accepts another Table object describing the same table. A self-relation
    // gives the first link here.
    if (mFirst && table->name() == mFirst->name())
        return mLink1;
    if (mSecond && table->name() == mSecond->name())
        return mLink2;
    return nullptr;
}
