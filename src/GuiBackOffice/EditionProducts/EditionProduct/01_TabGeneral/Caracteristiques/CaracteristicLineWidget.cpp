/*
 * Shows one characteristic of a product and the value given to it, either picked from a list or
 * typed. The line's own document is the source of truth: refresh() fills the combos from it, and
 * each choice is written straight back to it. The characteristics and values on offer come from
 * the parent view, so the view's lists must be read before a line is refreshed. A typed value
 * takes precedence over the predefined ones, and mCustomValueUsed carries that state from the
 * display code to validate().
 */
#include "CaracteristicLineWidget.h"

#include "CaractCustomValueEditWidget.h"
#include "CaracteristicsViewWidget.h"
#include "MarketDatabaseModel.h"
#include "MessageBoxDravo.h"
#include "TableRelationProductCaracteristic.h"

#include <QColor>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>
#include <QSignalBlocker>

// The line is built empty; the owner fills the document, if there is a record, and then calls
// refresh() to show it.
CaracteristicLineWidget::CaracteristicLineWidget(CaracteristicsViewWidget* view, const LocalSqlDatabase* database,
                                                 long long idLang)
    : MoveableIconItem(view)
    , mView(view)
    , mDocument(database, idLang)
    , mComboCaracteristic(new QComboBox(this))
    , mComboValue(new QComboBox(this))
    , mCustomEdit(new CaractCustomValueEditWidget(this))
{
    setFixedHeight(35);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(mComboCaracteristic);
    mComboValue->setMinimumWidth(180);
    layout->addWidget(mComboValue);
    layout->addWidget(mCustomEdit);
    layout->addStretch();
    // activated is sent only when the user picks an item, so the setCurrentIndex() calls made
    // while refreshing do not write back to the document or report a change.
    connect(mComboCaracteristic, QOverload<int>::of(&QComboBox::activated), this,
            &CaracteristicLineWidget::onCaracteristicChange);
    connect(mComboValue, QOverload<int>::of(&QComboBox::activated), this, &CaracteristicLineWidget::onCaracteristicValueChange);
    connect(mCustomEdit, &CaractCustomValueEditWidget::valueChanged, this, &CaracteristicLineWidget::onCustomValueChanged);
}

// An empty combo has no current data and gives -1, the same value as the "..." item.
long long CaracteristicLineWidget::idCaracteristic() const
{
    const QVariant data = mComboCaracteristic->currentData();
    return data.isValid() ? data.toLongLong() : -1;
}

AttributeCaracteristicProperties::TypeValue CaracteristicLineWidget::typeCaracteristic() const
{
    return AttributeCaracteristicProperties::typeValueCaracteristique(mView->caracteristic(idCaracteristic()));
}

// The combo is rebuilt from the view's list, then set to the characteristic whose id is in the
// document. When that id is not in the list, findData() gives -1 and qMax() falls back to item 0,
// "...", while the document keeps its key.
void CaracteristicLineWidget::refresh()
{
    mComboCaracteristic->clear();
    mComboCaracteristic->addItem(QStringLiteral("..."), -1LL);
    for (const DocumentCaracteristic& caract : mView->caracteristics())
        mComboCaracteristic->addItem(caract.localizedName(), caract.sqlId());
    const int index = mComboCaracteristic->findData(mDocument.getIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC));
    mComboCaracteristic->setCurrentIndex(qMax(0, index));
    mComboCaracteristic->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    refreshCaracteristicValues();
}

// Hides both editors first, so a line without a known characteristic shows neither. The typed edit
// appears for any known characteristic, the combo only when it has predefined values.
void CaracteristicLineWidget::refreshCaracteristicValues()
{
    mComboValue->hide();
    mComboValue->clear();
    mCustomEdit->hide();
    const long long id = mDocument.getIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC);
    DocumentCaracteristic* caract = id < 0 ? nullptr : mView->caracteristic(id);
    if (!caract)
        return;
    const QList<DocumentCaracteristicValue> values = mView->caracteristicValues(id);
    mCustomEdit->show();
    // The edit gets the address of this line's document and writes what is typed into it, so both
    // must belong to the same line.
    mCustomEdit->initVal(caract, &mDocument);
    mCustomValueUsed = false;
    if (!values.isEmpty()) {
        mComboValue->show();
        mComboValue->addItem(QStringLiteral("..."), -1LL);
        for (const DocumentCaracteristicValue& value : values) {
            const QVariant display =
                AttributeCaracteristicProperties::valueCaracteristique(caract, &value, AttributeCaracteristicProperties::VALUE_DISPLAY);
            QColor color;
            color.setNamedColor(display.toString());
            // A colour square is shown when the display value is a colour or a text that Qt reads
            // as one: "#ff0000" or "red" gets a square, "Large" is added as plain text.
            if (display.type() == QVariant::Color || color.isValid()) {
                QPixmap square(15, 15);
                square.fill(color);
                mComboValue->addItem(QIcon(square), AttributeCaracteristicProperties::getTextCaracteristique(caract, &value),
                                     value.sqlId());
            } else {
                mComboValue->addItem(display.toString(), value.sqlId());
            }
        }
        mComboValue->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        const int index = mComboValue->findData(mDocument.getIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC_VALUE));
        if (index >= 0)
            mComboValue->setCurrentIndex(index);
    }
    // Must come last: a typed value already in the document disables the combo and puts it back on
    // "...".
    updateEnableComboBoxCaracteristicValues();
}

// Reads the edit again rather than keeping a state of its own. Blank text counts as nothing typed,
// but a typed 0 becomes "0" and does count.
void CaracteristicLineWidget::updateEnableComboBoxCaracteristicValues()
{
    const QString text = mCustomEdit->currentValue().toString();
    mCustomValueUsed = false;
    if (text.simplified().isEmpty()) {
        mComboValue->setEnabled(true);
        return;
    }
    mCustomValueUsed = true;
    mComboValue->setEnabled(false);
    const QSignalBlocker blocker(mComboValue);
    mComboValue->setCurrentIndex(0);
}

// Checks the typed number first, then the characteristic, then the value, and stops at the first
// failure so that only one message is shown. A typed value makes a predefined one unnecessary.
bool CaracteristicLineWidget::validate()
{
    if (!mCustomEdit->validate())
        return false;
    // The combo, not the key: a characteristic removed since shows as "...".
    if (idCaracteristic() < 0) {
        MessageBoxDravo::warning(this, QString(), tr("Undefined caracteristic !"), QMessageBox::Ok);
        mComboCaracteristic->setFocus();
        return false;
    }
    if (!mCustomValueUsed && mDocument.getIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC_VALUE) < 0) {
        MessageBoxDravo::warning(this, QString(), tr("Undefined caracteristic value !"), QMessageBox::Ok);
        // Without predefined values, the value is typed.
        if (mComboValue->isHidden() && mCustomEdit->focusEdit())
            return false;
        mComboValue->setFocus();
        return false;
    }
    return true;
}

void CaracteristicLineWidget::setFocusOnComboCaracteristic()
{
    mComboCaracteristic->setFocus();
}

// Writes the new keys into the document before refreshing, because refreshCaracteristicValues()
// reads them from there. The first predefined value is preselected; with "..." or without values
// the value key becomes -1.
void CaracteristicLineWidget::onCaracteristicChange(int index)
{
    const long long id = mComboCaracteristic->itemData(index).toLongLong();
    mDocument.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC, id);
    // A value typed for the former characteristic does not carry over.
    mDocument.setValue(TableRelationProductCaracteristic::F_PROP_CUSTOM_NUM_VALUE, QVariant());
    mDocument.setValue(TableRelationProductCaracteristic::F_PROP_CUSTOM_STRING_VALUE, QString());
    const QList<DocumentCaracteristicValue> values = mView->caracteristicValues(id);
    mDocument.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC_VALUE, values.isEmpty() ? -1 : values.first().sqlId());
    refreshCaracteristicValues();
    emit modified();
}

// Picking "..." stores -1, which validate() refuses unless a value is typed.
void CaracteristicLineWidget::onCaracteristicValueChange(int index)
{
    const QVariant data = mComboValue->itemData(index);
    mDocument.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC_VALUE, data.isValid() ? data.toLongLong() : -1);
    emit modified();
}

void CaracteristicLineWidget::onCustomValueChanged(const QString&)
{
    updateEnableComboBoxCaracteristicValues();
    emit modified();
}
