#pragma once
#include "LineEdit.h"
#include "TableDeliveryCellProperty.h"

#include <QStyledItemDelegate>

// The editor of one price cell: the price followed by the shop's currency; an empty text is a
// cell without price. What is typed goes in as typed: the delegate judges it when it is taken.
class TableDeliveryCellEditor : public LineEdit
{
    Q_OBJECT
public:
    explicit TableDeliveryCellEditor(QWidget* parent);

    // The price in the shop currency's decimals, or an empty text for a cell without price.
    void setCellProperty(const TableDeliveryCellProperty& property);
    // The property read back from the text: no price for an empty text, the price as stored
    // while the text is the one shown (a rounded fee is not rewritten). False, with the cell's
    // property unchanged, when the text is not a fee the grid takes.
    bool readCellProperty(TableDeliveryCellProperty* property) const;
    // readCellProperty's property; the cell's own when the text is refused.
    TableDeliveryCellProperty cellProperty() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TableDeliveryCellProperty mProperty;
    QString mShownText;
};

// Paints and edits the price cells of the delivery grid (a TableDeliveryCellProperty in each
// cell's role TableDeliveryCellProperty::ROLE, its text in the display role). A typed fee that
// is not an amount from 0 to FEE_MAX is refused: the cell keeps its value and a warning names
// the cell (its zone and range) and the accepted amounts, once the editor has closed, or at
// once through takeRefusal() for the grid that commits an editor itself.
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

    static const double FEE_MAX;
    // The message of a typed fee refused since the last call, to be shown by the caller; the
    // warning planned for it is dropped. Empty when none was.
    QString takeRefusal() const;

public slots:
    // Commits and closes the cell editor that sent the signal; nothing without one.
    void commitAndCloseEditor();

private:
    void refuse(QWidget* editor, const QModelIndex& index) const;

    QString mCurrencySymbol;
    mutable QString mRefusal;
};
