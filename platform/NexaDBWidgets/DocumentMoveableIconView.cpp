/*
 * Keeps the documents held by the tiles in step with the database. Edits and moves change a tile's
 * document and go through emitModified(), while removals leave a copy in mRemoved, since the tile
 * owns its document by value. commitChangementDocuments() then writes the pending removals first
 * and the new or modified documents after them, either at once with automatic commit or when
 * called.
 */
#include "DocumentMoveableIconView.h"

#include "DocumentMoveableIconItem.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LocalDatabaseGuiThread.h"
#include "LogUtils.h"
#include "TransactionSqlToken.h"

#include <QSet>

DocumentMoveableIconView::DocumentMoveableIconView(QWidget* parent, DocumentID::TypeDocument type)
    : MoveableIconView(parent)
    , mType(type)
    , mIdLang(GlobalNexaDBEventDispatcher::currentIdLang())
{
    // Lambdas put off the virtual call until the signal comes, so the derived class's override
    // runs although the connection is made in this constructor.
    connect(this, &MoveableIconView::requestAddElement, this, [this] { addDocumentRequested(); });
    connect(this, &MoveableIconView::itemDoubleClicked, this, [this](MoveableIconItem* item) {
        // The tile is selected first because editSelectedDocuments() edits only a single selected
        // tile.
        selectItem(item);
        editSelectedDocuments();
    });
}

const LocalSqlDatabase* DocumentMoveableIconView::database() const
{
    return LocalDatabaseGuiThread::instance()->activeDatabase();
}

QList<DocumentMoveableIconItem*> DocumentMoveableIconView::documentItems() const
{
    QList<DocumentMoveableIconItem*> list;
    for (MoveableIconItem* item : items()) {
        if (auto* documentItem = qobject_cast<DocumentMoveableIconItem*>(item))
            list.append(documentItem);
    }
    return list;
}

DocumentMoveableIconItem* DocumentMoveableIconView::documentItem(const QString& key) const
{
    return qobject_cast<DocumentMoveableIconItem*>(itemByKey(key));
}

bool DocumentMoveableIconView::commitChangementDocuments()
{
    if (!mRemoved.isEmpty()) {
        // One removal (a main document with its children) is written whole or not at all.
        TransactionSqlToken token(database());
        for (Document& removed : mRemoved) {
            if (removed.sqlId() >= 0 && (!removeDependants(removed) || !removed.removeAndMarkAsTrashed())) {
                LOG_STREAM(2) << "commitChangementDocuments remove" << removed.sqlId();
                return false;
            }
        }
        if (!token.commit()) {
            LOG_STREAM(2) << "commitChangementDocuments commit";
            return false;
        }
        // Cleared only after the commit, so a removal that fails stays recorded and is tried again
        // by the next call.
        mRemoved.clear();
    }
    for (DocumentMoveableIconItem* item : documentItems()) {
        Document* document = item->document();
        // A negative SQL id marks a document not stored yet, which is saved even when nothing in
        // it was modified. Saves made before a failing one are not undone here.
        if (document->sqlId() >= 0 && !document->modified())
            continue;
        if (!document->saveAndMarkAsUpdated()) {
            LOG_STREAM(2) << "commitChangementDocuments save" << document->sqlId();
            return false;
        }
    }
    return true;
}

QString DocumentMoveableIconView::findNewDocumentItemName(const QString& base, const QString& field) const
{
    QSet<QString> names;
    for (DocumentMoveableIconItem* item : documentItems())
        names.insert(item->document()->valueString(field));
    if (!names.contains(base))
        return base;
    // Takes the lowest free number from 2: with "Size" and "Size 3" present, "Size" gives "Size
    // 2".
    for (int number = 2;; ++number) {
        const QString name = QStringLiteral("%1 %2").arg(base).arg(number);
        if (!names.contains(name))
            return name;
    }
}

void DocumentMoveableIconView::selectNewItem(MoveableIconItem* item)
{
    selectItem(item);
}

bool DocumentMoveableIconView::removeItem(const QString& key)
{
    if (!MoveableIconView::removeItem(key))
        return false;
    // A failed commit doesn't bring the tile back: modified() is still emitted and true returned.
    if (isAutoCommit() && !commitChangementDocuments())
        autoCommitFailed();
    emit modified();
    return true;
}

void DocumentMoveableIconView::removeSelectedDocuments()
{
    removeSelectedItems();
}

void DocumentMoveableIconView::editSelectedDocuments()
{
    const QList<MoveableIconItem*> selected = selectedItems();
    if (selected.size() != 1)
        return;
    auto* item = qobject_cast<DocumentMoveableIconItem*>(selected.first());
    if (item && editDocumentItem(item)) {
        item->load();
        emitModified();
    }
}

void DocumentMoveableIconView::refreshLangs()
{
    mIdLang = GlobalNexaDBEventDispatcher::currentIdLang();
    for (DocumentMoveableIconItem* item : documentItems()) {
        item->document()->setIdLang(mIdLang);
        item->load();
    }
}

void DocumentMoveableIconView::emitModified()
{
    // Commits before the base class is told, so that a successful write is already in the database
    // by then.
    if (isAutoCommit() && !commitChangementDocuments())
        autoCommitFailed();
    MoveableIconView::emitModified();
}

void DocumentMoveableIconView::itemAboutToBeRemoved(MoveableIconItem* item)
{
    auto* documentItem = qobject_cast<DocumentMoveableIconItem*>(item);
    if (documentItem)
        recordRemoved(*documentItem->document());
}

void DocumentMoveableIconView::itemsMoved()
{
    const QList<DocumentMoveableIconItem*> items = documentItems();
    for (int i = 0; i < items.size(); ++i) {
        // Documents already in place are left alone: swapping the last two of three tiles changes
        // positions 1 and 2 only.
        if (items.at(i)->document()->position() != i)
            items.at(i)->document()->setPosition(i);
    }
    emitModified();
}

void DocumentMoveableIconView::recordRemoved(const Document& document)
{
    // A document never stored has no row to trash.
    if (document.sqlId() < 0)
        return;
    for (const Document& recorded : qAsConst(mRemoved)) {
        if (recorded.id() == document.id())
            return;
    }
    mRemoved.append(document);
}

bool DocumentMoveableIconView::removeDependants(const Document&)
{
    return true;
}

int DocumentMoveableIconView::nextPosition() const
{
    // One past the highest position, gaps not filled: 0 and 4 give 5, and an empty view gives 0.
    int position = 0;
    for (DocumentMoveableIconItem* item : documentItems())
        position = qMax(position, item->document()->position() + 1);
    return position;
}
