/*
 * Keeps one category document per tree node and moves data between that document and the node's
 * column 0. Names go from document to text in load() and back in fillDocumentLocalizedName().
 * Lookups, check states and language changes recurse through the children, parent first. Flags and
 * check boxes follow the mode of the owning tree, so the item must already be in that tree when
 * they are set.
 */
#include "TreeCategoryItem.h"

#include "TreeCategoriesWidget.h"

TreeCategoryItem::TreeCategoryItem(const LocalSqlDatabase* database, long long langId, int type)
    : QTreeWidgetItem(type)
    , mDocument(database, langId)
{
}

TreeCategoryItem::TreeCategoryItem(const DocumentCategory& document, int type)
    : QTreeWidgetItem(type)
    , mDocument(document.activeSqlDatabase(), document.id_lang())
{
    mDocument.copyDoc(document);
    // The item has no tree yet, so setting its text here triggers no itemChanged signal.
    load();
}

TreeCategoryItem::~TreeCategoryItem() = default;

void TreeCategoryItem::load()
{
    setText(0, mDocument.localizedName());
}

TreeCategoryItem* TreeCategoryItem::findItem(long long id)
{
    if (mDocument.sqlId() == id)
        return this;
    for (int i = 0; i < childCount(); ++i) {
        if (auto* item = dynamic_cast<TreeCategoryItem*>(child(i))) {
            if (TreeCategoryItem* found = item->findItem(id))
                return found;
        }
    }
    return nullptr;
}

void TreeCategoryItem::getCheckedCategories(QList<long long>& ids) const
{
    // An item never given a check state holds no value for this role; it is skipped, but its
    // children are still visited.
    if (data(0, Qt::CheckStateRole).isValid() && checkState(0) == Qt::Checked)
        ids.append(mDocument.sqlId());
    for (int i = 0; i < childCount(); ++i) {
        if (const auto* item = dynamic_cast<const TreeCategoryItem*>(child(i)))
            item->getCheckedCategories(ids);
    }
}

void TreeCategoryItem::updateItemFlags()
{
    Qt::ItemFlags itemFlags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const TreeCategoriesWidget* tree = parentWidget();
    if (tree && tree->isEditable())
        itemFlags |= Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (tree && tree->isCheckable())
        itemFlags |= Qt::ItemIsUserCheckable;
    // Replaces the whole flag set, so a mode that was switched off loses its flags; outside a tree
    // only selectable and enabled remain.
    setFlags(itemFlags);
}

void TreeCategoryItem::setCheckedCategories(const QSet<qlonglong>& ids)
{
    updateItemFlags();
    const TreeCategoriesWidget* tree = parentWidget();
    if (tree && tree->isCheckable())
        setCheckState(0, ids.contains(mDocument.sqlId()) ? Qt::Checked : Qt::Unchecked);
    for (int i = 0; i < childCount(); ++i) {
        if (auto* item = dynamic_cast<TreeCategoryItem*>(child(i)))
            item->setCheckedCategories(ids);
    }
}

void TreeCategoryItem::refreshLangs(long long idLang)
{
    // The language must change before load(), which replaces the shown text, including an edit not
    // yet stored by fillDocumentLocalizedName().
    mDocument.setIdLang(idLang);
    load();
    for (int i = 0; i < childCount(); ++i) {
        if (auto* item = dynamic_cast<TreeCategoryItem*>(child(i)))
            item->refreshLangs(idLang);
    }
}

void TreeCategoryItem::fillDocumentLocalizedName()
{
    // "  Summer   shoes " is stored as "Summer shoes"; the shown text stays as typed.
    mDocument.setLocalizedName(text(0).simplified());
}

TreeCategoriesWidget* TreeCategoryItem::parentWidget() const
{
    return qobject_cast<TreeCategoriesWidget*>(treeWidget());
}
