#pragma once
#include "DocumentCategory.h"
#include "RelationRecord.h"

#include <QList>
#include <QMultiMap>
#include <QSet>
#include <QTreeWidget>

class Document;
class LocalSqlDatabase;
class TreeCategoryItem;

// The shop's categories as one tree under the root category, in the current edition language.
// In checkable mode every category has a check box; the owner sets and reads the checked
// categories and turns them into product-to-category link records.
class TreeCategoriesWidget : public QTreeWidget
{
    Q_OBJECT
public:
    // Works on the database active in the GUI thread when it is built.
    explicit TreeCategoriesWidget(QWidget* parent = nullptr);
    ~TreeCategoriesWidget() override;

    const LocalSqlDatabase* activeDb() const { return mDatabase; }
    long long idLang() const;

    void setCheckable(bool checkable);
    bool isCheckable() const { return mCheckable; }
    void setEditable(bool editable);
    bool isEditable() const { return mEditable; }
    // Stores the flag and emits modified() (also when set to false).
    void setModified(bool modified);
    bool isModified() const { return mModified; }

    // The single top-level item (the root category); null unless there is exactly one.
    TreeCategoryItem* rootItem() const;
    // The item of the category `id`, depth first from the root item (null when none).
    TreeCategoryItem* findItem(long long id) const;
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

signals:
    void selectionChanged(int count);
    // The user changed a check box: the number of checked categories.
    void checkedElementChanged(int count);
    void modified();

public slots:
    // Reloads every category in the edition language, keeping the checked ids; expands all.
    void refresh();
    // Shows the names in the current edition language.
    void refreshLangs();
    void onItemSelectionChange();
    void onItemChange();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildFromDocuments(QTreeWidgetItem* parent);

    QMultiMap<long long, DocumentCategory> mDocumentsByParent;
    bool mUpdating = false;
    QList<DocumentCategory> mLoadedCategories;
    const LocalSqlDatabase* mDatabase = nullptr;
    bool mCheckable = false;
    bool mEditable = false;
    bool mModified = false;
};
