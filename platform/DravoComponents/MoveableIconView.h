#pragma once
// A scrolled list of tiles (MoveableIconItem) in view order, with a selection, and a button
// after the last tile that asks for a new element. Display mode 0 lays the tiles out in rows
// of the item size hint; mode 1 one tile per line. The user selects a tile with a click (Ctrl
// toggles, Ctrl+A selects all), moves it by dragging it or with Ctrl+Up and Ctrl+Down, and
// removes the selected tiles with Delete after confirming; each move and removal by the user
// goes through emitModified() (a drag once, when the tile is dropped). The view owns its tiles.
//
// Signals for ViewButtonBox: selectionCountChanged(int).

#include "MoveableIconItem.h"

#include <QList>
#include <QSize>
#include <QWidget>

class MoveableIconView;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The surface the tiles lie on; its painting is the view's paintCustomViewport().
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

class MoveableIconView : public QWidget
{
    Q_OBJECT
public:
    explicit MoveableIconView(QWidget* parent = nullptr);
    ~MoveableIconView() override;

    void setDisplayMode(int mode);
    int displayMode() const { return mDisplayMode; }
    void setItemSizeHint(const QSize& size);
    QSize itemSizeHint() const { return mItemSize; }
    // In mode 1, tiles as wide as the visible area.
    void enabledViewAdjustToViewport(bool enabled);

    // Appends a tile (the view takes it); a tile without a key gets a fresh one.
    void addItem(MoveableIconItem* item);
    void insertItem(int index, MoveableIconItem* item);
    // Takes the tile out of the view and gives it back (no longer owned; not a removal:
    // itemAboutToBeRemoved is not called).
    MoveableIconItem* takeItem(int index);
    int count() const { return mItems.size(); }
    MoveableIconItem* itemAt(int index) const { return mItems.value(index); }
    int indexOf(const MoveableIconItem* item) const;
    MoveableIconItem* itemByKey(const QString& key) const;
    QList<MoveableIconItem*> items() const { return mItems; }
    QList<MoveableIconItem*> selectedItems() const;

    // Moves the tile at `from` to `to` and signals it as a user's move.
    void moveItem(int from, int to);

    void selectItem(MoveableIconItem* item, bool exclusive = true);
    void setItemSelected(MoveableIconItem* item, bool selected);
    void clearSelection();
    // Removes every tile from the display (not a removal of elements: itemAboutToBeRemoved is
    // not called).
    void clear();

    // Asks the user before removing `count` elements; true on Yes.
    virtual bool confirmDeleteElement(int count);
    // Asks the user before removing these tiles; by default confirmDeleteElement(count). A view
    // whose elements others depend on says here what goes with them.
    virtual bool confirmDeleteItems(const QList<MoveableIconItem*>& items);
    // Removes the tile after confirmDeleteItems; false when refused or not found.
    virtual bool removeItem(const QString& key);
    // Removes the tile without a question.
    bool removeItemSilently(const QString& key);
    // Asks confirmDeleteItems(), then removes the selected tiles and calls emitModified().
    void removeSelectedItems();

    // The button after the last tile that emits requestAddElement(); a view that hides it
    // keeps no place for it.
    QPushButton* newItemCentralButton() const { return mCentralButton; }
    MoveableIconViewport* viewportWidget() const { return mViewport; }
    QScrollArea* scrollArea() const { return mScroll; }

signals:
    void modified();
    void selectionCountChanged(int count);
    void itemSelectionChanged();
    void requestAddElement();
    void itemDoubleClicked(MoveableIconItem* item);

public slots:
    virtual void emitModified();

protected:
    // Called when a tile is removed from the view, before it is deleted.
    virtual void itemAboutToBeRemoved(MoveableIconItem* item);
    // Called after the user moved a tile; emitModified() by default.
    virtual void itemsMoved();
    // Paints the surface under the tiles; nothing by default.
    virtual void paintCustomViewport(MoveableIconViewport* viewport);
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The outer layout: the tiles' scroll area first; subclasses may add below.
    QVBoxLayout* outerLayout() const { return mOuterLayout; }

private slots:
    void onItemClicked(MoveableIconItem* item, Qt::KeyboardModifiers modifiers);

private:
    friend class MoveableIconItem;
    friend class MoveableIconViewport;
    void relayout();
    QRect slotRect(int index) const;
    // Moves the dragged tile to the place under `pos` (surface coordinates).
    void dragItemTo(MoveableIconItem* item, const QPoint& pos);
    // The dragged tile is dropped: a drag that moved it is one user's move (itemsMoved()).
    void dropDraggedItem();
    void notifySelection();

    QVBoxLayout* mOuterLayout = nullptr;
    QScrollArea* mScroll = nullptr;
    MoveableIconViewport* mViewport = nullptr;
    QPushButton* mCentralButton = nullptr;
    QList<MoveableIconItem*> mItems;
    QSize mItemSize = QSize(100, 70);
    int mDisplayMode = 0;
    bool mAdjustToViewport = false;
    int mNextKey = 1;
    bool mDragMoved = false;
};
