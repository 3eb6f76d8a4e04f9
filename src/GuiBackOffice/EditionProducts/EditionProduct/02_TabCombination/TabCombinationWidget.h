#pragma once
#include "RelationRecord.h"
#include "TabEditionCommon.h"

#include <QList>

class QLabel;

// The combinations page of the product editor. For now it keeps the product's attribute
// groups and combinations as they are stored: it shows them, and its save writes only a
// changed set of attribute-group links.
class TabCombinationWidget : public TabEditionCommon
{
    Q_OBJECT
public:
    TabCombinationWidget(QWidget* parent, Document* product);

    // "Declnaison tab (n)", n the number of combinations.
    QString titleTab() const override;
    // Standard products only, when at least one attribute group is attached.
    bool computeTabVisibility() override;
    // The ids of the attribute groups attached to the product, in the groups' order.
    QList<qint64> currentGroupAttributes() const;
    // Lets the user choose the attached groups; true when the choice was applied.
    bool chooseProductAttributeGroups();
    void refreshProductAttributeMap();
    void refreshInfosDeclinaisons();
    void refreshAllLines();
    // The stored combinations of the product, in id order.
    int combinationCount() const { return mCombinations.count(); }

signals:
    void declinaisonChanged();

public slots:
    void retrieveProperties() override;
    void saveProperties() override;
    void onQuantityActivate(bool b);

private:
    QList<Document> mCombinations;
    QList<RelationRecord> mStoredGroupRelations;
    QList<RelationRecord> mGroupRelations;
    QLabel* mLabelInfo = nullptr;
};
