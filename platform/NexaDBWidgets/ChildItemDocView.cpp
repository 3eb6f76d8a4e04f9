/*
 * Fills an icon view with the child documents of one main tile and creates new ones tied to it.
 * refresh() and addDocument() both get their tiles from the virtual newInstanceOfChildItem(), so a
 * subclass changes the tile class in one place. Edits pass from editDocumentItem() to the virtual
 * editItem(), which declines unless overridden.
 */
#include "ChildItemDocView.h"

#include "ChildIconItem.h"
#include "GenericDocumentManager.h"
#include "LogUtils.h"
#include "MainIconItem.h"
#include "MainItemDocView.h"

ChildItemDocView::ChildItemDocView(QWidget* parent, MainIconItem* mainItem)
    : DocumentMoveableIconView(parent, mainItem ? mainItem->childTypeDocument() : -1)
    , mMainItem(mainItem)
{
    if (mainItem && mainItem->mainView())
        setAutoCommit(mainItem->mainView()->isAutoCommit());
}

MainIconItem* ChildItemDocView::mainItem() const
{
    // Null once the main tile is deleted, as mMainItem is a QPointer.
    return mMainItem;
}

ChildIconItem* ChildItemDocView::childItem(const QString& key) const
{
    return qobject_cast<ChildIconItem*>(itemByKey(key));
}

ChildIconItem* ChildItemDocView::newInstanceOfChildItem(ChildItemDocView* view) const
{
    return new ChildIconItem(view);
}

bool ChildItemDocView::editItem(ChildIconItem*)
{
    return false;
}

void ChildItemDocView::refresh()
{
    // Cleared before the checks, so a main document without an id or a failed query leaves an
    // empty view.
    clear();
    if (!database() || !mMainItem || mMainItem->document()->sqlId() < 0)
        return;
    QList<Document> documents;
    if (!GenericDocumentManager(database())
             .getDocsRelyToDoc(mMainItem->document()->id(), typeDocument(), documents, idLang())) {
        LOG_STREAM(2) << "refresh getDocsRelyToDoc" << typeDocument();
        return;
    }
    for (const Document& document : qAsConst(documents)) {
        ChildIconItem* item = newInstanceOfChildItem(this);
        item->document()->copyDoc(document);
        addItem(item);
        item->loadFromDatabase();
        item->load();
    }
}

ChildIconItem* ChildItemDocView::addDocument()
{
    if (!database() || !mMainItem || typeDocument() < 0)
        return nullptr;
    ChildIconItem* item = newInstanceOfChildItem(this);
    item->document()->copyDoc(Document(database(), typeDocument(), idLang()));
    // The link and the position are filled in before the tile joins the view.
    item->document()->setIdToForeignKey(mMainItem->document()->typeDocument(), mMainItem->document()->sqlId());
    item->document()->setPosition(nextPosition());
    addItem(item);
    return item;
}

bool ChildItemDocView::editDocumentItem(DocumentMoveableIconItem* item)
{
    auto* child = qobject_cast<ChildIconItem*>(item);
    return child && editItem(child);
}
