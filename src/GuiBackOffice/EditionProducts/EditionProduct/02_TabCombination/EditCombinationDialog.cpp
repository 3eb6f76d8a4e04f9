/*
 * Fills the fields from the caller's combination and writes them back on OK. The constructor binds
 * the form, loads the stock, links the two price impact fields through the tax rate and offers the
 * product's images by temporary id. accept runs its checks first and saves only when they all
 * pass. The combination is held by reference, and the form and the quantity field point into it,
 * so it must outlive the dialog.
 */
#include "EditCombinationDialog.h"
#include "ui_EditCombinationDialog.h"

#include "CombinationList.h"
#include "FormDeclinaison.h"
#include "FormProduct.h"
#include "FrameEditOneProduct.h"
#include "InputValidator.h"
#include "MessageBoxDravo.h"
#include "MetricSystemUtils.h"
#include "NetSqlRecordFile.h"
#include "PriceFieldSynchronizerAccordingTax.h"
#include "ProductPrices.h"
#include "TabEditionCommon.h"
#include "TableProduct.h"

#include <QScopedPointer>

EditCombinationDialog::EditCombinationDialog(QWidget* parent, FrameEditOneProduct* editor, AttrCombination& combination)
    : Dialog(parent)
    , mEditor(editor)
    , mCombination(combination)
    , mUi(new Ui_EditCombinationDialog)
{
    mUi->setupUi(this);
    enableAutoSaveGeometry(QString());

    Document* product = editor->form()->document();
    // The stock record needs its database and stock type before its values are read below.
    mCombination.mStockRecord.init(product->activeSqlDatabase(), StockDataRecord::TYPE_STOCK_DECLINAISON);

    mForm = new FormDeclinaison(&mCombination.mDocumentCombination, this);
    mForm->bind(FormDeclinaison::F_PRICE_IMPACT, mUi->edit_price_impact);
    mForm->bind(FormDeclinaison::F_WEIGHT_IMPACT, mUi->edit_weight_impact, mUi->label_weight_impact);
    mForm->bind(TableProduct::F_REFERENCE, mUi->edit_reference, mUi->label_reference);
    mUi->groupBox_2->setTitle(FormDeclinaison::labelPriceImpact());
    mUi->label_price_impact_ht->setText(FormDeclinaison::labelPriceImpactHT());
    mUi->label_price_impact_ttc->setText(FormDeclinaison::labelPriceImpactTTC());
    // Read after the binds, so that the bound fields exist for the form to fill.
    mForm->retrieveValues();

    mCombination.mStockRecord.retrieveValues(mCombination.mDocumentCombination.mainRecordId());
    mUi->edit_quantity->init(product, &mCombination.mStockRecord);

    auto* synchronizer = new PriceFieldSynchronizerAccordingTax(this);
    synchronizer->init(mUi->edit_price_impact, mUi->edit_price_impact_ttc);
    synchronizer->setTax(editor->form()->currentLocalTaxRate());
    // Called once by hand, after the fields and the tax rate are set, so that the field including
    // tax starts from the stored impact excluding tax.
    synchronizer->onAmount_HT_Changed(mCombination.mDocumentCombination.valueString(FormDeclinaison::F_PRICE_IMPACT));

    mUi->edit_weight_impact->setSuffixe(MetricSystemUtils::symbol(MetricSystemUtils::MAGNITUDE_WEIGHT,
                                                                  MetricSystemUtils::METRIC_SYSTEM,
                                                                  MetricSystemUtils::DISPLAY_SYMBOL));
    connect(mUi->buttonBox, &QDialogButtonBox::rejected, this, &EditCombinationDialog::reject);
    connect(mUi->buttonBox, &QDialogButtonBox::accepted, this, &EditCombinationDialog::accept);
    setMinimumSize(700, 500);

    mUi->bt_images->enabledDisplayMarker(tr("Main image"));
    const QMap<qint64, NetSqlRecordFile*>& files = editor->mapAttachedFilesByTempId();
    for (NetSqlRecordFile* file : editor->list_product_attached_files()) {
        // The images come in the product's file order, and a file missing from the editor's map is
        // not offered. The temporary id as text is the item's key, which also works for images not
        // saved yet.
        if (files.value(file->tempId().id()))
            mUi->bt_images->addItem(QString::number(file->tempId().id()), file->currentValidAbsoluteAttachFile());
    }
    QStringList selection;
    for (const VolatilTempID& id : qAsConst(mCombination.mFilesTempIds)) {
        // Ids without a file in the map are left out of the selection, but stay in the combination
        // until the selection changes.
        if (files.value(id.id()))
            selection << QString::number(id.id());
    }
    mUi->bt_images->setSelection(selection);
    // Connected after setSelection, so that showing the initial choice cannot run onFilesChange
    // and rewrite the combination's list.
    connect(mUi->bt_images, &ButtonMoveableIconSelector::selectionChanged, this, &EditCombinationDialog::onFilesChange);
}

EditCombinationDialog::~EditCombinationDialog()
{
    // The generated ui object is a plain holder without a Qt parent, so it is deleted here; its
    // widgets belong to the dialog.
    delete mUi;
}

void EditCombinationDialog::onFilesChange()
{
    // The list is rebuilt in selection order from the keys, which are the decimal temporary ids
    // given in the constructor.
    mCombination.mFilesTempIds.clear();
    for (const QString& key : mUi->bt_images->selection()) {
        bool ok = false;
        const qint64 id = key.toLongLong(&ok, 10);
        if (ok)
            mCombination.mFilesTempIds.append(VolatilTempID(id));
    }
}

void EditCombinationDialog::accept()
{
    // Each refusal returns before the two save calls at the end and leaves the dialog open with
    // the typed values.
    if (!mForm->validate(this, true))
        return;
    if (!mUi->edit_quantity->validate())
        return;
    // An impact with tax is an amount the shop sells at: it takes its currency's decimals only
    // (a percentage is the same with tax and without, checked as typed).
    QString withTax = mUi->edit_price_impact_ttc->text().trimmed();
    if (mUi->edit_price_impact_ttc->isEnabled() && !withTax.isEmpty() && !withTax.endsWith(QLatin1Char('%'))) {
        // A typed sign is dropped before the check: "+5.00" is validated as "5.00". The range runs
        // from minus to plus the maximum, so reductions are accepted too.
        if (withTax.startsWith(QLatin1Char('+')))
            withTax.remove(0, 1);
        const QScopedPointer<InputValidator> amount(FormProduct::amountValidator(
            FormDeclinaison::labelPriceImpactTTC(), -FormProduct::amountMax(), FormProduct::amountMax()));
        QString error;
        if (!amount->validate(withTax, &error)) {
            mUi->edit_price_impact_ttc->setFocus(Qt::OtherFocusReason);
            MessageBoxDravo::warning(this, QString(), error, QMessageBox::Ok);
            return;
        }
    }
    double price = 0.0;
    // The check needs a readable product price and a computable impact; without either, it is
    // skipped. A price of 20 with an impact of -25 gives -5 and is refused.
    if (TabEditionCommon::shownProductPrice(mEditor->form(), &price)) {
        const QString impact = mUi->edit_price_impact->valueText();
        bool ok = false;
        const double sold = ProductPrices::combinationPrice(price, impact, &ok);
        if (ok && ProductPrices::isBelowZero(sold)) {
            mUi->edit_price_impact->setFocus(Qt::OtherFocusReason);
            MessageBoxDravo::warning(this, QString(),
                                     tr("%1: %2 on the product's price of %3 takes this combination's price to %4, "
                                        "below zero.")
                                         .arg(FormDeclinaison::labelPriceImpactHT(), ProductPrices::formatImpact(impact),
                                              ProductPrices::formatPrice(price), ProductPrices::formatPrice(sold)),
                                     QMessageBox::Ok);
            return;
        }
    }
    // Stock and form values go into the combination before the base class closes the dialog, so
    // the caller finds them there once it returns.
    mUi->edit_quantity->savePropertiesInDoc();
    mForm->saveValues(false);
    Dialog::accept();
}
