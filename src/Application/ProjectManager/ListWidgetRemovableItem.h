#pragma once
// The widget laid over one entry of a ListWithRemovableItemWidget: an open button on the
// selected entry, remove and rename buttons while the pointer is over it, and a context menu.

#include <QPointer>
#include <QWidget>

#include "Button.h"

class QListWidgetItem;

class ListWidgetRemovableItem : public QWidget
{
    Q_OBJECT
public:
    explicit ListWidgetRemovableItem(QListWidgetItem* item);

    // The open button shows on the selected entry only.
    void updateVisibilityOpenButton();
    // Shows remove and rename while hovered (on), or hides them.
    void activeButtons(bool on);
    bool overed() const { return mOvered; }
    void setOvered(bool overed) { mOvered = overed; }
    Button* removeButton() const { return mButtonRemove; }
    Button* renameButton() const { return mButtonRename; }
    Button* openButton() const { return mButtonOpen; }
    QListWidgetItem* item() const { return mItem; }

signals:
    void itemRemoved(const QString& data);
    void itemButtonClicked(const QString& data);

public slots:
    // Removes the entry after the user confirmed with Yes.
    void onRemoveItem();
    // Renames the project folder of the entry.
    void onEditNameItem();
    void onClickOnItem();

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString itemData() const;

    QPointer<Button> mButtonRemove;
    QPointer<Button> mButtonRename;
    QPointer<Button> mButtonOpen;
    QListWidgetItem* mItem;
    bool mOvered;
};
