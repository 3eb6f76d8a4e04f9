#include "MoveableIconView.h"

#include "MessageBoxDravo.h"
#include "MoveableIconItem.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

MoveableIconView::MoveableIconView(QWidget* parent)
    : QWidget(parent)
{
    mOuterLayout = new QVBoxLayout(this);
    mOuterLayout->setContentsMargins(0, 0, 0, 0);
    mScroll = new QScrollArea(this);
    mScroll->setWidgetResizable(true);
    mCanvas = new QWidget(mScroll);
    mGrid = new QGridLayout(mCanvas);
    mGrid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mGrid->setSpacing(8);
    mScroll->setWidget(mCanvas);
    mOuterLayout->addWidget(mScroll, 1);
    mCentralButton = new QPushButton(QStringLiteral("+"), mCanvas);
    connect(mCentralButton, &QPushButton::clicked, this, &MoveableIconView::requestAddElement);
    setFocusPolicy(Qt::StrongFocus);
    relayout();
}

MoveableIconView::~MoveableIconView() = default;

void MoveableIconView::setItemSizeHint(const QSize& size)
{
    mItemSize = size;
    for (MoveableIconItem* item : qAsConst(mItems))
        item->setFixedSize(size);
    mColumns = 0;
    relayout();
}

void MoveableIconView::addItem(MoveableIconItem* item)
{
    if (!item)
        return;
    if (item->key().isEmpty())
        item->setKey(QString::number(mNextKey++));
    item->setParent(mCanvas);
    item->setFixedSize(mItemSize);
    connect(item, &MoveableIconItem::clicked, this, &MoveableIconView::onItemClicked);
    connect(item, &MoveableIconItem::doubleClicked, this, &MoveableIconView::itemDoubleClicked);
    mItems.append(item);
    item->show();
    relayout();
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

void MoveableIconView::clearSelection()
{
    for (MoveableIconItem* item : qAsConst(mItems))
        item->setSelected(false);
    notifySelection();
}

void MoveableIconView::clear()
{
    const QList<MoveableIconItem*> items = mItems;
    mItems.clear();
    for (MoveableIconItem* item : items)
        delete item;
    relayout();
    notifySelection();
}

bool MoveableIconView::confirmDeleteElement(int count)
{
    const QString text = count > 1 ? tr("Remove the %1 selected elements?").arg(count)
                                   : tr("Remove the selected element?");
    return MessageBoxDravo::question(this, QString(), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

bool MoveableIconView::removeItem(const QString& key)
{
    if (!itemByKey(key) || !confirmDeleteElement(1))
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
    itemAboutToBeRemoved(item);
    delete item;
    relayout();
    if (wasSelected)
        notifySelection();
    return true;
}

void MoveableIconView::emitModified()
{
    emit modified();
}

void MoveableIconView::itemAboutToBeRemoved(MoveableIconItem*) {}

void MoveableIconView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void MoveableIconView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_A && event->modifiers().testFlag(Qt::ControlModifier)) {
        for (MoveableIconItem* item : qAsConst(mItems))
            item->setSelected(true);
        notifySelection();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MoveableIconView::onItemClicked(MoveableIconItem* item, Qt::KeyboardModifiers modifiers)
{
    setFocus();
    if (modifiers.testFlag(Qt::ControlModifier)) {
        item->setSelected(!item->isSelected());
        notifySelection();
    } else if (!item->isSelected() || selectedItems().size() > 1) {
        selectItem(item);
    }
}

void MoveableIconView::relayout()
{
    const int spacing = mGrid->spacing();
    const int width = mScroll->viewport()->width() - mGrid->contentsMargins().left() - mGrid->contentsMargins().right();
    const int columns = qMax(1, (width + spacing) / (mItemSize.width() + spacing));
    while (mGrid->count() > 0)
        mGrid->takeAt(0);
    mColumns = columns;
    int index = 0;
    for (MoveableIconItem* item : qAsConst(mItems)) {
        mGrid->addWidget(item, index / columns, index % columns);
        ++index;
    }
    mGrid->addWidget(mCentralButton, index / columns, index % columns, Qt::AlignCenter);
}

void MoveableIconView::notifySelection()
{
    emit selectionCountChanged(selectedItems().size());
    emit itemSelectionChanged();
}
