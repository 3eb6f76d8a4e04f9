#pragma once
// A list whose entries carry open, remove and rename buttons (ListWidgetRemovableItem). Each
// entry stores one string, its data.

#include <QListWidget>

class ListWidgetRemovableItem;

class ListWithRemovableItemWidget : public QListWidget
{
    Q_OBJECT
public:
    // The entry's string.
    static const int ROLE_DATA = Qt::UserRole + 1;

    explicit ListWithRemovableItemWidget(QWidget* parent = nullptr);

    // Appends the entry with its button widget.
    void addRemovableItem(QListWidgetItem* item);
    // The current entry's data; empty without a current entry.
    QString currentItemData() const;
    // Makes current the (last) entry whose data is data.
    void setCurrentItem(const QString& data);
    using QListWidget::setCurrentItem;

    ListWidgetRemovableItem* removableItemWidget(QListWidgetItem* item) const;

signals:
    void itemSelected(const QString& path);
    void itemRemoved(const QString& data);
    void listItemsChanged();
    void itemButtonClicked(const QString& data);

public slots:
    void onItemButtonClicked(const QString& data);
    void onSelectionChange();
    void onItemRemoved(const QString& data);
    void onItemDoubleClicked(QListWidgetItem* item);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
