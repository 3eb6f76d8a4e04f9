/*
 * Maps field types to column name prefixes, SQLite column types and stored values. toSqlValue()
 * and fromSqlValue() are the two directions of storage: dates are held as milliseconds since the
 * epoch, booleans as 0 or 1, and null stays null both ways. On the way in, a number or date that
 * cannot be read becomes null; on the way out the value is converted without a check. A date is
 * read back as its number of milliseconds, not as a QDateTime.
 */
#include "FieldTypeDef.h"

#include <QDate>
#include <QDateTime>

bool FieldTypeDef::isValidType(int type)
{
    // The range test needs TypeId and TypeVarchar to stay the first and last valid values of the
    // enum.
    return type >= TypeId && type <= TypeVarchar;
}

QString FieldTypeDef::sqlPrefix(FieldType type, int size)
{
    switch (type) {
    case TypeId:
        return QStringLiteral("sqlid_");
    case TypeInt:
        return QStringLiteral("int_");
    case TypeTimestamp:
        return QStringLiteral("ts_");
    case TypeBool:
        return QStringLiteral("bool_");
    case TypeText:
        return QStringLiteral("txt_");
    case TypeDouble:
        return QStringLiteral("dbl_");
    case TypeDateTime:
        return QStringLiteral("dt_");
    case TypeVarchar:
        // The size is part of the column name: going from 32 to 64 turns "vc_32_" into "vc_64_",
        // which is another column to the database.
        return QStringLiteral("vc_%1_").arg(size);
    case TypeUndefined:
        break;
    }
    return QString();
}

QString FieldTypeDef::sqliteType(FieldType type, int size)
{
    switch (type) {
    case TypeText:
        return QStringLiteral("TEXT");
    case TypeDouble:
        return QStringLiteral("REAL");
    case TypeVarchar:
        return QStringLiteral("VARCHAR(%1)").arg(size);
    case TypeUndefined:
        return QString();
    default:
        return QStringLiteral("INTEGER");
    }
}

namespace {

// A date-time given as QDateTime, QDate or a number of msecs; null when it is none of them.
QVariant msecsOf(const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return dt.isValid() ? QVariant(dt.toMSecsSinceEpoch()) : QVariant();
    }
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        // A date alone stands for the start of that day in local time, so the number depends on
        // the machine's time zone.
        return d.isValid() ? QVariant(d.startOfDay().toMSecsSinceEpoch()) : QVariant();
    }
    default: {
        bool ok = false;
        // A number is tried before ISO text, so "2024" means 2024 milliseconds and not a year.
        const qlonglong ms = value.toLongLong(&ok);
        if (ok)
            return ms;
        const QDateTime dt = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
        return dt.isValid() ? QVariant(dt.toMSecsSinceEpoch()) : QVariant();
    }
    }
}

} // namespace

QVariant FieldTypeDef::toSqlValue(FieldType type, const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return QVariant();
    switch (type) {
    case TypeId:
    case TypeInt: {
        bool ok = false;
        // Whole numbers are read directly, because a double is exact only up to 2^53. A text such
        // as "12.6" fails here and goes through the double below, which rounds it to 13.
        const qlonglong n = value.toLongLong(&ok);
        if (ok)
            return n;
        const double d = value.toDouble(&ok);
        return ok ? QVariant(qlonglong(qRound64(d))) : QVariant();
    }
    case TypeTimestamp:
    case TypeDateTime:
        return msecsOf(value);
    case TypeBool:
        return value.toBool() ? 1 : 0; // "", "0" and "false" are false
    case TypeDouble: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    case TypeText:
    case TypeVarchar:
        return value.toString();
    case TypeUndefined:
        break;
    }
    return value;
}

QVariant FieldTypeDef::fromSqlValue(FieldType type, const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return QVariant();
    switch (type) {
    case TypeId:
    case TypeInt:
    case TypeTimestamp:
    case TypeDateTime:
        return value.toLongLong();
    case TypeBool:
        // Null has returned above, so an unset boolean stays distinct from false.
        return value.toLongLong() != 0;
    case TypeDouble:
        return value.toDouble();
    case TypeText:
    case TypeVarchar:
        return value.toString();
    case TypeUndefined:
        break;
    }
    return value;
}
