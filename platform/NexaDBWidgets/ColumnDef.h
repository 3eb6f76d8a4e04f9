#pragma once
#include "ColumnDefForField.h"
#include "DocumentID.h"

#include <QList>
#include <QString>

// One column of a list: its values (ColumnDefForField, owned). The header is the header text
// of its values joined with " / "; the cell their shown texts joined with a blank.
class ColumnDef
{
public:
    ColumnDef() = default;
    ~ColumnDef();
    ColumnDef(const ColumnDef&) = delete;
    ColumnDef& operator=(const ColumnDef&) = delete;

    // Appends a value showing a field of the document: header `label` (may be empty; the
    // caller or the list fills it), one FieldRef with the field and the display code.
    // Returns the new value (owned by the column).
    ColumnDefForField* addField(DocumentID::TypeDocument type, const QString& label, const QString& fieldName,
                                int displayFormat);
    // Takes ownership.
    void appendFieldDef(ColumnDefForField* fieldDef);
    ColumnDef& operator<<(ColumnDefForField* fieldDef) { appendFieldDef(fieldDef); return *this; }
    const QList<ColumnDefForField*>& fieldDefs() const { return mFieldDefs; }

    QString headerText() const;
    // Fixed width in pixels; 0 lets the list use its default width.
    int width() const { return mWidth; }
    void setWidth(int width) { mWidth = width; }

private:
    QList<ColumnDefForField*> mFieldDefs;
    int mWidth = 0;
};
