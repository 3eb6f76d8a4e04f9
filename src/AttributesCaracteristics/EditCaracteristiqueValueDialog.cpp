#include "EditCaracteristiqueValueDialog.h"

#include "AttributeCaracteristicProperties.h"
#include "ChildIconItem.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "InputValidatorUtils.h"
#include "LineEdit.h"
#include "MainIconItem.h"
#include "MessageBoxDravo.h"
#include "MiniToolbarDialog.h"
#include "TableCommonProductProperty.h"
#include "TableCommonProductPropertyValue.h"

#include <QColor>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const QString TEXT_FIELD = QStringLiteral("loc_name");
}

EditCaracteristiqueValueDialog::EditCaracteristiqueValueDialog(TypeProperty type, QWidget* parent,
                                                               MainIconItem* ownerItem, ChildIconItem* valueItem)
    : EditChildItemDocDialog(parent, valueItem, ownerItem)
    , mOwner(ownerItem->document())
    , mType(AttributeCaracteristicProperties::typeValueCaracteristique(ownerItem->document()))
{
    mDocument.copyDoc(*valueItem->document());

    auto* toolbar = new MiniToolbarDialog(this);
    toolbar->enableMultilang();
    topLayout()->insertWidget(0, toolbar);
    setWindowTitle(type == TYPE_ATTRIBUTE ? tr("Attribute value edition") : tr("Caracteristic value edition"));
    enableAutoSaveGeometry();

    switch (mType) {
    case AttributeCaracteristicProperties::TYPE_MOTIF_COLOR_IMAGE:
        mColorEdit = new QLineEdit(this);
        mColorEdit->setPlaceholderText(tr("Colour, as #rrggbb or a colour name"));
        mTextEdit = new QLineEdit(this);
        contentLayout()->addWidget(new QLabel(tr("Colour"), this));
        contentLayout()->addWidget(mColorEdit);
        contentLayout()->addWidget(new QLabel(tr("Text"), this));
        contentLayout()->addWidget(mTextEdit);
        break;
    case AttributeCaracteristicProperties::TYPE_NUMERIC_VALUE:
        mNumberEdit = new LineEdit(this);
        mNumberEdit->setMaximumWidth(100);
        contentLayout()->addWidget(mNumberEdit);
        mNumberEdit->setFocus();
        break;
    case AttributeCaracteristicProperties::TYPE_TEXTE_VALUE:
        mTextEdit = new QLineEdit(this);
        contentLayout()->addWidget(mTextEdit);
        mTextEdit->setFocus();
        break;
    default:
        break;
    }
    contentLayout()->addStretch();

    retrieveProperties();
    connect(GlobalNexaDBEventDispatcher::instance(), &GlobalNexaDBEventDispatcher::currentLangChanged, this,
            &EditCaracteristiqueValueDialog::refreshLangs);
}

void EditCaracteristiqueValueDialog::accept()
{
    if (mType == AttributeCaracteristicProperties::TYPE_TEXTE_VALUE
        && !InputValidatorUtils::validateNoEmpty(mTextEdit, QString()))
        return;
    if (mColorEdit && !QColor(mColorEdit->text().trimmed()).isValid()) {
        // A colour that cannot be read would be stored as nothing.
        MessageBoxDravo::warning(this, QString(), tr("Enter a colour, as #rrggbb or a colour name."), QMessageBox::Ok);
        mColorEdit->setFocus();
        return;
    }
    saveProperties();
    item()->document()->copyDoc(mDocument);
    EditChildItemDocDialog::accept();
}

void EditCaracteristiqueValueDialog::retrieveProperties()
{
    if (mColorEdit) {
        const QColor color(mDocument.valueString(TableCommonProductPropertyValue::F_PROP_COLOR_VALUE));
        mColorEdit->setText(color.isValid() ? color.name() : QString());
    }
    if (mTextEdit)
        mTextEdit->setText(mDocument.valueString(TEXT_FIELD));
    if (mNumberEdit) {
        mNumberEdit->setText(
            QString::number(mDocument.value(TableCommonProductPropertyValue::F_PROP_NUM_VALUE).toDouble(), 'g', 6));
        mNumberEdit->setSuffixe(mOwner->valueString(TableCommonProductProperty::F_VAL_PROPERTY_UNITY));
    }
}

void EditCaracteristiqueValueDialog::saveProperties()
{
    if (mColorEdit)
        mDocument.setValue(TableCommonProductPropertyValue::F_PROP_COLOR_VALUE,
                           QColor(mColorEdit->text().trimmed()).name());
    if (mTextEdit && mDocument.valueString(TEXT_FIELD) != mTextEdit->text())
        mDocument.setValue(TEXT_FIELD, mTextEdit->text());
    if (mNumberEdit)
        mDocument.setValue(TableCommonProductPropertyValue::F_PROP_NUM_VALUE,
                           LineEdit::stringEditToDouble(mNumberEdit->text()));
}

void EditCaracteristiqueValueDialog::refreshLangs()
{
    saveProperties();
    mDocument.setIdLang(GlobalNexaDBEventDispatcher::currentIdLang());
    retrieveProperties();
}
