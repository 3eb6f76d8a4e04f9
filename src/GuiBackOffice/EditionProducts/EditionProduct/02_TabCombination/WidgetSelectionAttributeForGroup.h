#pragma once
#include "CombinationList.h"

#include <QWidget>

class DocumentAttributeGroup;
class QTableWidget;

// The attributes of one group as a checkable table: the value (a colour swatch for a colour
// group) in the first column, its caption in the second. selection() gives the ticked ones.
class WidgetSelectionAttributeForGroup : public QWidget
{
    Q_OBJECT
public:
    WidgetSelectionAttributeForGroup(QWidget* parent, qint64 groupId, qint64 languageId);

    void refresh(const DocumentAttributeGroup* group);
    void initTableWidget();
    void clearAllRows();
    qint64 idGroupAttribute() const { return mIdGroup; }
    // The ids of the ticked attributes, from the top row down as shown.
    AttrList selection() const;
    QTableWidget* tableWidget() const { return mTable; }

private:
    QTableWidget* mTable = nullptr;
    qint64 mIdGroup = -1;
};
