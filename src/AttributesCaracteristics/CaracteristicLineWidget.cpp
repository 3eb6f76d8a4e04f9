/*
 * Edits one product-characteristic record through two combos and a text field. Data runs both
 * ways: refresh() fills the widgets from the record, while the three change slots write the user's
 * input into the record and then emit modified(). The choices come from the owning block's
 * catalogue, which must be loaded before refresh() is called. A predefined value and a typed one
 * exclude each other: typing resets the value key to -1 and disables the value combo until the
 * field is blank again.
 */
#include "CaracteristicLineWidget.h"

#include "CaracteristicsProductWidget.h"
#include "MarketDatabaseModel.h"
#include "MessageBoxDravo.h"
#include "TableCaracteristicLocalized.h"
#include "TableCaracteristicValueLocalized.h"
#include "TableCommonProductProperty.h"
#include "TableCommonProductPropertyValue.h"
#include "TableRelationProductCaracteristic.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

QString valueText(const Document& caract, const Document& value)
{
    // Numbers show up to six significant digits without trailing zeros, then the unit if there is
    // one: 2.50 with unit "kg" gives "2.5 kg".
    if (AttributeCaracteristicProperties::typeValueCaracteristique(&caract) == AttributeCaracteristicProperties::TYPE_NUMERIC_VALUE) {
        const QString number = QString::number(value.value(TableCommonProductPropertyValue::F_PROP_NUM_VALUE).toDouble(), 'g', 6);
        const QString unit = caract.valueString(TableCommonProductProperty::F_VAL_PROPERTY_UNITY);
        return unit.isEmpty() ? number : QStringLiteral("%1 %2").arg(number, unit);
    }
    return value.valueString(TableCaracteristicValueLocalized::FIELD_LOCAL_VALUE);
}

} // namespace

CaracteristicLineWidget::CaracteristicLineWidget(CaracteristicsProductWidget* block, const LocalSqlDatabase* database,
                                                 long long idLang)
    : QWidget(block)
    , mBlock(block)
    , mDocument(database, MarketDatabaseModel::DOCUMENT_PRODUCT_CARACTERISTIC, idLang)
{
    setFixedHeight(35);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mComboCaracteristic = new QComboBox(this);
    mComboCaracteristic->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    layout->addWidget(mComboCaracteristic);
    mComboValue = new QComboBox(this);
    mComboValue->setMinimumWidth(180);
    mComboValue->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    layout->addWidget(mComboValue);
    mEditCustom = new QLineEdit(this);
    mEditCustom->setPlaceholderText(tr("Placeholder Customized value"));
    layout->addWidget(mEditCustom);
    mButtonRemove = new QToolButton(this);
    mButtonRemove->setText(QStringLiteral("\u00d7"));
    mButtonRemove->setToolTip(tr("Remove caracteristic"));
    layout->addWidget(mButtonRemove);
    layout->addStretch();

    // activated and textEdited fire only on user action, not on setCurrentIndex() or setText(), so
    // filling the widgets from the record never writes back into it.
    connect(mComboCaracteristic, QOverload<int>::of(&QComboBox::activated), this,
            &CaracteristicLineWidget::onCaracteristicChange);
    connect(mComboValue, QOverload<int>::of(&QComboBox::activated), this, &CaracteristicLineWidget::onCaracteristicValueChange);
    connect(mEditCustom, &QLineEdit::textEdited, this, &CaracteristicLineWidget::onCustomValueChanged);
    // The line only asks to be removed; the block holds the list of lines and does the deletion.
    connect(mButtonRemove, &QToolButton::clicked, this, [this] { emit requestRemove(this); });
}

long long CaracteristicLineWidget::idCaracteristic() const
{
    return mDocument.getIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC);
}

// Looked up in the block's catalogue at each call, so it follows the characteristic key as soon as
// that key changes.
AttributeCaracteristicProperties::TypeValue CaracteristicLineWidget::typeCaracteristic() const
{
    return AttributeCaracteristicProperties::typeValueCaracteristique(mBlock->caracteristic(idCaracteristic()));
}

void CaracteristicLineWidget::refresh()
{
    const QSignalBlocker blocker(mComboCaracteristic);
    mComboCaracteristic->clear();
    mComboCaracteristic->addItem(QStringLiteral("..."), QVariant(-1LL));
    for (const Document& caract : mBlock->caracteristics())
        mComboCaracteristic->addItem(caract.valueString(TableCaracteristicLocalized::FIELD_LOCAL_NAME), QVariant(caract.sqlId()));
    // A key absent from the catalogue gives index -1 and the combo falls back to "..."; the record
    // itself keeps its key.
    const int index = mComboCaracteristic->findData(QVariant(idCaracteristic()));
    mComboCaracteristic->setCurrentIndex(index < 0 ? 0 : index);
    refreshCaracteristicValues();
}

// Rebuilds the value part from nothing: both widgets are hidden first, then shown again only if
// the characteristic's type or its list of values calls for them. Characteristics of the numeric
// and custom-text types can show the field and the combo together.
void CaracteristicLineWidget::refreshCaracteristicValues()
{
    const QSignalBlocker blocker(mComboValue);
    mComboValue->hide();
    mComboValue->clear();
    mEditCustom->hide();
    const long long id = idCaracteristic();
    const Document* caract = mBlock->caracteristic(id);
    // With no characteristic, or one the catalogue does not hold, both value widgets stay hidden.
    if (id < 0 || !caract)
        return;
    const AttributeCaracteristicProperties::TypeValue type = typeCaracteristic();
    if (type == AttributeCaracteristicProperties::TYPE_NUMERIC_VALUE) {
        mEditCustom->setValidator(new QDoubleValidator(-100000, 100000, 2, mEditCustom));
        const QVariant number = mDocument.value(TableRelationProductCaracteristic::F_PROP_CUSTOM_NUM_VALUE);
        // A null number leaves the field empty, so that "nothing typed" is not shown as 0.
        mEditCustom->setText(number.isNull() ? QString() : QString::number(number.toDouble(), 'g', 6));
        mEditCustom->show();
    } else if (type == AttributeCaracteristicProperties::TYPE_CUSTOM_TEXT_VALUE) {
        // Drops the numeric validator that an earlier characteristic may have left on this shared
        // field, since it would block letters.
        mEditCustom->setValidator(nullptr);
        mEditCustom->setText(mDocument.valueString(TableRelationProductCaracteristic::F_PROP_CUSTOM_STRING_VALUE));
        mEditCustom->show();
    }
    const QList<Document> values = mBlock->caracteristicValues(id);
    if (!values.isEmpty()) {
        mComboValue->addItem(QStringLiteral("..."), QVariant(-1LL));
        for (const Document& value : values)
            mComboValue->addItem(valueText(*caract, value), QVariant(value.sqlId()));
        const int index = mComboValue->findData(QVariant(mDocument.getIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC_VALUE)));
        mComboValue->setCurrentIndex(index < 0 ? 0 : index);
        mComboValue->show();
    }
    // A typed value replaces the predefined ones.
    mComboValue->setEnabled(!hasCustomValue());
    // hasCustomValue() reads the field, so this has to come after the field has been filled and
    // shown or hidden above.
    if (hasCustomValue())
        mComboValue->setCurrentIndex(0);
}

bool CaracteristicLineWidget::hasCustomValue() const
{
    // isHidden() tells whether the field itself was hidden, whereas isVisible() would also be
    // false while the parent window is not shown yet. The test matters because hiding the field
    // does not clear its text: what was typed for a previous characteristic must not count. Blanks
    // alone do not count either.
    return !mEditCustom->isHidden() && !mEditCustom->text().simplified().isEmpty();
}

bool CaracteristicLineWidget::validate()
{
    if (idCaracteristic() < 0) {
        MessageBoxDravo::warning(this, QString(), tr("Undefined caracteristic !"), QMessageBox::Ok);
        mComboCaracteristic->setFocus();
        return false;
    }
    // Either source is enough: a typed value passes although its value key is -1.
    if (!hasCustomValue() && mDocument.getIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC_VALUE) < 0) {
        MessageBoxDravo::warning(this, QString(), tr("Undefined caracteristic value !"), QMessageBox::Ok);
        mComboValue->setFocus();
        return false;
    }
    return true;
}

void CaracteristicLineWidget::setFocusOnComboCaracteristic()
{
    mComboCaracteristic->setFocus();
}

// Order matters here: the new key, a default value and the cleared typed values must all be in the
// record before refreshCaracteristicValues() reads it back. Otherwise a number typed for the old
// characteristic would reappear under the new one.
void CaracteristicLineWidget::onCaracteristicChange(int index)
{
    const long long id = mComboCaracteristic->itemData(index).toLongLong();
    mDocument.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC, id);
    const QList<Document> values = mBlock->caracteristicValues(id);
    // Preselects the first value of the list. Choosing "..." gives id -1, which has no values, so
    // the value key becomes -1 as well.
    mDocument.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC_VALUE, values.isEmpty() ? -1 : values.first().sqlId());
    mDocument.setValue(TableRelationProductCaracteristic::F_PROP_CUSTOM_NUM_VALUE, QVariant());
    mDocument.setValue(TableRelationProductCaracteristic::F_PROP_CUSTOM_STRING_VALUE, QString());
    refreshCaracteristicValues();
    emit modified();
}

void CaracteristicLineWidget::onCaracteristicValueChange(int index)
{
    mDocument.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC_VALUE, mComboValue->itemData(index).toLongLong());
    emit modified();
}

void CaracteristicLineWidget::onCustomValueChanged(const QString& text)
{
    // The typed value takes over, so the predefined one is dropped. Erasing the text does not
    // bring it back: the combo is enabled on "..." and validate() refuses the line until a value
    // is picked or typed.
    mDocument.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC_VALUE, -1);
    if (typeCaracteristic() == AttributeCaracteristicProperties::TYPE_NUMERIC_VALUE) {
        QString normalized = text.simplified();
        normalized.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double number = normalized.toDouble(&ok);
        mDocument.setValue(TableRelationProductCaracteristic::F_PROP_CUSTOM_NUM_VALUE, ok ? QVariant(number) : QVariant());
    } else {
        mDocument.setValue(TableRelationProductCaracteristic::F_PROP_CUSTOM_STRING_VALUE, text);
    }
    const QSignalBlocker blocker(mComboValue);
    mComboValue->setEnabled(!hasCustomValue());
    if (hasCustomValue())
        mComboValue->setCurrentIndex(0);
    emit modified();
}
