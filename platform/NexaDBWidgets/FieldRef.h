#pragma once
#include "DocumentID.h"
#include "FormatingValueProperty.h"

#include <QColor>
#include <QString>
#include <QVariant>

#include <functional>

// One value shown in a list cell: a field of the row's document and/or an SQL sub-request.
//
// How the list computes it for a row:
//  1. raw = the field's value in the row's document (null when the field name is empty);
//  2. value = first conversion (raw), or raw when there is none;
//  3. with an SQL text: when the field name is empty or `value` is true as a boolean
//     (non-null, non-zero), value = first column of the first row of the SQL, where "%id%"
//     stands for the row's SQL id and "%result%" for the raw field value as an integer (both
//     bound as parameters; a field value that is not an integer gives NULL). With a field
//     whose converted value is false the SQL is not run (e.g. stock not managed).
//  4. shown = second conversion (value), or the value formatted by the display code. A
//     QPixmap, QIcon or QImage is shown as the cell's picture, anything else as its text.
//  5. the colour function, when set, gives the cell's text colour from `value`;
//  6. the tooltip function, when set, gives the cell's tooltip from `value` (an empty text:
//     none); a cell's tooltips are joined line by line.
// Sub-requests run only for the rows the list has fetched (a page at a time). When the list
// is sorted on the column, the SQL is used as ORDER BY expression with "%id%" replaced by
// the main table's id column and "%result%" by the field's column; with a field, rows whose
// field is false (in SQL) sort as NULL, together. Text fields sort in the user's locale.
class FieldRef
{
public:
    typedef std::function<QVariant(const QVariant&)> Conversion;
    typedef std::function<QColor(const QVariant&)> ColorFunction;
    typedef std::function<QString(const QVariant&)> ToolTipFunction;

    FieldRef() = default;
    FieldRef(DocumentID::TypeDocument type, const QString& fieldName, const QString& sql = QString(),
             int valueKind = FormatingValueProperty::DISPLAY_DEFAULT, Conversion first = nullptr,
             Conversion second = nullptr)
        : mType(type), mFieldName(fieldName), mSql(sql), mValueKind(valueKind), mFirst(std::move(first)),
          mSecond(std::move(second))
    {
    }

    DocumentID::TypeDocument typeDocument() const { return mType; }
    void setTypeDocument(DocumentID::TypeDocument type) { mType = type; }
    QString fieldName() const { return mFieldName; }
    void setFieldName(const QString& fieldName) { mFieldName = fieldName; }
    QString sqlRequest() const { return mSql; }
    void setSqlRequest(const QString& sql) { mSql = sql; }
    // A kept column (with its table) whose bytes order the request's values as the list sorts
    // them (Table::ComputedSortKey): a sort reads it, by its index.
    QString sortKey() const { return mSortKey; }
    void setSortKey(const QString& column) { mSortKey = column; }
    // The indexed column (with its table) the sort key is made from alone, with few values (a
    // code shown as words): the list then reads the rows of each value by that column's index,
    // the values in the order of their keys.
    QString sortSource() const { return mSortSource; }
    void setSortSource(const QString& column) { mSortSource = column; }
    // A FormatingValueProperty::FormatingValueDisplay code (also sets the alignment).
    int valueKind() const { return mValueKind; }
    void setValueKind(int kind) { mValueKind = kind; }
    int displayCode() const { return mValueKind; }
    void setDisplayCode(int code) { mValueKind = code; }

    const Conversion& firstConversion() const { return mFirst; }
    void setFirstConversion(Conversion conversion) { mFirst = std::move(conversion); }
    const Conversion& secondConversion() const { return mSecond; }
    void setSecondConversion(Conversion conversion) { mSecond = std::move(conversion); }
    const ColorFunction& colorFunction() const { return mColor; }
    void setColorFunction(ColorFunction function) { mColor = std::move(function); }
    const ToolTipFunction& toolTipFunction() const { return mToolTip; }
    void setToolTipFunction(ToolTipFunction function) { mToolTip = std::move(function); }

private:
    DocumentID::TypeDocument mType = -1;
    QString mFieldName;
    QString mSql;
    QString mSortKey;
    QString mSortSource;
    int mValueKind = FormatingValueProperty::DISPLAY_DEFAULT;
    Conversion mFirst;
    Conversion mSecond;
    ColorFunction mColor;
    ToolTipFunction mToolTip;
};
