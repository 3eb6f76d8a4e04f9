#pragma once
// One tile of a MoveableIconView: a framed widget with a key unique in its view, selectable by
// a click (Ctrl toggles), moved by dragging it over another tile's place; double-click asks the
// view to edit it.

#include <QFrame>
#include <QPoint>
#include <QString>

class MoveableIconView;

class MoveableIconItem : public QFrame
{
    Q_OBJECT
public:
    explicit MoveableIconItem(MoveableIconView* view);

    MoveableIconView* view() const { return mView; }
    QString key() const { return mKey; }
    void setKey(const QString& key) { mKey = key; }
    bool isSelected() const { return mSelected; }
    void setSelected(bool selected);

    // Redisplays the tile from what it shows; the base does nothing.
    virtual void load() {}

signals:
    void clicked(MoveableIconItem* item, Qt::KeyboardModifiers modifiers);
    void doubleClicked(MoveableIconItem* item);
    // A change of the item's own content.
    void modified();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    friend class MoveableIconView;
    void updateLook();

    MoveableIconView* mView;
    QString mKey;
    bool mSelected = false;
    QPoint mPressPos;
    bool mDragging = false;
};
