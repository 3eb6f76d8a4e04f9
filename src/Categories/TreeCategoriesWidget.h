#pragma once
#include "ButtonCentralAddItemView.h"
#include "DocumentCategory.h"
#include "RelationRecord.h"

#include <QList>
#include <QMultiMap>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTreeWidget>

#include <functional>

class Document;
class LocalSqlDatabase;
class TreeCategoryItem;
class ViewButtonBox;

// The shop's categories as one tree under the root category, in the current edition language.
// Editable, the merchant adds, renames, moves, edits and removes categories, and the whole tree
// is written back by saveCategoriesInDB(). Checkable, every category has a check box; the owner
// sets and reads the checked categories and turns them into product-to-category link records.
class TreeCategoriesWidget : public QTreeWidget
{
    Q_OBJECT
public:
    // Works on the database active in the GUI thread when it is built.
    explicit TreeCategoriesWidget(QWidget* parent = nullptr);
    ~TreeCategoriesWidget() override;

    const LocalSqlDatabase* activeDb() const { return mDatabase; }
    long long idLang() const;

    // The box's add, remove and edit buttons act on the tree; the central add button adds.
    void connectToolbar(ViewButtonBox* box);

    void setCheckable(bool checkable);
    bool isCheckable() const { return mCheckable; }
    void setEditable(bool editable);
    bool isEditable() const { return mEditable; }
    // Stores the flag and emits modified() (also when set to false).
    void setModified(bool modified);
    bool isModified() const { return mModified; }
    // False when the last refresh could not read the categories.
    bool isLoaded() const { return mLoaded; }

    // The single top-level item (the root category); null unless there is exactly one.
    TreeCategoryItem* rootItem() const;
    // The item of the category `id`, depth first from the root item (null when none).
    TreeCategoryItem* findItem(long long id) const;
    // The central add button, shown while an editable tree is empty.
    ButtonCentralAddItemView* newDocumentButton() const { return mButtonAdd; }
    // Every category read by the last refresh.
    QList<DocumentCategory> docAllCategories() const;

    // SQL ids of the checked categories, pre-order from the root (parent before children);
    // empty unless the tree has exactly one top-level item.
    QList<long long> checkedCategories() const;
    // The loaded documents of checkedCategories(), in that order.
    QList<DocumentCategory> checkedDocCategories() const;
    // Names from the root category down to `id` (empty when not found).
    QStringList filDarianeCategory(long long id) const;

    // Checks or unchecks one category as the user would, but emits only modified().
    void setItemCheck(long long id, bool checked);
    // Checks exactly these categories (ids without an item are ignored); emits nothing.
    void setCheckedCategories(const QList<long long>& ids);
    void setCheckedCategories(const QSet<qlonglong>& ids);
    // Checks exactly the categories the links point to, then emits checkedElementChanged
    // with the number of distinct linked ids.
    void setCheckedCategories(const QList<RelationRecord>& links);
    // One new link record per checked category (checkedCategories() order) from `doc` to the
    // category; not saved.
    QList<RelationRecord> checkedCategoriesToLinkRecords(Document* doc) const;

    // Ends an in-place rename, keeping the typed text.
    void closeEditor();
    // Writes parent, position and shown name into every item's document (not saved).
    void retrieveveAllDatas();
    // Writes the tree in one transaction: every category saved (parents before children),
    // the categories no longer shown removed. On a failure nothing is written, the tree keeps
    // its edits and saveFailures() names the categories concerned (none when the commit
    // itself failed). The work's Stop (or the program's close) rolls it back the same way, and
    // saveStopped() then says so.
    bool saveCategoriesInDB();
    QStringList saveFailures() const { return mSaveFailures; }
    bool saveStopped() const { return mSaveStopped; }

signals:
    void selectionChanged(int count);
    // The same, under the name ViewButtonBox follows.
    void selectionCountChanged(int count);
    // The user changed a check box: the number of checked categories.
    void checkedElementChanged(int count);
    void modified();

public slots:
    // Adds a category under the current one (the root without one) and opens its editor.
    void addDocument();
    // Removes the current category; the root and categories with children are refused. When
    // it holds products, asks first, naming how many.
    void removeSelectedDocuments();
    // Edits the current category's name and SEO texts in its dialog.
    void editSelectedDocuments();
    // Reloads every category in the edition language, keeping the checked ids; expands all.
    void refresh();
    // Shows the names in the current edition language.
    void refreshLangs();
    void onItemSelectionChange();
    void onItemChange();

protected:
    using QTreeWidget::closeEditor;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildFromDocuments(QTreeWidgetItem* parent);
    void retrieveveDatas(QTreeWidgetItem* node, DocumentCategory* parentDoc);
    // Pre-order from `node`: each category gets its parent, position and shown name, then
    // `visit`; a false answer leaves its subtree out.
    void walkDocuments(QTreeWidgetItem* node, DocumentCategory* parentDoc,
                       const std::function<bool(TreeCategoryItem*)>& visit);
    QList<TreeCategoryItem*> allItems() const;
    // Each loaded category's parent (-1 for the root).
    QMap<long long, long long> loadedParents() const;
    // Asks before a category holding products goes (the products of categories below it
    // removed earlier counted too); true when it may go.
    bool confirmRemoval(TreeCategoryItem* item);
    void markModified();
    void updateAddButton();

    QMultiMap<long long, DocumentCategory> mDocumentsByParent;
    bool mUpdating = false;
    QList<DocumentCategory> mLoadedCategories;
    QPointer<ButtonCentralAddItemView> mButtonAdd;
    const LocalSqlDatabase* mDatabase = nullptr;
    bool mCheckable = false;
    bool mEditable = false;
    bool mModified = false;
    bool mLoaded = false;
    QStringList mSaveFailures;
    bool mSaveStopped = false;
    // The stored categories removed from the tree since the last refresh or save.
    QSet<long long> mRemovedIds;
};
