/*
 * Edits a stock record held by the owner. init() binds the record and fills the field and labels;
 * typing then sends the quantity to the record, and updateLabelInfos() reads the pending delta and
 * the server's quantities back from it. The labels thus follow the record and not the field, so a
 * change to the record must come before the refresh. modified() is emitted after these changes,
 * and also by init() itself.
 */
#include "QuantityWidget.h"
#include "ui_QuantityWidget.h"

#include "ColorUtils.h"
#include "Document.h"
#include "DrawUtils.h"
#include "Form.h"
#include "InputValidator.h"
#include "MessageBoxDravo.h"
#include "StockDataRecord.h"
#include "TableProduct.h"

#include <QCoreApplication>

namespace {
// The upper limit of the field; it fits an int, so an accepted text can't overflow in toInt().
const int QUANTITY_MAX = 9999999;
}

QuantityWidget::QuantityWidget(QWidget* parent)
    : QWidget(parent)
    , mForm(new Ui_QuantityWidget)
{
    mForm->setupUi(this);
    mForm->stackedWidget->setCurrentWidget(mForm->page_no_stock);

    mForm->label_stock_modification->clear();
    DrawUtils::setWidgetTextPixelSize(mForm->label_stock_modification, 15);
    mForm->label_stock_available->clear();
    mForm->label_stock_physical->clear();
    mForm->label_stock_reserved->clear();

    mValidator = InputValidator::numberValidator(QCoreApplication::translate("FormProduct", "Quantity long label"), 0,
                                                 QUANTITY_MAX, 0);
    // The parent takes ownership, so the validator is deleted with the widget.
    mValidator->setParent(this);
    mForm->edit_quantity->setValidator(mValidator->liveValidator());
    mForm->edit_quantity->setFixedWidth(Form::preferedMaximumWidthNumericLineEditInteger());

    // textEdited() is silent on setText(), so init() can fill the field without running
    // onQuantityChange().
    connect(mForm->edit_quantity, &QLineEdit::textEdited, this, &QuantityWidget::onQuantityChange);
    connect(mForm->bt_reset_available_stock, &QAbstractButton::clicked, this, &QuantityWidget::onResetAvailableStock);

    QSizePolicy policy = sizePolicy();
    policy.setVerticalPolicy(QSizePolicy::Maximum);
    // The widget keeps its room in the layout while hidden, so hiding it does not shift its
    // neighbours.
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
}

QuantityWidget::~QuantityWidget()
{
    delete mForm;
}

void QuantityWidget::init(Document* product, StockDataRecord* record)
{
    mDocument = product;
    mRecord = record;
    mStockEnabled = product && product->boolValue(TableProduct::F_VAL_STOCK_ENABLED, false);
    // Without a record the field shows 0 and has no placeholder.
    const int initial = record ? record->initialStock() : 0;
    mForm->edit_quantity->setPlaceholderText(initial != 0 ? QString::number(initial) : QString());
    // The quantity the merchant last asked for, pending delta included, so that saving
    // without touching it keeps that delta.
    mForm->edit_quantity->setText(QString::number(initial));
    showStockPage(mStockEnabled);
    updateLabelInfos();
    emit modified();
    // Refreshed once more, to show whatever a slot connected to modified() may have changed in the
    // record.
    updateLabelInfos();
}

void QuantityWidget::onQuatityActivate(bool enabled)
{
    // The page changes but the record is left alone, so switching off and on again keeps the
    // pending delta.
    mStockEnabled = enabled;
    showStockPage(enabled);
    updateLabelInfos();
    emit modified();
}

bool QuantityWidget::typedQuantity(int* quantity) const
{
    QString text = mForm->edit_quantity->text();
    // On a refusal *quantity is left untouched, so callers must test the result before using it.
    if (!mValidator->validate(text))
        return false;
    *quantity = text.toInt();
    return true;
}

bool QuantityWidget::validate()
{
    // A quantity the merchant can't see (stock not managed, or per combination) is not taken.
    // An emptied quantity changes nothing (the stock stays as it is).
    if (!mRecord || !mStockEnabled || mForm->edit_quantity->text().trimmed().isEmpty())
        return true;
    return mValidator->checkEdit(mForm->edit_quantity, this);
}

void QuantityWidget::savePropertiesInDoc()
{
    int quantity = 0;
    if (mRecord && typedQuantity(&quantity))
        mRecord->computeDeltaStock(quantity);
}

void QuantityWidget::onQuantityChange()
{
    if (!mRecord)
        return;
    int quantity = 0;
    if (!typedQuantity(&quantity))
        quantity = mRecord->initialStock();
    // The record must have the new quantity before the labels are refreshed, since they show the
    // delta it holds.
    mRecord->computeDeltaStock(quantity);
    updateLabelInfos();
    emit modified();
}

void QuantityWidget::onResetAvailableStock()
{
    if (!mRecord)
        return;
    const auto answer = MessageBoxDravo::question(
        this, QString(), tr("Available stock will be fill with physical stock , confirm this ?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // Nothing is copied between the quantities here: the flag stays in the record until the owner
    // saves it. With 12 physical and 9 available, the available label then shows 12 and the button
    // is disabled.
    mRecord->setFlagResetAvailableStock(true);
    updateLabelInfos();
    emit modified();
}

void QuantityWidget::updateLabelInfos()
{
    if (!mRecord)
        return;
    const int delta = mRecord->valueDeltaStock();
    const int physical = mRecord->valueServerStockPhysical();
    const int available = mRecord->valueServerStockAvailable();
    const int reserved = mRecord->valueServerStockReserved();
    const bool reset = mRecord->flagResetAvailableStock();

    // A delta of 5 is shown as "+5" and one of -3 as "-3", whose sign comes from the number
    // itself. At 0 the whole block is hidden below.
    mForm->label_stock_modification->setText(delta > 0 ? QStringLiteral("+%1").arg(delta) : QString::number(delta));
    mForm->label_stock_available->setText(QString::number(reset ? physical : available));
    mForm->label_stock_physical->setText(QString::number(physical));
    mForm->label_stock_reserved->setText(QString::number(reserved));
    // A reset is offered while none is pending and the two server quantities differ.
    mForm->bt_reset_available_stock->setEnabled(!reset && available != physical);
    mForm->widget_stock_modification->setVisible(delta != 0);
    DrawUtils::setWidgetColorText(mForm->label_stock_modification, ColorUtils::bootstrapColorText(delta < 0 ? 3 : 1));
}

void QuantityWidget::showStockPage(bool stock)
{
    mForm->stackedWidget->setCurrentWidget(stock ? mForm->page_stock : mForm->page_no_stock);
}
