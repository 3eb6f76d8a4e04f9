/*
 * Turns a column's logical name, type and size into the SQL names used in requests, and cuts texts
 * to what the column can hold. The naming methods build on one another, from the bare column to
 * table.column to the aliased form. The format affects only the table part, since the column name
 * is the same in every dialect.
 */
#include "Field.h"

#include "LogUtils.h"
#include "Table.h"

#include <QTextBoundaryFinder>

Field::Field(Table* table, const QString& name, FieldTypeDef::FieldType type, int size)
    : DescriptionSqlObject(name), mTable(table), mType(type), mSize(size)
{
    if (!FieldTypeDef::isValidType(type))
        LOG_STREAM(4) << "field " << name << " has no valid type " << int(type);
    if (type == FieldTypeDef::TypeVarchar && size <= 0) {
        LOG_STREAM(4) << "varchar field " << name << " without size, 255 used";
        mSize = 255;
    } else if (type != FieldTypeDef::TypeVarchar) {
        // Only a VARCHAR keeps a size; one passed for another type is dropped.
        mSize = -1;
    }
    // Done last, so that the table receives a field whose type and size are settled.
    if (table)
        table->registerField(this);
}

QString Field::sqlName(NetSqlManager::SqlFormat) const
{
    return FieldTypeDef::sqlPrefix(mType, mSize) + name();
}

QString Field::sqlNameWithTable(NetSqlManager::SqlFormat format) const
{
    if (!mTable)
        return sqlName(format);
    return mTable->sqlName(format) + QLatin1Char('.') + sqlName(format);
}

QString Field::sqlNameWithTable(NetSqlManager::SqlFormat format, const SqlSynchroContext* context) const
{
    if (!mTable)
        return sqlName(format);
    return mTable->sqlName(format, context) + QLatin1Char('.') + sqlName(format);
}

QString Field::sqlAliasForRequest(NetSqlManager::SqlFormat format) const
{
    const QString tableName = mTable ? mTable->sqlName(format) : QString();
    // The alias carries the logical name without type prefix: an integer field "stock" in a table
    // named "product" gives "product.int_stock AS product__stock".
    return sqlNameWithTable(format) + QStringLiteral(" AS ") + tableName + QStringLiteral("__") + name();
}

QString Field::sqliteType() const
{
    return FieldTypeDef::sqliteType(mType, mSize);
}

void Field::setForeignKey(const QString& tableName, int options)
{
    mForeignTable = tableName;
    mForeignOptions = options;
}

void Field::setEnabledIndexationFT(int splitMode, int minimumLength)
{
    mFtSplitMode = splitMode;
    mFtMinimumLength = minimumLength;
}

QVariant Field::fitted(const QVariant& value) const
{
    if (mType != FieldTypeDef::TypeVarchar || mSize <= 0 || value.userType() != QMetaType::QString)
        return value;
    const QString text = value.toString();
    // A UTF-16 text holds at least as many units as code points.
    return text.size() <= mSize ? value : QVariant(cutToLength(text, mSize));
}

QString Field::cutToLength(const QString& text, int length)
{
    if (text.size() <= length)
        return text;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    int kept = 0;
    int codePoints = 0;
    int start = 0;
    for (int end = graphemes.toNextBoundary(); end > 0; end = graphemes.toNextBoundary()) {
        for (int i = start; i < end; ++i)
            codePoints += text.at(i).isLowSurrogate() ? 0 : 1;
        // With length 3, "ab" followed by an "e" and a combining accent has 4 code points. The
        // last grapheme raises the count from 2 to 4, so the result is "ab" and not a bare "e" at
        // the end.
        if (codePoints > length)
            break;
        kept = end;
        start = end;
    }
    return text.left(kept);
}
