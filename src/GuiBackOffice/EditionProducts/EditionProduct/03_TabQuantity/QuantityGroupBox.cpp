/*
 * Puts a stock on/off switch around the stock editor and keeps the product's stock flag in step
 * with it. init() hands the product and its record to the editor, then sets the check; a change of
 * the check runs onQuantityActivate(), which updates the editor, then the product, then tells
 * listeners. The editor's own changes are passed on through modified(). The product and the record
 * are borrowed: the box keeps their pointers and does not delete them.
 */
#include "QuantityGroupBox.h"

#include "Button.h"
#include "Document.h"
#include "HelpSlide.h"
#include "HelpSlideShow.h"
#include "QuantityWidget.h"
#include "TableProduct.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QuantityGroupBox::QuantityGroupBox(QWidget* parent)
    : QGroupBox(parent)
{
    auto* layout = new QVBoxLayout(this);
    setCheckable(true);

    auto* firstRow = new QHBoxLayout();
    firstRow->setContentsMargins(0, 0, 0, 0);
    mLabelDeclinaison = new QLabel(tr("Stock managed in declinaisons"), this);
    mLabelDeclinaison->hide();
    mQuantityWidget = new QuantityWidget(this);
    firstRow->addWidget(mLabelDeclinaison);
    firstRow->addWidget(mQuantityWidget);
    firstRow->addStretch();
    layout->addLayout(firstRow);

    auto* secondRow = new QHBoxLayout();
    secondRow->setContentsMargins(0, 0, 0, 0);
    mButtonHelp = new Button(tr("Stock management: how it works ?"), this);
    secondRow->addWidget(mButtonHelp);
    secondRow->addStretch();
    layout->addLayout(secondRow);

    connect(mButtonHelp, &QAbstractButton::clicked, this, &QuantityGroupBox::onStockHelp);
    connect(this, &QGroupBox::toggled, this, &QuantityGroupBox::onQuantityActivate);
    connect(mQuantityWidget, &QuantityWidget::modified, this, &QuantityGroupBox::modified);

    mLabelDeclinaison->setVisible(mHasDeclinaison);
    mQuantityWidget->setVisible(!mHasDeclinaison);
}

QuantityGroupBox::~QuantityGroupBox() = default;

void QuantityGroupBox::init(Document* product, StockDataRecord* stock)
{
    mProduct = product;
    mStock = stock;
    // The stock editor is bound first, so that the switch run by the check below acts on
    // this product's record.
    mQuantityWidget->init(product, stock);
    // A checkable group box starts checked, and toggled() is emitted on a change alone. On a first
    // init() with the stock enabled the slot therefore doesn't run, and the editor's page comes
    // from its own init(), which read the same flag.
    setChecked(product && product->boolValue(TableProduct::F_VAL_STOCK_ENABLED, false));
}

bool QuantityGroupBox::validate()
{
    // The editor is asked last, so a box that is unchecked or managed per combination passes
    // without a message.
    return !isChecked() || mHasDeclinaison || mQuantityWidget->validate();
}

void QuantityGroupBox::savePropertiesInDoc()
{
    mQuantityWidget->savePropertiesInDoc();
}

void QuantityGroupBox::setHasDeclinaison(bool hasCombinations)
{
    // The flag is kept for validate() as well; the notice and the editor take turns, one shown
    // while the other is hidden.
    mHasDeclinaison = hasCombinations;
    mLabelDeclinaison->setVisible(hasCombinations);
    mQuantityWidget->setVisible(!hasCombinations);
}

void QuantityGroupBox::onQuantityActivate(bool on)
{
    // Nothing is bound yet: there is no product to switch.
    if (!mProduct || !mStock)
        return;
    mQuantityWidget->onQuatityActivate(on);
    // The product is changed before the signal, so slots that read the flag find the new value.
    mProduct->setValue(TableProduct::F_VAL_STOCK_ENABLED, on);
    emit quantityActivated(on);
}

void QuantityGroupBox::onStockHelp()
{
    const QString html = QCoreApplication::translate("QuantityGroupBox", "Help stock management");
    QWidget* window = parentWidget();
    // Climbs three levels above the parent to find the widget that carries the help. If the chain
    // of parents ends sooner, the top-level window is used.
    for (int level = 1; window && level < 4; ++level)
        window = window->parentWidget();
    if (!window)
        window = this->window();
    auto* show = new HelpSlideShow(window, QString());
    show->setEnabledCloseOnClick(true);
    HelpSlide slide(QString(), mButtonHelp);
    slide.setHtml(html);
    show->add(slide);
    show->start();
}
