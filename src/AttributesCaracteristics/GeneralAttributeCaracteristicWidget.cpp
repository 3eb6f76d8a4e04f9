/*
 * Shows and stores the general fields of a group document that its creator passes in as a pointer.
 * The value type, read once in the constructor, decides which optional sub-widgets exist, and the
 * others stay null. Loading and saving go through the name field and then whichever sub-widgets
 * are present. The name is read and written in the document's current language, so a language
 * change has to store the typed text before switching.
 */
#include "GeneralAttributeCaracteristicWidget.h"

#include "AttributeCaracteristicProperties.h"
#include "AttributeCaracteristicWidget.h"
#include "CaracteristiqueWidgetItem.h"
#include "Document.h"
#include "FacetSettingsWidget.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "InputValidatorUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

NameAttributeCaracteristicWidget::NameAttributeCaracteristicWidget(QWidget* parent, const QString& label)
    : QWidget(parent)
    , mLabel(new QLabel(label, this))
    , mEdit(new QLineEdit(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mLabel);
    layout->addWidget(mEdit);
    layout->addStretch();
    mEdit->setMaximumWidth(300);
    // Seen while the field is empty, for instance when the name has no text in the language shown.
    mEdit->setPlaceholderText(CaracteristiqueWidgetItem::labelUnlabelledStringValue());
    mEdit->setFocus();
}

GeneralAttributeCaracteristicWidget::GeneralAttributeCaracteristicWidget(QWidget* parent, Document* doc,
                                                                         const QString& nameLabel)
    : QWidget(parent)
    , mName(new NameAttributeCaracteristicWidget(this, nameLabel))
    , mNameField(QStringLiteral("loc_name"))
    , mDocument(doc)
{
    using Props = AttributeCaracteristicProperties;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setSizePolicy(sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
    // The type is not read again later, so the set of sub-widgets is fixed for the widget's life.
    const Props::TypeValue type = Props::typeValueCaracteristique(doc);
    layout->addWidget(mName, 32);
    // For custom text mFacets stays null, which is why loading and saving test it.
    if (type != Props::TYPE_CUSTOM_TEXT_VALUE) {
        mFacets = new FacetSettingsWidget(this, doc);
        layout->addWidget(mFacets, 0);
    }
    if (type == Props::TYPE_NUMERIC_VALUE) {
        mProperties = new AttributeCaracteristicWidget(this, doc);
        mProperties->setMaximumWidth(550);
        layout->addWidget(mProperties);
        connect(mProperties, &AttributeCaracteristicWidget::modified, this,
                &GeneralAttributeCaracteristicWidget::reloadCaracteriticsValues);
    }
}

void GeneralAttributeCaracteristicWidget::retrieveveDocumentDatas()
{
    // Writes only when the text differs, so an untouched name causes no setValue() call.
    if (mDocument->valueString(mNameField) != nameEdit()->text())
        mDocument->setValue(mNameField, nameEdit()->text());
}

void GeneralAttributeCaracteristicWidget::retrieveProperties()
{
    nameEdit()->setText(mDocument->valueString(mNameField));
    if (mProperties)
        mProperties->retrieveProperties();
    if (mFacets)
        mFacets->retrieveProperties();
}

void GeneralAttributeCaracteristicWidget::saveProperties()
{
    retrieveveDocumentDatas();
    if (mProperties)
        mProperties->saveProperties();
    if (mFacets)
        mFacets->saveProperties();
}

bool GeneralAttributeCaracteristicWidget::validate()
{
    return InputValidatorUtils::validateNoEmpty(nameEdit(), QString());
}

void GeneralAttributeCaracteristicWidget::refreshLangs()
{
    // The order matters: the typed name must be stored while the document still has the old
    // language. After setIdLang() the same text would be written under the new language.
    retrieveveDocumentDatas();
    mDocument->setIdLang(GlobalNexaDBEventDispatcher::currentIdLang());
    nameEdit()->setText(mDocument->valueString(mNameField));
}

void GeneralAttributeCaracteristicWidget::reloadCaracteriticsValues()
{
    // Saved before the signal, so a receiver that reads the document finds the new measure and
    // unit. The name and the facet settings are not written here.
    if (mProperties)
        mProperties->saveProperties();
    emit requestRefreshChildren();
}
