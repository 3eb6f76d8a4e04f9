/*
 * Shows the categories as an editable, checkable tree and writes it back in one transaction.
 * refresh() reads the documents, groups them by parent and builds the items; edits then change
 * only items and their documents. A save walks the tree to write names, parents and positions into
 * the documents, compares them with the loaded list to find the removed ones, and hands the work
 * to the calling or a worker thread. `mUpdating` marks changes made by code, so that they don't
 * count as the user's.
 */
#include "TreeCategoriesWidget.h"

#include "ButtonCentralAddItemView.h"
#include "CategoryManager.h"
#include "CategoryProducts.h"
#include "CategoryViewItemDelegate.h"
#include "Document.h"
#include "DocumentInfos.h"
#include "DrawUtils.h"
#include "EditionCategoryDialog.h"
#include "Errorable.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LocalDatabaseGuiThread.h"
#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "LongWork.h"
#include "MessageBoxDravo.h"
#include "Project.h"
#include "SqlSession.h"
#include "SqliteFailure.h"
#include "SqliteQueryMultiThread.h"
#include "TableCategoryLocalized.h"
#include "TableProduct.h"
#include "TransactionSqlToken.h"
#include "TreeCategoryItem.h"
#include "ViewButtonBox.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QPainter>
#include <QSignalBlocker>
#include <QThread>
#include <QVector>
#include <algorithm>

namespace {

// The category's name as a message names it: in the edition language, else in the first of the
// shop's languages that has one (the default first), else "Home" for the root.
QString messageName(const TreeCategoryItem* item)
{
    const QString shown = item->text(0).simplified();
    if (!shown.isEmpty())
        return shown;
    if (item->idCategory() >= 0 && Project::instance()) {
        // Reads into a separate document, so the item's own, with its unsaved edits, isn't
        // touched.
        DocumentCategory stored(item->document().activeSqlDatabase(), item->document().id_lang());
        const QList<long long> languages = Project::instance()->langIds();
        if (stored.load(item->idCategory()) && stored.loadLocalizedDatas(languages)) {
            for (long long language : languages) {
                const QString name = stored.localizedValue(TableCategoryLocalized::F_LOC_NAME, language).toString();
                if (!name.simplified().isEmpty())
                    return name.simplified();
            }
        }
    }
    // `shown` is empty here, so a category below the root without any name yields an empty string.
    return item->parent() ? shown : QCoreApplication::translate("TreeCategoriesWidget", "Home category");
}

} // namespace

TreeCategoriesWidget::TreeCategoriesWidget(QWidget* parent)
    : QTreeWidget(parent)
{
    setUniformRowHeights(true);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // Without the GUI thread's database the widget stays a bare tree with no central button, which
    // is why other methods test `mButtonAdd` first.
    if (!LocalDatabaseGuiThread::instance())
        return;
    mDatabase = LocalDatabaseGuiThread::instance()->activeDatabase();
    // Nothing is dropped at the top level: the root category stays the only one there.
    invisibleRootItem()->setFlags(invisibleRootItem()->flags() & ~Qt::ItemIsDropEnabled);
    setExpandsOnDoubleClick(false);
    setColumnCount(1);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &TreeCategoriesWidget::onItemSelectionChange);
    connect(this, &QTreeWidget::itemChanged, this, &TreeCategoriesWidget::onItemChange);
    setHeaderHidden(true);
    setDragDropMode(QAbstractItemView::InternalMove);

    mButtonAdd = new ButtonCentralAddItemView(tr("Add new category"), this);

    auto* delegate = new CategoryViewItemDelegate(this);
    delegate->initCustomTreeWidget(this);
    setItemDelegate(delegate);
    setMouseTracking(true);
}

TreeCategoriesWidget::~TreeCategoriesWidget() = default;

long long TreeCategoriesWidget::idLang() const
{
    return GlobalNexaDBEventDispatcher::currentIdLang();
}

// Call it once: each call connects the central button again, and a second connection would add two
// categories per click.
void TreeCategoriesWidget::connectToolbar(ViewButtonBox* box)
{
    if (box)
        box->connectWidgetSelection(this);
    if (mButtonAdd)
        connect(mButtonAdd, &QAbstractButton::clicked, this, &TreeCategoriesWidget::addDocument);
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
    updateAddButton();
}

void TreeCategoriesWidget::setModified(bool modified)
{
    mModified = modified;
    updateAddButton();
    // `this->` is needed because the parameter has the same name as the signal. The signal goes
    // out on each call, also when the flag is cleared.
    emit this->modified();
}

void TreeCategoriesWidget::markModified()
{
    setModified(true);
}

void TreeCategoriesWidget::updateAddButton()
{
    // The central button serves only to create the first category; once the tree has one, the
    // toolbar does the rest.
    if (mButtonAdd)
        mButtonAdd->setVisible(mEditable && topLevelItemCount() == 0);
}

TreeCategoryItem* TreeCategoriesWidget::rootItem() const
{
    // Null for an empty tree and also for one with several top-level items, so callers must test
    // it.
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
    // The documents of the last refresh; categories added to the tree since then are not among
    // them.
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
    // A checked category that was not loaded, such as one just added, gives an empty document, so
    // the list keeps the length and order of the checked ids.
    for (long long id : checkedCategories())
        documents.append(byId.value(id, DocumentCategory(mDatabase, idLang())));
    return documents;
}

QStringList TreeCategoriesWidget::filDarianeCategory(long long id) const
{
    QStringList names;
    // Climbs from the category to the top and prepends each name, so the path starts with the
    // root. An unknown id gives an empty list.
    for (QTreeWidgetItem* item = findItem(id); item; item = item->parent())
        names.prepend(item->text(0));
    return names;
}

void TreeCategoriesWidget::setItemCheck(long long id, bool checked)
{
    // The guard silences onItemChange(), so the change is marked once below instead of through the
    // item's signal.
    mUpdating = true;
    if (TreeCategoryItem* item = findItem(id))
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    mUpdating = false;
    markModified();
}

void TreeCategoriesWidget::setCheckedCategories(const QList<long long>& ids)
{
    setCheckedCategories(QSet<qlonglong>(ids.begin(), ids.end()));
}

void TreeCategoriesWidget::setCheckedCategories(const QSet<qlonglong>& ids)
{
    // Under the guard, checks set by code neither mark the tree as modified nor emit the changed
    // count.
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
    // The number of distinct linked categories, including those the tree doesn't show.
    emit checkedElementChanged(ids.count());
}

QList<RelationRecord> TreeCategoriesWidget::checkedCategoriesToLinkRecords(Document* doc) const
{
    QList<RelationRecord> links;
    if (!doc)
        return links;
    for (long long id : checkedCategories()) {
        RelationRecord link(mDatabase);
        // A link that can't be set up is left out, so the result may be shorter than the checked
        // list.
        if (link.linkDocToDoc(doc->typeDocument(), doc->sqlId(), DocumentInfos::DOCUMENT_CATEGORY, id))
            links.append(link);
    }
    return links;
}

QList<TreeCategoryItem*> TreeCategoriesWidget::allItems() const
{
    QList<TreeCategoryItem*> items;
    // A queue gives the items level by level, not in display order. The invisible root starts it
    // but is no category item, so the cast keeps it out of the result.
    QList<QTreeWidgetItem*> pending{invisibleRootItem()};
    while (!pending.isEmpty()) {
        QTreeWidgetItem* node = pending.takeFirst();
        if (auto* item = dynamic_cast<TreeCategoryItem*>(node))
            items.append(item);
        for (int i = 0; i < node->childCount(); ++i)
            pending.append(node->child(i));
    }
    return items;
}

void TreeCategoriesWidget::closeEditor()
{
    // Leaving the in-place editor commits its text.
    for (TreeCategoryItem* item : allItems()) {
        if (QWidget* editor = indexWidget(indexFromItem(item))) {
            // The text is committed before the editor closes, since closing alone would drop what
            // was typed.
            commitData(editor);
            // The qualified name is needed: this class's closeEditor() without arguments hides the
            // base class's one.
            QTreeWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
}

// Rebuilds the tree from the database and drops unsaved edits; only the checked state is carried
// over, by id. After a failed read the tree is empty and `mLoaded` is false.
void TreeCategoriesWidget::refresh()
{
    const QList<long long> checked = checkedCategories();
    {
        // Without the blocker, clearing would send selection changes to listeners while the tree
        // is half emptied.
        const QSignalBlocker blocker(this);
        clear();
    }
    mLoadedCategories.clear();
    mDocumentsByParent.clear();
    mRemovedIds.clear();
    mLoaded = mDatabase && CategoryManager(mDatabase).getAllCategories(mLoadedCategories, idLang());
    if (mLoaded) {
        for (const DocumentCategory& category : qAsConst(mLoadedCategories))
            mDocumentsByParent.insert(category.idParentCategory(), category);
    } else {
        LOG_STREAM(2) << "categories could not be read";
    }
    mUpdating = true;
    buildFromDocuments(invisibleRootItem());
    mUpdating = false;
    setCheckedCategories(checked);
    expandAll();
    updateAddButton();
}

void TreeCategoriesWidget::buildFromDocuments(QTreeWidgetItem* parent)
{
    // -1 is the parent id of a category without parent, so the invisible root collects the top
    // level. With 1 under -1, and 4 and 6 under 1, the first call adds 1 and the nested one adds 4
    // and 6 by position.
    long long key = -1;
    if (auto* item = dynamic_cast<TreeCategoryItem*>(parent)) {
        key = item->idCategory();
        // Every language at hand for a later language switch.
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
    // Texts changed by the language switch are not edits. Names typed in the previous language
    // have to be collected by retrieveveAllDatas() beforehand.
    mUpdating = true;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (auto* item = dynamic_cast<TreeCategoryItem*>(topLevelItem(i)))
            item->refreshLangs(idLang());
    }
    mUpdating = false;
}

void TreeCategoriesWidget::addDocument()
{
    // The new category goes under the current item, else under the root, else it becomes the
    // top-level item of an empty tree.
    QTreeWidgetItem* parent = currentItem();
    if (!parent)
        parent = rootItem();
    if (!parent)
        parent = invisibleRootItem();
    closeEditor();

    auto* item = new TreeCategoryItem(mDatabase, idLang(), TreeCategoryItem::NORMAL_CATEGORY);
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    item->document().setLocalizedName(tr("New Item"));
    item->load();
    parent->addChild(item);
    parent->setExpanded(true);
    setCurrentItem(item);
    item->updateItemFlags();
    // The parent becomes current again, so that a second Add makes a sibling and not a child of
    // the new category.
    if (parent != invisibleRootItem())
        setCurrentItem(parent);
    editItem(item, 0);
    updateAddButton();
    markModified();
}

// Takes the item out of the tree only; the database changes at the save. Categories with children
// are refused, so a branch has to be removed from its leaves upwards.
void TreeCategoriesWidget::removeSelectedDocuments()
{
    QTreeWidgetItem* item = currentItem();
    if (!item)
        return;
    if (item->type() == TreeCategoryItem::ROOT_CATEGORY) {
        LOG_STREAM(1) << "can't remove ROOT_CATEGORY";
        return;
    }
    if (item->childCount() > 0) {
        MessageBoxDravo::warning(this, QString(), tr("Can't remove category item with children !"), QMessageBox::Ok);
        return;
    }
    if (!item->parent()) {
        MessageBoxDravo::warning(this, QString(), tr("Can't remove ROOT category !"), QMessageBox::Ok);
        return;
    }
    auto* category = dynamic_cast<TreeCategoryItem*>(item);
    if (category && !confirmRemoval(category))
        return;
    // A category never saved has no id and nothing in the database to remove. confirmRemoval()
    // uses these ids to find the subcategories removed earlier; the save works out its own set.
    if (category && category->idCategory() >= 0)
        mRemovedIds.insert(category->idCategory());
    delete item;
    updateAddButton();
    markModified();
}

// The parents as they were loaded or last saved, not as drags have changed them since.
QMap<long long, long long> TreeCategoriesWidget::loadedParents() const
{
    QMap<long long, long long> parents;
    for (const DocumentCategory& category : mLoadedCategories)
        parents.insert(category.sqlId(), category.idParentCategory());
    return parents;
}

// Expects an item with a parent, which removeSelectedDocuments() has checked: the question names
// that parent through an unchecked cast.
bool TreeCategoriesWidget::confirmRemoval(TreeCategoryItem* item)
{
    if (item->idCategory() < 0)
        return true;
    // Its own products and those of the categories below it removed before: all go the same way.
    const QMap<long long, long long> parents = loadedParents();
    QSet<long long> categories{item->idCategory()};
    for (long long removed : qAsConst(mRemovedIds)) {
        // Climbs from each category removed before until it meets this one or the top. With 8
        // under 5 and 8 already removed, asking about 5 gives the set 5 and 8, so the products of
        // 8, still in the database, are counted too.
        for (long long parent = parents.value(removed, -1); parent >= 0; parent = parents.value(parent, -1)) {
            if (parent == item->idCategory()) {
                categories.insert(removed);
                break;
            }
        }
    }
    QSet<long long> products;
    Errorable error;
    // If the products can't be read, the category stays, since the user could not be told what the
    // removal touches.
    if (!CategoryProducts(mDatabase).productsOf(categories, products, &error)) {
        MessageBoxDravo::warning(this, QString(),
                                 tr("The products of this category can't be read (%1); it is kept.")
                                     .arg(SqliteFailure::why(error.lastError())),
                                 QMessageBox::Ok);
        return false;
    }
    if (products.isEmpty())
        return true;
    const QString question =
        tr("The category \"%1\" holds %n product(s).", nullptr, products.size()).arg(messageName(item))
        + QStringLiteral("\n\n")
        + tr("Remove it? Each of its products stays in its other categories; one that has no other goes to \"%1\".",
             nullptr, products.size())
              .arg(messageName(static_cast<TreeCategoryItem*>(item->parent())));
    // Cancel is the default button, so pressing Enter at once keeps the category.
    return MessageBoxDravo::question(this, QString(), question, QMessageBox::Yes | QMessageBox::Cancel,
                                     QMessageBox::Cancel)
        == QMessageBox::Yes;
}

void TreeCategoriesWidget::editSelectedDocuments()
{
    auto* item = dynamic_cast<TreeCategoryItem*>(currentItem());
    if (!item)
        return;
    // A name renamed in place is the one the dialog starts from.
    closeEditor();
    // Must run before the dialog is made, because its constructor copies the item's document.
    item->fillDocumentLocalizedName();
    EditionCategoryDialog dialog(this, item);
    if (dialog.exec() != QDialog::Accepted)
        return;
    updateAddButton();
    markModified();
}

void TreeCategoriesWidget::onItemSelectionChange()
{
    const int count = selectedItems().count();
    emit selectionChanged(count);
    emit selectionCountChanged(count);
}

void TreeCategoriesWidget::onItemChange()
{
    // Changes made by code are skipped; checks and names changed by the user go on to the signal
    // and the modified flag.
    if (mUpdating)
        return;
    emit checkedElementChanged(checkedCategories().count());
    markModified();
}

void TreeCategoriesWidget::dragMoveEvent(QDragMoveEvent* event)
{
    QTreeView::dragMoveEvent(event);
}

void TreeCategoriesWidget::dropEvent(QDropEvent* event)
{
    QTreeWidgetItem* target = itemAt(event->pos());
    // A drop on the empty area has no category to go to and is refused.
    if (!target) {
        event->ignore();
        return;
    }
    target->setExpanded(true);
    QTreeWidget::dropEvent(event);
    markModified();
}

void TreeCategoriesWidget::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    if (mButtonAdd)
        mButtonAdd->putInViewCenter(this);
}

void TreeCategoriesWidget::paintEvent(QPaintEvent* event)
{
    QTreeWidget::paintEvent(event);
    // An editable empty tree shows the central add button in place of this message.
    if (mEditable || topLevelItemCount() > 0)
        return;
    QPainter painter(viewport());
    DrawUtils::drawInformativeMessage(&painter, viewport(), tr("No available categories !"),
                                      QRect(QPoint(0, 0), viewport()->size()));
}

void TreeCategoriesWidget::retrieveveAllDatas()
{
    closeEditor();
    retrieveveDatas(invisibleRootItem(), nullptr);
}

void TreeCategoriesWidget::retrieveveDatas(QTreeWidgetItem* node, DocumentCategory* parentDoc)
{
    // Accepts each item, so the whole subtree is brought up to date.
    walkDocuments(node, parentDoc, [](TreeCategoryItem*) { return true; });
}

// Goes through the subtree in pre-order and brings each document in line with its place: parent
// id, position among its siblings, and name in the language shown. `visit` then sees the updated
// document and can return false to skip the children. A parent not yet saved has no real id to
// pass on, so a save has to set the parent id again.
void TreeCategoriesWidget::walkDocuments(QTreeWidgetItem* node, DocumentCategory* parentDoc,
                                         const std::function<bool(TreeCategoryItem*)>& visit)
{
    auto* item = dynamic_cast<TreeCategoryItem*>(node);
    if (item) {
        if (parentDoc)
            item->document().setParentCategoryId(parentDoc->sqlId());
        else
            item->document().setPosition(0);
        item->fillDocumentLocalizedName();
        if (!visit(item))
            return;
    }
    for (int i = 0; i < node->childCount(); ++i) {
        // Written before the descent, so `visit` already finds the new position; a top-level item
        // then gets 0 in its own call.
        if (auto* child = dynamic_cast<TreeCategoryItem*>(node->child(i)))
            child->document().setPosition(i);
        walkDocuments(node->child(i), item ? &item->document() : nullptr, visit);
    }
}

bool TreeCategoriesWidget::saveCategoriesInDB()
{
    closeEditor();
    // Reset first, so that saveFailures() and saveStopped() speak of this save even when it
    // returns early.
    mSaveFailures.clear();
    mSaveStopped = false;
    if (!mDatabase)
        return false;
    // The documents as they were, for a save that is rolled back: new ones keep no SQL id.
    QList<QPair<TreeCategoryItem*, DocumentCategory>> before;
    // Must precede the walk below, which already writes into the documents.
    for (TreeCategoryItem* item : allItems())
        before.append(qMakePair(item, item->document()));

    // What the tree holds, read here: the work below may run on another thread. Each category
    // in pre-order with the index of its parent (-1 for the root), its shown name and position
    // written into its document.
    struct Node
    {
        TreeCategoryItem* item;
        int parent;
        DocumentCategory document;
        QString name;
    };
    QVector<Node> nodes;
    QHash<TreeCategoryItem*, int> indexOf;
    walkDocuments(invisibleRootItem(), nullptr, [&nodes, &indexOf](TreeCategoryItem* item) {
        auto* parent = dynamic_cast<TreeCategoryItem*>(item->parent());
        // Pre-order guarantees that a parent is indexed before its children. A root with children
        // A and B, and C under A, gives root 0, A 1 (parent 0), C 2 (parent 1) and B 3 (parent 0).
        indexOf.insert(item, nodes.size());
        nodes.append({item, parent ? indexOf.value(parent, -1) : -1, item->document(), item->text(0)});
        return true;
    });
    // Removed: the loaded categories the tree no longer shows. Their products first take a
    // category that stays: the first other category of each in tree order (`order`, pre-order
    // from the root), else the nearest parent that stays.
    QSet<long long> shown;
    QList<long long> order;
    for (const Node& node : qAsConst(nodes)) {
        shown.insert(node.document.sqlId());
        order << node.document.sqlId();
    }
    QList<DocumentCategory> removedCategories;
    QSet<long long> removed;
    for (const DocumentCategory& category : qAsConst(mLoadedCategories)) {
        // New categories don't disturb this test, as they are not in the loaded list.
        if (!shown.contains(category.sqlId())) {
            removed.insert(category.sqlId());
            removedCategories << category;
        }
    }
    const QMap<long long, long long> parents = loadedParents();

    // One transaction: the categories saved (parents before children; a category that fails
    // leaves its subtree out), the products of the removed ones moved, then those removed.
    QStringList failures;
    int productsMoved = 0;
    QVector<long long> movedIds;
    const LocalSqlDatabase* database = mDatabase;
    const QThread* caller = QThread::currentThread();
    bool stopped = false;
    // Returns true only after a commit. It captures locals by reference and may run on a worker,
    // so it uses the copied nodes and leaves the items alone.
    const auto work = [&](const LongWork::Progress& progress) {
        bool committed = false;
        {
            // A Stop ends the statement under way; the transaction is then rolled back whole.
            const QSqlDatabase connection = database->database();
            SqliteQueryMultiThread::stopWithLongWork(connection, true);
            // The inner block ends the token, and with it the transaction, before a worker's
            // connection is closed below.
            TransactionSqlToken token(database);
            QVector<bool> saved(nodes.size(), false);
            for (int i = 0; i < nodes.size(); ++i) {
                Node& node = nodes[i];
                if (node.parent >= 0) {
                    // The children of a failed category are skipped without being named as
                    // failures; their own flags stay false, which skips the levels below as well.
                    if (!saved.at(node.parent))
                        continue;
                    // A new parent gets its id only from its save just before: if that gave 57,
                    // the child is now saved under 57 and not under the placeholder id of the
                    // walk.
                    node.document.setParentCategoryId(nodes.at(node.parent).document.sqlId());
                }
                saved[i] = node.document.saveAndMarkAsUpdated();
                if (!saved.at(i)) {
                    LOG_STREAM(Errorable::failureLevel()) << "can't save category " << node.name;
                    failures << node.name;
                }
            }
            // The move's statements, then the removal and the commit, each a step of the bar.
            const int afterMove = 2;
            // With the 5 steps of the move the total is 7: the move reports 1 to 5 of 7, and the
            // end of the removal 6 of 7.
            const auto step = [&progress, afterMove](long long done, long long total) { progress(done, total + afterMove); };
            bool productsKept = true;
            // After a failed save the transaction won't be committed, so the costly move is not
            // started.
            if (failures.isEmpty() && !removed.isEmpty() && !LongWork::stopRequested()) {
                Errorable error;
                // Has to come before the removal loop, as it finds the products through the
                // removed categories' links and defaults.
                if (!CategoryProducts(database).keepProductsCategorised(removed, parents, order, &productsMoved, &error,
                                                                        step, &movedIds,
                                                                        GlobalNexaDBEventDispatcher::NOTICED_ROWS_MAX)) {
                    productsKept = false;
                    // A stop makes the running statement fail too; that is not reported as a
                    // category failure.
                    if (!LongWork::stopRequested()) {
                        LOG_STREAM(2) << "can't move the products of the removed categories: " << error.errorMessage();
                        for (const DocumentCategory& category : qAsConst(removedCategories))
                            failures << category.localizedName();
                    }
                }
            }
            // Iterates over copies, because the removal changes the document while the list is
            // read-only here.
            for (DocumentCategory category : qAsConst(removedCategories)) {
                if (!productsKept || LongWork::stopRequested())
                    break;
                if (!category.removeAndMarkAsTrashed()) {
                    LOG_STREAM(Errorable::failureLevel()) << "can't remove category " << category.sqlId();
                    failures << category.localizedName();
                }
            }
            if (productsKept)
                step(CategoryProducts::MOVE_STEPS + 1, CategoryProducts::MOVE_STEPS);
            // Stopped at any point before the commit: nothing of it stays.
            stopped = LongWork::stopRequested();
            // The order matters: commit() is reached only when nothing was stopped and nothing
            // failed.
            committed = !stopped && failures.isEmpty() && token.commit();
            // Undoes the setting made at the start, so later statements on this connection are not
            // ended by a stop.
            SqliteQueryMultiThread::stopWithLongWork(connection, false);
        }
        // A worker's own connection: its statements finalized, then closed.
        if (QThread::currentThread() != caller) {
            SqlSession::clearCurrentThread();
            SqliteQueryMultiThread::closeThreadConnexion(database);
        }
        return committed;
    };
    // Inside a transaction of this thread's connection, the work joins it; otherwise, with
    // products to move, it may run while the window stays painted.
    const SqlSession* session = SqlSession::get(database);
    QElapsedTimer timer;
    timer.start();
    // Within an open transaction the work stays on this thread: a worker's own connection would
    // not see the uncommitted changes, and SQLite would keep it from writing meanwhile. Without
    // removals it also runs directly, with a progress that does nothing.
    const bool committed = removed.isEmpty() || (session && session->transactionDepth > 0)
        ? work(LongWork::Progress([](long long, long long) {}))
        : LongWork::run(tr("Removing categories"),
                        tr("The products of the removed categories are moved to the categories that stay..."), work);
    if (!removed.isEmpty() && committed)
        LOG_STREAM(1) << removed.size() << " categories removed, " << productsMoved << " products moved in "
                      << QString::number(timer.elapsed()) << " ms";
    mSaveFailures = failures;
    // A save that was committed never counts as stopped.
    mSaveStopped = stopped && !committed;
    if (mSaveStopped)
        LOG_STREAM(1) << "the removal of " << removed.size() << " categories was stopped after "
                      << QString::number(timer.elapsed()) << " ms: rolled back, nothing moved";
    if (!committed) {
        // Gives the items back their earlier documents, so ids assigned inside the rolled-back
        // transaction don't survive and a new category is inserted afresh by the next try.
        for (const auto& entry : qAsConst(before))
            entry.first->document() = entry.second;
        return false;
    }
    QList<DocumentCategory> saved;
    for (const Node& node : qAsConst(nodes)) {
        // Only now do the items receive the ids and values of the committed rows, back on the
        // calling thread.
        node.item->document() = node.document;
        saved << node.document;
    }
    // What was saved becomes the base of the next comparison; otherwise a second save would try to
    // remove the same categories again.
    mLoadedCategories = saved;
    mRemovedIds.clear();
    // The products moved, named unless too many.
    if (productsMoved > 0)
        GlobalNexaDBEventDispatcher::instance()->emit_tableDatasChanged(TableProduct::TABLE_NAME, movedIds);
    return true;
}
