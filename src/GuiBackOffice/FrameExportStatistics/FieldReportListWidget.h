#pragma once
// The field list of the statistics export: one tile per offered field (a check box and the
// field's label), in the order the merchant drags them to. The tiles can't be removed.

#include "ExportGlobalSettings.h"
#include "MoveableIconItem.h"
#include "MoveableIconView.h"

class QCheckBox;
class QLabel;

class FieldReportListItem : public MoveableIconItem
{
    Q_OBJECT
public:
    explicit FieldReportListItem(MoveableIconView* view);

    // Shows the entry (its field's label in the main table, or the keyword) and checks it,
    // without emitting modified().
    void setFieldInfos(const FieldItemWrapperSorting& wrapper, bool checked);
    QString fieldName() const { return mWrapper.nameSort(); }
    bool isChecked() const;
    QCheckBox* checkBox() const { return mCheck; }
    QLabel* label() const { return mLabel; }

private:
    FieldItemWrapperSorting mWrapper;
    QCheckBox* mCheck;
    QLabel* mLabel;
};

class FieldReportListWidget : public MoveableIconView
{
    Q_OBJECT
public:
    explicit FieldReportListWidget(QWidget* parent = nullptr);

    // Appends a tile, unless the field is one an export leaves out (keys to other tables, the
    // framework's bookkeeping, password hashes, the customer's basket...).
    void addField(const FieldItemWrapperSorting& wrapper, bool checked);
    // Whether the field list offers a field of a report's main table.
    static bool isOffered(const Field* field);

    QList<FieldReportListItem*> fields() const;
    QStringList orderedFields() const;
    QStringList selectedFields() const;

    // Fields are not removed from the list.
    bool confirmDeleteItems(const QList<MoveableIconItem*>& items) override;
};
