#pragma once
#include <QList>
#include <QPoint>
#include <QScrollArea>
#include <QSize>

class MoveableIconView;

// One element of a MoveableIconView: a widget the view places, selects, moves and removes.
class MoveableIconItem : public QWidget
{
    Q_OBJECT
public:
    explicit MoveableIconItem(MoveableIconView* view);

    MoveableIconView* view() const { return mView; }
    bool isSelected() const { return mSelected; }

signals:
    // A change of the item's own content.
    void modified();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class MoveableIconView;
    MoveableIconView* mView;
    bool mSelected = false;
    QPoint mPressPos;
    bool mDragging = false;
};

// The surface the items lie on; its painting is the view's paintCustomViewport().
class MoveableIconViewport : public QWidget
{
    Q_OBJECT
public:
    explicit MoveableIconViewport(MoveableIconView* view);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MoveableIconView* mView;
};

// A scrolled list of items in view order. Display mode 0 lays the items out as tiles of the
// item size hint, row after row; mode 1 one item per line. The user selects an item with a
// click, moves it by dragging it or with Ctrl+Up and Ctrl+Down, and removes the selected items
// with Delete after confirming; each move and removal emits modified().
class MoveableIconView : public QScrollArea
{
    Q_OBJECT
public:
    explicit MoveableIconView(QWidget* parent = nullptr);
    ~MoveableIconView() override;

    void setDisplayMode(int mode);
    int displayMode() const { return mDisplayMode; }
    void setItemSizeHint(const QSize& size);
    QSize itemSizeHint() const { return mItemSizeHint; }
    // In mode 1, items as wide as the visible area.
    void enabledViewAdjustToViewport(bool enabled);

    // The view takes ownership of the item.
    void addItem(MoveableIconItem* item);
    void insertItem(int index, MoveableIconItem* item);
    // Removes the item from the view and gives it back (no longer owned).
    MoveableIconItem* takeItem(int index);
    // Removes and deletes every item.
    void clear();
    int count() const { return mItems.count(); }
    MoveableIconItem* itemAt(int index) const { return mItems.value(index); }
    int indexOf(const MoveableIconItem* item) const;
    QList<MoveableIconItem*> items() const { return mItems; }

    void moveItem(int from, int to);
    QList<MoveableIconItem*> selectedItems() const;
    void setItemSelected(MoveableIconItem* item, bool selected);
    void clearSelection();
    // Asks confirmDeleteElement(), then removes and deletes the selected items.
    void removeSelectedItems();

    MoveableIconViewport* viewportWidget() const { return mViewport; }

signals:
    // The user moved or removed items.
    void modified();

protected:
    // Asked before removing `count` selected items; a question box by default.
    virtual bool confirmDeleteElement(int count);
    // Paints the surface under the items; nothing by default.
    virtual void paintCustomViewport(MoveableIconViewport* viewport);

    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class MoveableIconItem;
    friend class MoveableIconViewport;
    void relayout();
    QRect slotRect(int index) const;
    // Moves the dragged item to the slot under `pos` (surface coordinates).
    bool dragItemTo(MoveableIconItem* item, const QPoint& pos);

    MoveableIconViewport* mViewport;
    QList<MoveableIconItem*> mItems;
    int mDisplayMode = 0;
    QSize mItemSizeHint = QSize(100, 70);
    bool mAdjustToViewport = false;
};
