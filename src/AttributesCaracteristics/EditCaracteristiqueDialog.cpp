#include "EditCaracteristiqueDialog.h"

#include "AttributeCaracteristicProperties.h"
#include "CaracteristiqueWidgetItem.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "InputValidatorUtils.h"
#include "MainIconItem.h"
#include "MiniToolbarDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
const QString NAME_FIELD = QStringLiteral("loc_name");
}

EditCaracteristiqueDialog::EditCaracteristiqueDialog(TypeProperty type, MainItemDocView* view, MainIconItem* item)
    : EditMainItemDocDialog(view, item)
{
    mDocument.copyDoc(*item->document());

    auto* toolbar = new MiniToolbarDialog(this);
    toolbar->enableMultilang();
    topLayout()->insertWidget(0, toolbar);

    const bool attribute = type == TYPE_ATTRIBUTE;
    setWindowTitle(attribute ? tr("Edit a attribute") : tr("Edit a caracteristic"));
    enableAutoSaveGeometry((attribute ? QStringLiteral("EditAttribute_") : QStringLiteral("EditCaracteristic_"))
                           + QString::number(AttributeCaracteristicProperties::typeValueCaracteristique(&mDocument)));

    auto* label = new QLabel(attribute ? tr("Attribute name") : tr("Caracteristic name"), this);
    mNameEdit = new QLineEdit(this);
    mNameEdit->setMaximumWidth(300);
    mNameEdit->setPlaceholderText(CaracteristiqueWidgetItem::labelUnlabelledStringValue());
    contentLayout()->addWidget(label);
    contentLayout()->addWidget(mNameEdit);
    contentLayout()->addStretch();
    mNameEdit->setFocus();

    retrieveProperties();
    connect(GlobalNexaDBEventDispatcher::instance(), &GlobalNexaDBEventDispatcher::currentLangChanged, this,
            &EditCaracteristiqueDialog::refreshLangs);
}

void EditCaracteristiqueDialog::accept()
{
    if (!InputValidatorUtils::validateNoEmpty(mNameEdit, QString()))
        return;
    EditMainItemDocDialog::accept();
}

void EditCaracteristiqueDialog::retrieveProperties()
{
    EditMainItemDocDialog::retrieveProperties();
    mNameEdit->setText(mDocument.valueString(NAME_FIELD));
}

void EditCaracteristiqueDialog::saveProperties()
{
    EditMainItemDocDialog::saveProperties();
    storeName();
    item()->document()->copyDoc(mDocument);
}

void EditCaracteristiqueDialog::refreshLangs()
{
    storeName();
    mDocument.setIdLang(GlobalNexaDBEventDispatcher::currentIdLang());
    mNameEdit->setText(mDocument.valueString(NAME_FIELD));
}

void EditCaracteristiqueDialog::storeName()
{
    if (mDocument.valueString(NAME_FIELD) != mNameEdit->text())
        mDocument.setValue(NAME_FIELD, mNameEdit->text());
}
