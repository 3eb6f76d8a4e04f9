#pragma once
#include "CombinationList.h"
#include "Dialog.h"

#include <QList>

class LocalSqlDatabase;
class QVBoxLayout;
class WidgetSelectionAttributeForGroup;

// For each attribute group attached to the product, which of its attributes take part in a
// generation of combinations. OK closes only when every group has at least one ticked
// attribute. Nothing is written to the database.
class SelectAttributesDialog : public Dialog
{
    Q_OBJECT
public:
    SelectAttributesDialog(QWidget* parent, const LocalSqlDatabase* database, const QList<qint64>& groupIds,
                           const CombinationList* combinations);

    void refresh();
    // One entry per group, in the groups' order, with its ticked attributes.
    QList<AttrGroup> selection() const;
    qint64 idLang() const;
    const QList<WidgetSelectionAttributeForGroup*>& groupWidgets() const { return mGroupWidgets; }

public slots:
    void accept() override;

private:
    QVBoxLayout* mGroupsLayout = nullptr;
    QList<WidgetSelectionAttributeForGroup*> mGroupWidgets;
    QList<qint64> mGroupIds;
    const LocalSqlDatabase* mDatabase = nullptr;
    const CombinationList* mCombinations = nullptr;
};
