/*
 * Builds a list column from the values it owns and derives its header from theirs.
 */
#include "ColumnDef.h"

#include <QStringList>

ColumnDef::~ColumnDef()
{
    qDeleteAll(mFieldDefs);
}

ColumnDefForField* ColumnDef::addField(DocumentID::TypeDocument type, const QString& label, const QString& fieldName,
                                       int displayFormat)
{
    auto* fieldDef = new ColumnDefForField(label);
    fieldDef->appendFieldRef(FieldRef(type, fieldName, QString(), displayFormat));
    appendFieldDef(fieldDef);
    return fieldDef;
}

void ColumnDef::appendFieldDef(ColumnDefForField* fieldDef)
{
    // A pointer held twice would be deleted twice; a null one would break headerText().
    if (fieldDef && !mFieldDefs.contains(fieldDef))
        mFieldDefs.append(fieldDef);
}

QString ColumnDef::headerText() const
{
    // A lone text is returned as is; among several, empty ones are skipped: "A", "", "B" gives "A
    // / B".
    if (mFieldDefs.size() == 1)
        return mFieldDefs.first()->headerText();
    QStringList texts;
    for (const ColumnDefForField* fieldDef : mFieldDefs) {
        if (!fieldDef->headerText().isEmpty())
            texts << fieldDef->headerText();
    }
    return texts.join(QStringLiteral(" / "));
}
