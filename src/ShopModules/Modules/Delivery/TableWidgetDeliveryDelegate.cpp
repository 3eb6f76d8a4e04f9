/*
 * Draws the price cells of a delivery grid and edits them in a line editor laid over the cell. The
 * editor is filled from the cell's property, remembers the text it showed, and gives a property
 * back through readCellProperty() when the view commits. An accepted property is written into the
 * model; a refused text leaves the model alone and stores a message. That message is handed out
 * once: to a caller of takeRefusal(), or else to a zero-delay timer that shows it after the editor
 * has closed.
 */
#include "TableWidgetDeliveryDelegate.h"

#include "CurrencyUtils.h"
#include "FormProduct.h"
#include "InputValidator.h"
#include "MessageBoxDravo.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScopedPointer>
#include <QTimer>

const double TableWidgetDeliveryDelegate::FEE_MAX = 100000000.0;

namespace {

// The cell named as the grid shows it: its zone and its range.
QString cellLabel(const QModelIndex& index)
{
    const QAbstractItemModel* model = index.model();
    // Zone headers hold one label per line, and the header past the last range starts with a space
    // (" > "), hence the replacement here and the trimming below.
    const QString zone = model->headerData(index.row(), Qt::Vertical).toString().replace(QLatin1Char('\n'), QStringLiteral(", "));
    const QString range = model->headerData(index.column(), Qt::Horizontal).toString().trimmed();
    return TableWidgetDeliveryDelegate::tr("Delivery fee of %1, %2").arg(zone, range);
}

// The caller owns the validator; both callers hold it in a QScopedPointer. The one that only tests
// a text passes an empty label, the one that needs the message passes the cell's.
InputValidator* feeValidator(const QString& label)
{
    return FormProduct::amountValidator(label, 0.0, TableWidgetDeliveryDelegate::FEE_MAX);
}

} // namespace

TableDeliveryCellEditor::TableDeliveryCellEditor(QWidget* parent)
    : LineEdit(parent)
{
    setCurrencySuffixe(FormProduct::defaultCurrency());
    setAttribute(Qt::WA_MacShowFocusRect, false);
}

void TableDeliveryCellEditor::setCellProperty(const TableDeliveryCellProperty& property)
{
    mProperty = property;
    // As stored: the cell shows it in the currency's decimals.
    mShownText =
        property.hasPrice() ? CurrencyUtils::formatExactAmount(property.price(), FormProduct::priceDecimals()) : QString();
    setText(mShownText);
}

TableDeliveryCellProperty TableDeliveryCellEditor::cellProperty() const
{
    TableDeliveryCellProperty property;
    return readCellProperty(&property) ? property : mProperty;
}

bool TableDeliveryCellEditor::readCellProperty(TableDeliveryCellProperty* property) const
{
    *property = mProperty;
    QString typed = text();
    if (typed == mShownText)
        return true;
    if (typed.trimmed().isEmpty()) {
        // A negative price stands for no price, which is not the same as a fee of 0.
        property->setPrice(-1.0);
        return true;
    }
    const QScopedPointer<InputValidator> validator(feeValidator(QString()));
    if (!validator->validate(typed))
        return false;
    // Read in the C locale, with a point as decimal separator, whatever the user's locale is.
    property->setPrice(QLocale::c().toDouble(typed));
    return true;
}

void TableDeliveryCellEditor::keyPressEvent(QKeyEvent* event)
{
    // The base class goes first, so that QLineEdit handles the key and can emit editingFinished,
    // the signal that commits the cell.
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
    // QLineEdit emits editingFinished on Enter and on loss of focus, so leaving the cell commits
    // it too.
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
    auto* cellEditor = qobject_cast<TableDeliveryCellEditor*>(editor);
    if (!cellEditor)
        return;
    TableDeliveryCellProperty property;
    if (cellEditor->readCellProperty(&property))
        property.writeInto(model, index, mCurrencySymbol);
    else
        refuse(editor, index);
}

void TableWidgetDeliveryDelegate::refuse(QWidget* editor, const QModelIndex& index) const
{
    const QScopedPointer<InputValidator> validator(feeValidator(cellLabel(index)));
    // A second refusal before the timer fires replaces this message: the first timer shows the
    // newer one and the second finds nothing to show.
    mRefusal = validator->errorMessage();
    // Said once the editor has closed: a box opened while the view commits would take the focus
    // from the editor it is still using.
    QPointer<QWidget> view = editor->parentWidget() ? editor->parentWidget()->parentWidget() : nullptr;
    // Item views create their editors inside the viewport, so the grid is the editor's
    // grandparent. The QPointer turns null if the view is destroyed before the timer fires, and
    // the timer call is dropped if the delegate, its context object, is gone.
    QTimer::singleShot(0, this, [this, view] {
        const QString message = takeRefusal();
        if (!message.isEmpty() && view)
            MessageBoxDravo::warning(view, QString(), message);
    });
}

QString TableWidgetDeliveryDelegate::takeRefusal() const
{
    QString message;
    // The swap empties the stored message, so whichever of the timer and the caller comes second
    // gets an empty text.
    message.swap(mRefusal);
    return message;
}

void TableWidgetDeliveryDelegate::commitAndCloseEditor()
{
    auto* editor = qobject_cast<TableDeliveryCellEditor*>(sender());
    if (!editor)
        return;
    // Commit goes before close: setModelData() still has to read the text from the editor that
    // closing releases.
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}
