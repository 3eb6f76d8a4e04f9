#pragma once
// A scrolling grid of tiles (MoveableIconItem) of one size, in view order, with a selection,
// and a button after the last tile that asks for a new element. The view owns its tiles.
//
// Signals for ViewButtonBox: selectionCountChanged(int).

#include <QList>
#include <QPointer>
#include <QSize>
#include <QWidget>

class MoveableIconItem;
class QGridLayout;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

class MoveableIconView : public QWidget
{
    Q_OBJECT
public:
    explicit MoveableIconView(QWidget* parent);
    ~MoveableIconView() override;

    void setItemSizeHint(const QSize& size);
    QSize itemSizeHint() const { return mItemSize; }

    // Appends a tile (the view takes it); a tile without a key gets a fresh one.
    void addItem(MoveableIconItem* item);
    int count() const { return mItems.size(); }
    MoveableIconItem* itemAt(int index) const { return mItems.value(index); }
    MoveableIconItem* itemByKey(const QString& key) const;
    QList<MoveableIconItem*> items() const { return mItems; }
    QList<MoveableIconItem*> selectedItems() const;

    void selectItem(MoveableIconItem* item, bool exclusive = true);
    void clearSelection();
    // Removes every tile from the display (not a removal of elements: itemAboutToBeRemoved is
    // not called).
    void clear();

    // Asks the user before removing `count` elements; true on Yes.
    virtual bool confirmDeleteElement(int count);
    // Removes the tile after confirmDeleteElement; false when refused or not found.
    virtual bool removeItem(const QString& key);
    // Removes the tile without a question.
    bool removeItemSilently(const QString& key);

    // The button after the last tile that emits requestAddElement().
    QPushButton* newItemCentralButton() const { return mCentralButton; }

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
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The outer layout: the tiles' scroll area first; subclasses may add below.
    QVBoxLayout* outerLayout() const { return mOuterLayout; }

private slots:
    void onItemClicked(MoveableIconItem* item, Qt::KeyboardModifiers modifiers);

private:
    void relayout();
    void notifySelection();

    QVBoxLayout* mOuterLayout = nullptr;
    QScrollArea* mScroll = nullptr;
    QWidget* mCanvas = nullptr;
    QGridLayout* mGrid = nullptr;
    QPushButton* mCentralButton = nullptr;
    QList<MoveableIconItem*> mItems;
    QSize mItemSize = QSize(100, 70);
    int mColumns = 0;
    int mNextKey = 1;
};
