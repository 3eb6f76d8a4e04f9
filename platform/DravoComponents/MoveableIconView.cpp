/*
 * Shows tiles in the order of mItems, which layout, selection and keyboard moves all follow.
 * Changes to the list, the sizes or the visible area end in relayout(), which places each tile
 * through slotRect() and sizes the surface inside the scroll area. Tiles report clicks by signal
 * and drags by direct calls; the selected state lives in the tiles and notifySelection() announces
 * it. The user's moves go through itemsMoved() and removals of the selection through
 * emitModified(), so a subclass can hook both.
 */
#include "MoveableIconView.h"

#include "MessageBoxDravo.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
const int SPACING = 8;
}

MoveableIconViewport::MoveableIconViewport(MoveableIconView* view)
    : QWidget(view)
    , mView(view)
{
}

void MoveableIconViewport::paintEvent(QPaintEvent*)
{
    mView->paintCustomViewport(this);
}

MoveableIconView::MoveableIconView(QWidget* parent)
    : QWidget(parent)
{
    mOuterLayout = new QVBoxLayout(this);
    mOuterLayout->setContentsMargins(0, 0, 0, 0);
    mScroll = new QScrollArea(this);
    // relayout() sizes the surface itself; a resizable scroll area would override that.
    mScroll->setWidgetResizable(false);
    mViewport = new MoveableIconViewport(this);
    mScroll->setWidget(mViewport);
    mScroll->viewport()->installEventFilter(this);
    mOuterLayout->addWidget(mScroll, 1);
    mCentralButton = new QPushButton(QStringLiteral("+"), mViewport);
    connect(mCentralButton, &QPushButton::clicked, this, &MoveableIconView::requestAddElement);
    setFocusPolicy(Qt::StrongFocus);
    relayout();
}

MoveableIconView::~MoveableIconView() = default;

void MoveableIconView::setDisplayMode(int mode)
{
    // Any value other than 1 lays the tiles out in rows.
    mDisplayMode = mode;
    relayout();
}

void MoveableIconView::setItemSizeHint(const QSize& size)
{
    mItemSize = size;
    relayout();
}

void MoveableIconView::enabledViewAdjustToViewport(bool enabled)
{
    mAdjustToViewport = enabled;
    mScroll->setHorizontalScrollBarPolicy(enabled ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    relayout();
}

void MoveableIconView::addItem(MoveableIconItem* item)
{
    insertItem(mItems.size(), item);
}

void MoveableIconView::insertItem(int index, MoveableIconItem* item)
{
    if (!item || mItems.contains(item))
        return;
    // A missing or already used key is replaced from the counter, so a caller that needs the key
    // reads it back after the insertion.
    if (item->key().isEmpty() || itemByKey(item->key()))
        item->setKey(QString::number(mNextKey++));
    item->mView = this;
    item->setParent(mViewport);
    connect(item, &MoveableIconItem::clicked, this, &MoveableIconView::onItemClicked, Qt::UniqueConnection);
    connect(item, &MoveableIconItem::doubleClicked, this, &MoveableIconView::itemDoubleClicked, Qt::UniqueConnection);
    mItems.insert(qBound(0, index, mItems.size()), item);
    // Needed because a change of parent hides a widget, and the tile's constructor hides it too.
    item->show();
    relayout();
}

MoveableIconItem* MoveableIconView::takeItem(int index)
{
    if (index < 0 || index >= mItems.size())
        return nullptr;
    MoveableIconItem* item = mItems.takeAt(index);
    // Read before setSelected(false) clears it. The caller becomes the owner of the tile, which
    // leaves unselected, hidden and without a parent.
    const bool wasSelected = item->isSelected();
    disconnect(item, nullptr, this, nullptr);
    item->setSelected(false);
    item->hide();
    item->setParent(nullptr);
    relayout();
    if (wasSelected)
        notifySelection();
    return item;
}

int MoveableIconView::indexOf(const MoveableIconItem* item) const
{
    return mItems.indexOf(const_cast<MoveableIconItem*>(item));
}

MoveableIconItem* MoveableIconView::itemByKey(const QString& key) const
{
    for (MoveableIconItem* item : mItems) {
        if (item->key() == key)
            return item;
    }
    return nullptr;
}

QList<MoveableIconItem*> MoveableIconView::selectedItems() const
{
    QList<MoveableIconItem*> selected;
    for (MoveableIconItem* item : mItems) {
        if (item->isSelected())
            selected.append(item);
    }
    return selected;
}

// The target is the final index: with A B C, moveItem(0, 2) gives B C A. Indexes outside the list
// are ignored, so Ctrl+Up on the first tile does nothing.
void MoveableIconView::moveItem(int from, int to)
{
    if (from < 0 || from >= mItems.size() || to < 0 || to >= mItems.size() || from == to)
        return;
    mItems.move(from, to);
    relayout();
    itemsMoved();
}

// A null item with exclusive set clears the whole selection. Listeners are notified even when
// nothing changed, unlike in setItemSelected().
void MoveableIconView::selectItem(MoveableIconItem* item, bool exclusive)
{
    for (MoveableIconItem* other : qAsConst(mItems)) {
        if (other == item)
            other->setSelected(true);
        else if (exclusive)
            other->setSelected(false);
    }
    notifySelection();
}

void MoveableIconView::setItemSelected(MoveableIconItem* item, bool selected)
{
    if (!item || !mItems.contains(item) || item->isSelected() == selected)
        return;
    item->setSelected(selected);
    notifySelection();
}

void MoveableIconView::clearSelection()
{
    for (MoveableIconItem* item : qAsConst(mItems))
        item->setSelected(false);
    notifySelection();
}

void MoveableIconView::clear()
{
    // The list is emptied before the tiles are deleted, so code that runs during the deletion
    // finds no dangling pointers in it.
    const QList<MoveableIconItem*> items = mItems;
    mItems.clear();
    for (MoveableIconItem* item : items)
        delete item;
    relayout();
    notifySelection();
}

bool MoveableIconView::confirmDeleteElement(int count)
{
    const QString text = count > 1 ? tr("Remove the %n selected element(s)?", nullptr, count)
                                   : tr("Remove the selected element?");
    return MessageBoxDravo::question(this, QString(), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

bool MoveableIconView::confirmDeleteItems(const QList<MoveableIconItem*>& items)
{
    return confirmDeleteElement(items.size());
}

// Does not call emitModified(); that is left to the caller. The key is looked up again after the
// question, as the tile may have been replaced while it was open.
bool MoveableIconView::removeItem(const QString& key)
{
    MoveableIconItem* item = itemByKey(key);
    if (!item || !confirmDeleteItems({item}))
        return false;
    return removeItemSilently(key);
}

bool MoveableIconView::removeItemSilently(const QString& key)
{
    MoveableIconItem* item = itemByKey(key);
    if (!item)
        return false;
    const bool wasSelected = item->isSelected();
    mItems.removeOne(item);
    // The tile is out of the list but still alive here, so an override can read it while count()
    // already excludes it.
    itemAboutToBeRemoved(item);
    delete item;
    relayout();
    if (wasSelected)
        notifySelection();
    return true;
}

void MoveableIconView::removeSelectedItems()
{
    const QList<MoveableIconItem*> selected = selectedItems();
    // By key: an item reloaded while the question is open is no longer the one asked about.
    QStringList keys;
    for (const MoveableIconItem* item : selected)
        keys << item->key();
    if (selected.isEmpty() || !confirmDeleteItems(selected))
        return;
    for (const QString& key : qAsConst(keys))
        removeItemSilently(key);
    // One call for the whole group, however many tiles went.
    emitModified();
}

void MoveableIconView::emitModified()
{
    emit modified();
}

void MoveableIconView::itemAboutToBeRemoved(MoveableIconItem*) {}

void MoveableIconView::itemsMoved()
{
    emitModified();
}

void MoveableIconView::paintCustomViewport(MoveableIconViewport*) {}

void MoveableIconView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

bool MoveableIconView::eventFilter(QObject* watched, QEvent* event)
{
    // A scroll bar that appears or goes changes the visible area without resizing this widget, so
    // resizeEvent() alone would miss it.
    if (watched == mScroll->viewport() && event->type() == QEvent::Resize)
        relayout();
    return QWidget::eventFilter(watched, event);
}

void MoveableIconView::keyPressEvent(QKeyEvent* event)
{
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    if (event->key() == Qt::Key_A && control) {
        for (MoveableIconItem* item : qAsConst(mItems))
            item->setSelected(true);
        notifySelection();
        return;
    }
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        removeSelectedItems();
        return;
    }
    const QList<MoveableIconItem*> selected = selectedItems();
    // A keyboard move needs exactly one selected tile; otherwise the key goes to the base class.
    if (control && selected.size() == 1 && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        const int index = indexOf(selected.first());
        moveItem(index, index + (event->key() == Qt::Key_Up ? -1 : 1));
        return;
    }
    QWidget::keyPressEvent(event);
}

void MoveableIconView::onItemClicked(MoveableIconItem* item, Qt::KeyboardModifiers modifiers)
{
    // Gives the view the keyboard, so Delete and Ctrl+A work after a click on a tile.
    setFocus();
    if (modifiers.testFlag(Qt::ControlModifier)) {
        item->setSelected(!item->isSelected());
        notifySelection();
    } else if (!item->isSelected() || selectedItems().size() > 1) {
        // A plain click on the only selected tile signals nothing; on one of several it reduces
        // the selection to that tile.
        selectItem(item);
    }
}

QRect MoveableIconView::slotRect(int index) const
{
    const int available = mScroll->viewport()->width();
    if (mDisplayMode == 1) {
        const int width = mAdjustToViewport ? qMax(0, available - 2 * SPACING) : mItemSize.width();
        return QRect(SPACING, SPACING + index * (mItemSize.height() + SPACING), width, mItemSize.height());
    }
    // With 100x70 tiles and a visible width of 320, (320 - 8) / 108 gives 2 per row, so index 3
    // lies at x = 8 + 108 = 116, y = 8 + 78 = 86. A view narrower than one tile still gets one per
    // row.
    const int perRow = qMax(1, (available - SPACING) / (mItemSize.width() + SPACING));
    return QRect(SPACING + (index % perRow) * (mItemSize.width() + SPACING),
                 SPACING + (index / perRow) * (mItemSize.height() + SPACING), mItemSize.width(), mItemSize.height());
}

void MoveableIconView::relayout()
{
    // Starts from the visible area so that the surface, and with it the custom painting, fills it
    // even with few tiles.
    QRect bounds(0, 0, mScroll->viewport()->width(), mScroll->viewport()->height());
    for (int i = 0; i < mItems.size(); ++i) {
        const QRect slot = slotRect(i);
        mItems.at(i)->setGeometry(slot);
        bounds |= slot.adjusted(0, 0, SPACING, SPACING);
    }
    // For a child widget isHidden() tells of an explicit hide, so the button gets its place even
    // before the view is first shown.
    if (!mCentralButton->isHidden()) {
        const QRect slot = slotRect(mItems.size());
        QRect button(QPoint(), mCentralButton->sizeHint().boundedTo(slot.size()));
        button.moveCenter(slot.center());
        mCentralButton->setGeometry(button);
        bounds |= slot.adjusted(0, 0, SPACING, SPACING);
    }
    if (mAdjustToViewport)
        bounds.setWidth(mScroll->viewport()->width());
    mViewport->resize(bounds.size());
    mViewport->update();
}

void MoveableIconView::dragItemTo(MoveableIconItem* item, const QPoint& pos)
{
    const int from = indexOf(item);
    if (from < 0)
        return;
    for (int i = 0; i < mItems.size(); ++i) {
        // The gaps between slots belong to no tile, so a pointer there leaves the order as it is.
        if (i != from && slotRect(i).contains(pos)) {
            // The tiles make way as the tile passes; the move is the user's once it is dropped.
            mItems.move(from, i);
            relayout();
            mDragMoved = true;
            return;
        }
    }
}

void MoveableIconView::dropDraggedItem()
{
    // A drag that never entered another slot has nothing to report. One that came back to its
    // start still counts as a move.
    if (!mDragMoved)
        return;
    mDragMoved = false;
    itemsMoved();
}

void MoveableIconView::notifySelection()
{
    emit selectionCountChanged(selectedItems().size());
    emit itemSelectionChanged();
}
