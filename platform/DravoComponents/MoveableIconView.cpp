#include "MoveableIconView.h"

#include "MessageBoxDravo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {
const int SPACING = 4;
}

MoveableIconItem::MoveableIconItem(MoveableIconView* view)
    : QWidget(view ? view->viewportWidget() : nullptr)
    , mView(view)
{
}

void MoveableIconItem::mousePressEvent(QMouseEvent* event)
{
    if (mView && event->button() == Qt::LeftButton) {
        if (!(event->modifiers() & Qt::ControlModifier))
            mView->clearSelection();
        mView->setItemSelected(this, true);
        mView->setFocus();
        mPressPos = event->pos();
        mDragging = false;
    }
    QWidget::mousePressEvent(event);
}

void MoveableIconItem::mouseMoveEvent(QMouseEvent* event)
{
    if (mView && (event->buttons() & Qt::LeftButton)) {
        if (!mDragging && (event->pos() - mPressPos).manhattanLength() >= QApplication::startDragDistance())
            mDragging = true;
        if (mDragging && mView->dragItemTo(this, mapTo(mView->viewportWidget(), event->pos())))
            emit mView->modified();
    }
    QWidget::mouseMoveEvent(event);
}

void MoveableIconItem::mouseReleaseEvent(QMouseEvent* event)
{
    mDragging = false;
    QWidget::mouseReleaseEvent(event);
}

void MoveableIconItem::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!mSelected)
        return;
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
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
    : QScrollArea(parent)
    , mViewport(new MoveableIconViewport(this))
{
    setWidget(mViewport);
    setWidgetResizable(false);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
}

MoveableIconView::~MoveableIconView() = default;

void MoveableIconView::setDisplayMode(int mode)
{
    mDisplayMode = mode;
    relayout();
}

void MoveableIconView::setItemSizeHint(const QSize& size)
{
    mItemSizeHint = size;
    relayout();
}

void MoveableIconView::enabledViewAdjustToViewport(bool enabled)
{
    mAdjustToViewport = enabled;
    setHorizontalScrollBarPolicy(enabled ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    relayout();
}

void MoveableIconView::addItem(MoveableIconItem* item)
{
    insertItem(mItems.count(), item);
}

void MoveableIconView::insertItem(int index, MoveableIconItem* item)
{
    if (!item || mItems.contains(item))
        return;
    item->mView = this;
    item->setParent(mViewport);
    mItems.insert(qBound(0, index, mItems.count()), item);
    item->show();
    relayout();
}

MoveableIconItem* MoveableIconView::takeItem(int index)
{
    if (index < 0 || index >= mItems.count())
        return nullptr;
    MoveableIconItem* item = mItems.takeAt(index);
    item->mSelected = false;
    item->hide();
    item->setParent(nullptr);
    relayout();
    return item;
}

void MoveableIconView::clear()
{
    const QList<MoveableIconItem*> items = mItems;
    mItems.clear();
    qDeleteAll(items);
    relayout();
}

int MoveableIconView::indexOf(const MoveableIconItem* item) const
{
    return mItems.indexOf(const_cast<MoveableIconItem*>(item));
}

void MoveableIconView::moveItem(int from, int to)
{
    if (from < 0 || from >= mItems.count() || to < 0 || to >= mItems.count() || from == to)
        return;
    mItems.move(from, to);
    relayout();
    emit modified();
}

QList<MoveableIconItem*> MoveableIconView::selectedItems() const
{
    QList<MoveableIconItem*> selected;
    for (MoveableIconItem* item : mItems) {
        if (item->mSelected)
            selected.append(item);
    }
    return selected;
}

void MoveableIconView::setItemSelected(MoveableIconItem* item, bool selected)
{
    if (!item || item->mSelected == selected)
        return;
    item->mSelected = selected;
    item->update();
}

void MoveableIconView::clearSelection()
{
    for (MoveableIconItem* item : qAsConst(mItems))
        setItemSelected(item, false);
}

void MoveableIconView::removeSelectedItems()
{
    const QList<MoveableIconItem*> selected = selectedItems();
    if (selected.isEmpty() || !confirmDeleteElement(selected.count()))
        return;
    for (MoveableIconItem* item : selected) {
        mItems.removeOne(item);
        item->deleteLater();
        item->hide();
    }
    relayout();
    emit modified();
}

bool MoveableIconView::confirmDeleteElement(int count)
{
    const QString text = count > 1 ? tr("Do you want to remove the %1 selected elements ?").arg(count)
                                   : tr("Do you want to remove the selected element ?");
    return MessageBoxDravo::question(this, QString(), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void MoveableIconView::paintCustomViewport(MoveableIconViewport*)
{
}

void MoveableIconView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        removeSelectedItems();
        return;
    }
    const QList<MoveableIconItem*> selected = selectedItems();
    if ((event->modifiers() & Qt::ControlModifier) && selected.count() == 1
        && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        const int index = indexOf(selected.first());
        moveItem(index, index + (event->key() == Qt::Key_Up ? -1 : 1));
        return;
    }
    QScrollArea::keyPressEvent(event);
}

void MoveableIconView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    relayout();
}

QRect MoveableIconView::slotRect(int index) const
{
    const int available = viewport()->width();
    if (mDisplayMode == 1) {
        const int width = mAdjustToViewport ? qMax(0, available - 2 * SPACING) : mItemSizeHint.width();
        return QRect(SPACING, SPACING + index * (mItemSizeHint.height() + SPACING), width, mItemSizeHint.height());
    }
    const int perRow = qMax(1, (available - SPACING) / (mItemSizeHint.width() + SPACING));
    return QRect(SPACING + (index % perRow) * (mItemSizeHint.width() + SPACING),
                 SPACING + (index / perRow) * (mItemSizeHint.height() + SPACING), mItemSizeHint.width(),
                 mItemSizeHint.height());
}

void MoveableIconView::relayout()
{
    QRect bounds(0, 0, viewport()->width(), viewport()->height());
    for (int i = 0; i < mItems.count(); ++i) {
        const QRect slot = slotRect(i);
        mItems.at(i)->setGeometry(slot);
        bounds |= slot.adjusted(0, 0, SPACING, SPACING);
    }
    if (mAdjustToViewport)
        bounds.setWidth(viewport()->width());
    mViewport->resize(bounds.size());
    mViewport->update();
}

bool MoveableIconView::dragItemTo(MoveableIconItem* item, const QPoint& pos)
{
    const int from = indexOf(item);
    if (from < 0)
        return false;
    for (int i = 0; i < mItems.count(); ++i) {
        if (i != from && slotRect(i).contains(pos)) {
            mItems.move(from, i);
            relayout();
            return true;
        }
    }
    return false;
}
