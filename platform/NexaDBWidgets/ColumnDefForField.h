#pragma once
#include "FieldRef.h"

#include <QList>
#include <QString>

// One value of a list column: a header text and the FieldRef(s) that make it (several
// FieldRefs are shown side by side, separated by a blank).
class ColumnDefForField
{
public:
    explicit ColumnDefForField(const QString& headerText = QString()) : mHeaderText(headerText) {}

    QString headerText() const { return mHeaderText; }
    void setHeaderText(const QString& text) { mHeaderText = text; }
    // The field name of the first FieldRef (empty when none or when it has none).
    QString fieldName() const { return mFieldRefs.isEmpty() ? QString() : mFieldRefs.first().fieldName(); }

    void appendFieldRef(const FieldRef& ref) { mFieldRefs.append(ref); }
    ColumnDefForField& operator<<(const FieldRef& ref) { appendFieldRef(ref); return *this; }
    const QList<FieldRef>& fieldRefs() const { return mFieldRefs; }
    QList<FieldRef>& fieldRefs() { return mFieldRefs; }

private:
    QString mHeaderText;
    QList<FieldRef> mFieldRefs;
};
