#pragma once
#include "CombinationList.h"
#include "RelationRecord.h"
#include "TabEditionCommon.h"

#include <QHash>
#include <QList>
#include <QVariant>

class Field;
class FormDeclinaison;
class QCheckBox;
class QLabel;
class QPushButton;
class TableCombinationWidget;
class TableRelation;

// The combinations page of the product editor: the product's combinations in a table, their
// generation from chosen attributes, their edition, removal and default, and the choice of the
// attribute groups attached to the product. Edits stay in memory (mCombinations against the
// stored mStoredCombinations) until the product save.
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
    // Lets the user choose the attached groups; true when the choice was applied or changed
    // nothing.
    bool chooseProductAttributeGroups();
    // Rebuilds the group columns, the label and every row from the combinations in memory.
    void refreshProductAttributeMap();
    void refreshInfosDeclinaisons();
    void refreshAllLines();
    void refreslListDeclinaisons();
    bool removeCombination(const QString& key);
    // After the attribute window: the groups it removed and the combinations made with an
    // attribute it removed (gone from the database with it) leave both the edited and the stored
    // lists, so that the next save neither writes nor trashes them.
    void forgetRemovedAttributes();

    int combinationCount() const { return mCombinations.count(); }
    TableCombinationWidget* table() const { return mTable; }
    // The product's stock management switch, offered here since the quantity page is hidden
    // while the product has combinations.
    QCheckBox* stockManagedCheck() const { return mCheckStockManaged; }
    const CombinationList& combinations() const { return mCombinations; }
    // The combination's attribute values, for messages; its key when they can't be read.
    QString describe(const AttrCombination& combination) const;
    // Makes this tab current and selects the combination's row, to show what a message is about.
    void showCombination(const AttrCombination& combination);
    const CombinationList& storedCombinations() const { return mStoredCombinations; }
    // The combination-to-file links, current and as loaded or last saved (the product save
    // writes them and then makes the second a copy of the first).
    QList<RelationRecord>& fileRelations() { return mFileRelations; }
    QList<RelationRecord>& storedFileRelations() { return mStoredFileRelations; }

signals:
    void declinaisonChanged();
    // Number of selected cells of the table (for the button box).
    void selectionCountChanged(int count);

public slots:
    void retrieveProperties() override;
    void saveProperties() override;
    // Refuses (shown, the combination selected) a combination whose impact takes its price
    // below zero at the product's price as shown.
    bool validate() override;
    // Stock management switched on or off: the switch and every row follow.
    void onQuantityActivate(bool b);
    void setDefaultItem();
    void editSelectedDocuments();
    void addNewGeneratedDeclinaisons();
    void removeSelectedDocuments();
    // Slot names of the button box.
    void addDocument() { addNewGeneratedDeclinaisons(); }

private slots:
    // The edition language changed: texts only, the edits in memory stay.
    void onCurrentLangChanged();

private:
    qint64 tempIdListKey() const;
    void markModified();
    // The removal of an attribute may have moved a product's default combination in the
    // database: the stored flags follow it, and so does the edited list unless it has a default.
    void followStoredDefault();
    // Takes the default flag from every combination but the one of `key`.
    void clearDefaultExcept(const QString& key);
    // The table linking combinations to attributes and its field toward each (null: looked up
    // by each link).
    struct AttributeLinks
    {
        const TableRelation* table = nullptr;
        const Field* combination = nullptr;
        const Field* attribute = nullptr;
    };
    // Writes one new combination, its attribute links and its stock; false on any failure.
    bool saveNewCombination(AttrCombination combination, const AttributeLinks& attributeLinks);

    TableCombinationWidget* mTable = nullptr;
    CombinationList mStoredCombinations;
    CombinationList mCombinations;
    QList<RelationRecord> mStoredGroupRelations;
    QList<RelationRecord> mGroupRelations;
    QList<RelationRecord> mStoredFileRelations;
    QList<RelationRecord> mFileRelations;
    FormDeclinaison* mFormDeclinaison = nullptr;
    QLabel* mLabelInfo = nullptr;
    QPushButton* mButtonSetDefault = nullptr;
    QCheckBox* mCheckStockManaged = nullptr;
    // The stock of the combinations the last save inserted, by id: a new row's stock is what its
    // save wrote, so the refresh after the save shows it without reading it back.
    QHash<qint64, QVariant> mInsertedStocks;
};
