/*
 * Holds the product's stock record and moves it between storage and the quantity box.
 * retrieveProperties() loads the record and then binds the box to it, validate() asks the box, and
 * saveProperties() takes the typed quantity into the record before saving it. The availability
 * choice takes another path: a binder links the form's field to the radio buttons in both
 * directions. Box and page work on the same record object, so a change made by one is seen by the
 * other.
 */
#include "TabQuantity.h"
#include "ui_TabQuantity.h"

#include "Document.h"
#include "FormProduct.h"
#include "FrameEditOneProduct.h"
#include "LogUtils.h"
#include "QuantityGroupBox.h"

#include <QAbstractButton>
#include <QCoreApplication>

namespace {
const QString FIELD_AVAILABILITY = QStringLiteral("availability");
// Button ids: the values of "availability".
const int AVAILABILITY_DEFAULT = 3;
const int AVAILABILITY_REFUSE = 4;
const int AVAILABILITY_ACCEPT = 5;
} // namespace

TabQuantity::TabQuantity(QWidget* parent, Document* product)
    : TabEditionCommon(parent, product)
    , mForm(new Ui_TabQuantity)
{
    mForm->setupUi(this);
    mStockRecord.init(activeSqlDatabase(), StockDataRecord::TYPE_STOCK_PRODUCT);

    if (FormProduct* productForm = form()) {
        productForm->bind(FIELD_AVAILABILITY, &mAvailabilityBinder, mForm->groupBox_availability);
        // The form is also the connection's context: when it is destroyed the connection ends, and
        // the captured pointer is no longer used.
        connect(mForm->quantityGroupBox, &QuantityGroupBox::modified, productForm, [productForm] { productForm->emitModified(); });
    }
    if (mFrameEdit)
        connect(mForm->quantityGroupBox, &QuantityGroupBox::quantityActivated, mFrameEdit,
                &FrameEditOneProduct::quantityActivated);
    mForm->quantityGroupBox->setTitle(QCoreApplication::translate("FormProduct", "Quantity long label"));

    mAvailabilityButtons.addButton(mForm->radio_availability_default, AVAILABILITY_DEFAULT);
    mAvailabilityButtons.addButton(mForm->radio_availability_refuse, AVAILABILITY_REFUSE);
    mAvailabilityButtons.addButton(mForm->radio_availability_accept, AVAILABILITY_ACCEPT);
    // A click goes to the binder; a new value in the binder comes back through
    // onAvailabilityChanged() to check the matching button.
    connect(&mAvailabilityButtons, &QButtonGroup::idClicked, &mAvailabilityBinder,
            &IntValueFormBinder::setValue);
    connect(&mAvailabilityBinder, &IntValueFormBinder::valueChanged, this, &TabQuantity::onAvailabilityChanged);

    mForm->groupBox_availability->hide();
}

TabQuantity::~TabQuantity()
{
    delete mForm;
}

QuantityGroupBox* TabQuantity::quantityGroupBox() const
{
    return mForm->quantityGroupBox;
}

void TabQuantity::retrieveProperties()
{
    if (!mDocument)
        return;
    // The record is loaded first because init() fills the field from it.
    mStockRecord.retrieveValues(mDocument->mainRecordId());
    mForm->quantityGroupBox->init(mDocument, &mStockRecord);
}

bool TabQuantity::validate()
{
    return mForm->quantityGroupBox->validate();
}

void TabQuantity::saveProperties()
{
    if (!mDocument)
        return;
    // Copied before the typed quantity and the save change the record. The callback holds its own
    // copy, which outlives this call, and assigns it into the same object, so the pointer kept by
    // the box stays valid.
    const StockDataRecord before = mStockRecord;
    whenSaveRolledBack([this, before] { mStockRecord = before; });
    mForm->quantityGroupBox->savePropertiesInDoc();
    if (!mStockRecord.saveAndMarkAsUpdated(mDocument->mainRecordId()))
        reportSaveError(tr("The stock change could not be saved."));
}

QString TabQuantity::titleTab() const
{
    return tr("Quantity tab title");
}

bool TabQuantity::computeTabVisibility()
{
    return typeProduct() == FormProduct::TYPE_PRODUCT_STANDARD;
}

void TabQuantity::updateHasDeclinaison(bool hasCombinations)
{
    mForm->quantityGroupBox->setHasDeclinaison(hasCombinations);
}

void TabQuantity::onAvailabilityChanged(int id)
{
    QAbstractButton* button = mAvailabilityButtons.button(id);
    // A value that matches none of the three ids leaves the buttons as they are.
    if (!button)
        return;
    // The button is checked silently, so its toggled() signal does not report a value that came
    // from the form. The former blocking state is then restored, in case the signals were already
    // blocked.
    const bool wasBlocked = button->blockSignals(true);
    button->setChecked(true);
    button->blockSignals(wasBlocked);
}
