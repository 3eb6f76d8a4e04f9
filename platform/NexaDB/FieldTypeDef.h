#pragma once
// Column type codes of the schema framework and their local (SQLite) SQL names.
//
// Local SQL naming rule (NetSqlManager::LOCAL_DB_FORMAT): a table keeps its logical name,
// the per-language companion of table T is "T_loc", and a column's SQL name is its
// logical name behind a prefix given by its type:
//
//   code  type                 prefix        SQLite type   example
//   1     row id / foreign key "sqlid_"      INTEGER       sqlid_reserved_id, sqlid_fk_product_id
//   2     integer              "int_"        INTEGER       int_stock_physical
//   3     timestamp (msecs)    "ts_"         INTEGER       ts_expiry
//   4     boolean (0/1)        "bool_"       INTEGER       bool_flag_reset_avail
//   5     text                 "txt_"        TEXT          txt_description
//   6     decimal number       "dbl_"        REAL          dbl_price
//   7     date and time        "dt_"         INTEGER       dt_reserved_time_creation (msecs since epoch, UTC)
//   8     string of N chars    "vc_N_"       VARCHAR(N)    vc_32_fullname
//
// Program code uses logical names only; hand-written SQL may use these SQL names.

#include <QString>
#include <QVariant>

class FieldTypeDef
{
public:
    enum FieldType {
        TypeUndefined = 0,
        TypeId = 1,
        TypeInt = 2,
        TypeTimestamp = 3,
        TypeBool = 4,
        TypeText = 5,
        TypeDouble = 6,
        TypeDateTime = 7,
        TypeVarchar = 8
    };

    static bool isValidType(int type);
    // The SQL prefix of a column of this type ("vc_32_" needs the size).
    static QString sqlPrefix(FieldType type, int size);
    // Declared SQLite type of a column ("INTEGER", "TEXT", "REAL", "VARCHAR(32)").
    static QString sqliteType(FieldType type, int size);
    // A value as stored in SQLite (date-times as msecs since epoch, booleans as 0/1).
    static QVariant toSqlValue(FieldType type, const QVariant& value);
    // A stored value as the program sees it: booleans as bool, date-times and timestamps as
    // qint64 msecs since the epoch (program code reads them with toLongLong()).
    static QVariant fromSqlValue(FieldType type, const QVariant& value);
};
