#pragma once
#include "DocumentCategory.h"

#include <QSet>
#include <QTreeWidgetItem>

class LocalSqlDatabase;
class TreeCategoriesWidget;

// One category of the category tree; owns a copy of its category document.
class TreeCategoryItem : public QTreeWidgetItem
{
public:
    enum TypeCategory {
        ROOT_CATEGORY = 1001,
        NORMAL_CATEGORY = 1002
    };

    // A new, empty category in `langId`.
    TreeCategoryItem(const LocalSqlDatabase* database, long long langId, int type = NORMAL_CATEGORY);
    // Copies `document` and shows its name.
    TreeCategoryItem(const DocumentCategory& document, int type = NORMAL_CATEGORY);
    ~TreeCategoryItem() override;

    DocumentCategory& document() { return mDocument; }
    const DocumentCategory& document() const { return mDocument; }
    long long idCategory() const { return mDocument.sqlId(); }

    // Shows the document's localized name.
    void load();
    // This item when its category has `id`, else the first match below it, depth first.
    TreeCategoryItem* findItem(long long id);
    // Appends the ids of the checked categories, this item first, then its children in order.
    void getCheckedCategories(QList<long long>& ids) const;
    // Flags from the tree's mode (selectable, enabled; user-checkable in a checkable tree).
    void updateItemFlags();
    // Checks, here and below, exactly the categories whose ids are in `ids` (a tree that is
    // not checkable gets no check boxes).
    void setCheckedCategories(const QSet<qlonglong>& ids);
    // Switches the names of this item and its children to `idLang`.
    void refreshLangs(long long idLang);
    // Stores the shown name, blanks simplified, as the document's name in its language.
    void fillDocumentLocalizedName();

    // The tree that shows the item (null when none).
    TreeCategoriesWidget* parentWidget() const;

private:
    DocumentCategory mDocument;
};
