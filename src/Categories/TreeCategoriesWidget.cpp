#include "TreeCategoriesWidget.h"

#include "CategoryManager.h"
#include "Document.h"
#include "DocumentInfos.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LocalDatabaseGuiThread.h"
#include "Project.h"
#include "TreeCategoryItem.h"

#include <QPainter>
#include <QSignalBlocker>
#include <algorithm>

TreeCategoriesWidget::TreeCategoriesWidget(QWidget* parent)
    : QTreeWidget(parent)
{
    setUniformRowHeights(true);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    if (!LocalDatabaseGuiThread::instance())
        return;
    mDatabase = LocalDatabaseGuiThread::instance()->activeDatabase();
    invisibleRootItem()->setFlags(invisibleRootItem()->flags() & ~Qt::ItemIsDropEnabled);
    setExpandsOnDoubleClick(false);
    setColumnCount(1);
    setHeaderHidden(true);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &TreeCategoriesWidget::onItemSelectionChange);
    connect(this, &QTreeWidget::itemChanged, this, &TreeCategoriesWidget::onItemChange);
}

TreeCategoriesWidget::~TreeCategoriesWidget() = default;

long long TreeCategoriesWidget::idLang() const
{
    return GlobalNexaDBEventDispatcher::currentIdLang();
}

void TreeCategoriesWidget::setCheckable(bool checkable)
{
    mCheckable = checkable;
}

void TreeCategoriesWidget::setEditable(bool editable)
{
    mEditable = editable;
    if (editable)
        setDragDropMode(QAbstractItemView::InternalMove);
}

void TreeCategoriesWidget::setModified(bool modified)
{
    mModified = modified;
    emit this->modified();
}

TreeCategoryItem* TreeCategoriesWidget::rootItem() const
{
    if (topLevelItemCount() != 1)
        return nullptr;
    return dynamic_cast<TreeCategoryItem*>(topLevelItem(0));
}

TreeCategoryItem* TreeCategoriesWidget::findItem(long long id) const
{
    TreeCategoryItem* root = rootItem();
    return root ? root->findItem(id) : nullptr;
}

QList<DocumentCategory> TreeCategoriesWidget::docAllCategories() const
{
    return mDocumentsByParent.values();
}

QList<long long> TreeCategoriesWidget::checkedCategories() const
{
    QList<long long> ids;
    if (TreeCategoryItem* root = rootItem())
        root->getCheckedCategories(ids);
    return ids;
}

QList<DocumentCategory> TreeCategoriesWidget::checkedDocCategories() const
{
    QMap<long long, DocumentCategory> byId;
    for (const DocumentCategory& category : mDocumentsByParent)
        byId.insert(category.sqlId(), category);
    QList<DocumentCategory> documents;
    for (long long id : checkedCategories())
        documents.append(byId.value(id, DocumentCategory(mDatabase, idLang())));
    return documents;
}

QStringList TreeCategoriesWidget::filDarianeCategory(long long id) const
{
    QStringList names;
    for (QTreeWidgetItem* item = findItem(id); item; item = item->parent())
        names.prepend(item->text(0));
    return names;
}

void TreeCategoriesWidget::setItemCheck(long long id, bool checked)
{
    mUpdating = true;
    if (TreeCategoryItem* item = findItem(id))
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    mUpdating = false;
    setModified(true);
}

void TreeCategoriesWidget::setCheckedCategories(const QList<long long>& ids)
{
    setCheckedCategories(QSet<qlonglong>(ids.begin(), ids.end()));
}

void TreeCategoriesWidget::setCheckedCategories(const QSet<qlonglong>& ids)
{
    mUpdating = true;
    if (TreeCategoryItem* root = rootItem())
        root->setCheckedCategories(ids);
    mUpdating = false;
}

void TreeCategoriesWidget::setCheckedCategories(const QList<RelationRecord>& links)
{
    QSet<qlonglong> ids;
    for (const RelationRecord& link : links)
        ids.insert(link.link_idToDoc(DocumentInfos::DOCUMENT_CATEGORY));
    setCheckedCategories(ids);
    emit checkedElementChanged(ids.count());
}

QList<RelationRecord> TreeCategoriesWidget::checkedCategoriesToLinkRecords(Document* doc) const
{
    QList<RelationRecord> links;
    if (!doc)
        return links;
    for (long long id : checkedCategories()) {
        RelationRecord link(mDatabase);
        if (link.linkDocToDoc(doc->typeDocument(), doc->sqlId(), DocumentInfos::DOCUMENT_CATEGORY, id))
            links.append(link);
    }
    return links;
}

void TreeCategoriesWidget::refresh()
{
    const QList<long long> checked = checkedCategories();
    {
        const QSignalBlocker blocker(this);
        clear();
    }
    mLoadedCategories.clear();
    mDocumentsByParent.clear();
    if (mDatabase && CategoryManager(mDatabase).getAllCategories(mLoadedCategories, idLang())) {
        for (const DocumentCategory& category : qAsConst(mLoadedCategories))
            mDocumentsByParent.insert(category.idParentCategory(), category);
    }
    mUpdating = true;
    buildFromDocuments(invisibleRootItem());
    mUpdating = false;
    setCheckedCategories(checked);
    expandAll();
}

void TreeCategoriesWidget::buildFromDocuments(QTreeWidgetItem* parent)
{
    long long key = -1;
    if (auto* item = dynamic_cast<TreeCategoryItem*>(parent)) {
        key = item->idCategory();
        if (Project::instance())
            item->document().loadLocalizedDatas(Project::instance()->langIds());
    }
    QList<DocumentCategory> children = mDocumentsByParent.values(key);
    std::sort(children.begin(), children.end(), CategoryManager::compareDocByPosition);
    for (const DocumentCategory& category : qAsConst(children)) {
        auto* item = new TreeCategoryItem(category, TreeCategoryItem::NORMAL_CATEGORY);
        parent->addChild(item);
        item->updateItemFlags();
        buildFromDocuments(item);
    }
}

void TreeCategoriesWidget::refreshLangs()
{
    mUpdating = true;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (auto* item = dynamic_cast<TreeCategoryItem*>(topLevelItem(i)))
            item->refreshLangs(idLang());
    }
    mUpdating = false;
}

void TreeCategoriesWidget::onItemSelectionChange()
{
    emit selectionChanged(selectedItems().count());
}

void TreeCategoriesWidget::onItemChange()
{
    if (mUpdating)
        return;
    emit checkedElementChanged(checkedCategories().count());
    setModified(true);
}

void TreeCategoriesWidget::paintEvent(QPaintEvent* event)
{
    QTreeWidget::paintEvent(event);
    if (mEditable || topLevelItemCount() > 0)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(viewport()->rect(), Qt::AlignCenter | Qt::TextWordWrap, tr("No available categories !"));
}
