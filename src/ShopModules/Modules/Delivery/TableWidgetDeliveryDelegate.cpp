#include "TableWidgetDeliveryDelegate.h"

#include "CurrencyUtils.h"
#include "FormProduct.h"

#include <QKeyEvent>
#include <QPainter>

TableDeliveryCellEditor::TableDeliveryCellEditor(QWidget* parent)
    : LineEdit(parent)
{
    setCurrencySuffixe(FormProduct::defaultCurrency());
    setAttribute(Qt::WA_MacShowFocusRect, false);
}

void TableDeliveryCellEditor::setCellProperty(const TableDeliveryCellProperty& property)
{
    mProperty = property;
    setText(property.hasPrice() ? QString::number(property.price(), 'f', 2) : QString());
}

TableDeliveryCellProperty TableDeliveryCellEditor::cellProperty() const
{
    bool ok = false;
    const double price = valueDouble(&ok);
    TableDeliveryCellProperty property = mProperty;
    property.setPrice(ok && price >= 0 ? price : -1.0);
    return property;
}

void TableDeliveryCellEditor::keyPressEvent(QKeyEvent* event)
{
    LineEdit::keyPressEvent(event);
    // Enter confirms the cell, and only the cell: the dialog around the grid stays open.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        event->accept();
}

TableWidgetDeliveryDelegate::TableWidgetDeliveryDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , mCurrencySymbol(CurrencyUtils::currencySymbol(FormProduct::defaultCurrency(), QLocale::CurrencySymbol))
{
}

void TableWidgetDeliveryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    const TableDeliveryCellProperty property = TableDeliveryCellProperty::fromVariant(index.data(TableDeliveryCellProperty::ROLE));
    QPalette palette = option.palette;
    if (option.state & QStyle::State_Selected) {
        painter->fillRect(option.rect, option.palette.highlight());
        palette.setColor(QPalette::WindowText, option.palette.color(QPalette::HighlightedText));
    } else
        palette.setColor(QPalette::WindowText, option.palette.color(QPalette::Text));
    property.paint(painter, option.rect, palette, TableDeliveryCellProperty::ReadOnly, mCurrencySymbol);
}

QSize TableWidgetDeliveryDelegate::sizeHint(const QStyleOptionViewItem& /*option*/, const QModelIndex& index) const
{
    return TableDeliveryCellProperty::fromVariant(index.data(TableDeliveryCellProperty::ROLE)).sizeHint();
}

QWidget* TableWidgetDeliveryDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                                   const QModelIndex& /*index*/) const
{
    auto* editor = new TableDeliveryCellEditor(parent);
    connect(editor, &QLineEdit::editingFinished, this, &TableWidgetDeliveryDelegate::commitAndCloseEditor);
    return editor;
}

void TableWidgetDeliveryDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* cellEditor = qobject_cast<TableDeliveryCellEditor*>(editor))
        cellEditor->setCellProperty(TableDeliveryCellProperty::fromVariant(index.data(TableDeliveryCellProperty::ROLE)));
}

void TableWidgetDeliveryDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                               const QModelIndex& index) const
{
    if (auto* cellEditor = qobject_cast<TableDeliveryCellEditor*>(editor))
        cellEditor->cellProperty().writeInto(model, index, mCurrencySymbol);
}

void TableWidgetDeliveryDelegate::commitAndCloseEditor()
{
    auto* editor = qobject_cast<TableDeliveryCellEditor*>(sender());
    if (!editor)
        return;
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}
