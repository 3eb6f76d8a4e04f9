/*
 * Shows one tile per document of the main type and, under them, the children of the single
 * selected tile. refresh() and addDocument() make tiles through newInstanceOfMainItem(), and a
 * selection change leads to updateChildView(), which replaces the child view. Removing a tile
 * first records its stored children as removed too.
 */
#include "MainItemDocView.h"

#include "ChildItemDocView.h"
#include "GenericDocumentManager.h"
#include "LogUtils.h"
#include "MainIconItem.h"

#include <QVBoxLayout>

MainItemDocView::MainItemDocView(QWidget* parent, DocumentID::TypeDocument mainType, DocumentID::TypeDocument childType)
    : DocumentMoveableIconView(parent, mainType)
    , mChildType(childType)
{
    // With a negative child type there is no child area and selection changes are not followed, so
    // mChildArea stays null.
    if (childType >= 0) {
        mChildArea = new QWidget(this);
        auto* layout = new QVBoxLayout(mChildArea);
        layout->setContentsMargins(0, 0, 0, 0);
        outerLayout()->addWidget(mChildArea, 1);
        connect(this, &MoveableIconView::itemSelectionChanged, this, &MainItemDocView::updateChildView);
    }
}

MainIconItem* MainItemDocView::mainItem(const QString& key) const
{
    return qobject_cast<MainIconItem*>(itemByKey(key));
}

ChildItemDocView* MainItemDocView::newInstanceOfChildView(QWidget* parent, MainIconItem* item) const
{
    return new ChildItemDocView(parent, item);
}

MainIconItem* MainItemDocView::newInstanceOfMainItem()
{
    return new MainIconItem(this);
}

bool MainItemDocView::editItem(MainIconItem*)
{
    return false;
}

void MainItemDocView::refresh()
{
    // Emptied before the checks below: without a database, or when the query fails, the view stays
    // empty.
    clear();
    if (!database())
        return;
    QList<Document> documents;
    if (!GenericDocumentManager(database()).getDocuments(typeDocument(), documents, idLang(), false)) {
        LOG_STREAM(2) << "refresh getDocuments" << typeDocument();
        return;
    }
    for (const Document& document : qAsConst(documents)) {
        MainIconItem* item = newInstanceOfMainItem();
        item->document()->copyDoc(document);
        addItem(item);
        item->loadFromDatabase();
        item->load();
    }
}

MainIconItem* MainItemDocView::addDocument()
{
    if (!database())
        return nullptr;
    MainIconItem* item = newInstanceOfMainItem();
    item->document()->copyDoc(Document(database(), typeDocument(), idLang()));
    item->document()->setPosition(nextPosition());
    addItem(item);
    return item;
}

void MainItemDocView::refreshLangs()
{
    DocumentMoveableIconView::refreshLangs();
    if (mChildView)
        mChildView->refreshLangs();
}

bool MainItemDocView::editDocumentItem(DocumentMoveableIconItem* item)
{
    auto* main = qobject_cast<MainIconItem*>(item);
    return main && editItem(main);
}

void MainItemDocView::itemAboutToBeRemoved(MoveableIconItem* item)
{
    auto* main = qobject_cast<MainIconItem*>(item);
    // A document not stored yet (negative SQL id) has no children to look up in the database.
    if (main && main->childTypeDocument() >= 0 && main->document()->sqlId() >= 0 && database()) {
        QList<Document> children;
        if (!GenericDocumentManager(database())
                 .getDocsRelyToDoc(main->document()->id(), main->childTypeDocument(), children, idLang()))
            LOG_STREAM(2) << "itemAboutToBeRemoved getDocsRelyToDoc" << main->document()->sqlId();
        for (const Document& child : qAsConst(children))
            recordRemoved(child);
    }
    DocumentMoveableIconView::itemAboutToBeRemoved(item);
}

void MainItemDocView::updateChildView()
{
    const QList<MoveableIconItem*> selected = selectedItems();
    // Zero or several selected tiles give null, which removes the child view below.
    auto* item = selected.size() == 1 ? qobject_cast<MainIconItem*>(selected.first()) : nullptr;
    // The same tile selected again keeps its child view as it is. mChildViewItem is a QPointer, so
    // it becomes null with a deleted tile and a new tile at the same address is not taken for it.
    if (item && item == mChildViewItem && mChildView)
        return;
    delete mChildView;
    mChildViewItem = item;
    if (!item || item->childTypeDocument() < 0)
        return;
    mChildView = newInstanceOfChildView(mChildArea, item);
    mChildArea->layout()->addWidget(mChildView);
    // The tile may summarise its children.
    connect(mChildView, &MoveableIconView::modified, item, [item] {
        // The tile is the connection's context object, so this no longer runs once the tile is
        // destroyed.
        item->loadFromDatabase();
        item->load();
    });
    mChildView->refresh();
}

ChildItemDocView* MainItemDocView::childView() const
{
    return mChildView;
}
