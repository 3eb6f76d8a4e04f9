#pragma once
#include "LineEdit.h"
#include "TableDeliveryCellProperty.h"

#include <QStyledItemDelegate>

// The editor of one price cell: the price followed by the shop's currency; an empty text (or
// one that is no number, or a negative one) is a cell without price.
class TableDeliveryCellEditor : public LineEdit
{
    Q_OBJECT
public:
    explicit TableDeliveryCellEditor(QWidget* parent);

    // Two decimals, or an empty text for a cell without price.
    void setCellProperty(const TableDeliveryCellProperty& property);
    TableDeliveryCellProperty cellProperty() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TableDeliveryCellProperty mProperty;
};

// Paints and edits the price cells of the delivery grid (a TableDeliveryCellProperty in each
// cell's role TableDeliveryCellProperty::ROLE, its text in the display role).
class TableWidgetDeliveryDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TableWidgetDeliveryDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    QString currencySymbol() const { return mCurrencySymbol; }

public slots:
    // Commits and closes the cell editor that sent the signal; nothing without one.
    void commitAndCloseEditor();

private:
    QString mCurrencySymbol;
};
