/*
 * Edits a document's facet settings on a working copy. retrieveProperties() fills the check box
 * and mSearchSettings, the numeric dialog works on that string, and saveProperties() writes both
 * back. The constructor reads only the kind of value, so retrieveProperties() must run before
 * saveProperties(), or the form's initial state replaces the stored settings.
 */
#include "FacetSettingsWidget.h"
#include "ui_FacetSettingsWidget.h"

#include "Document.h"
#include "NumericValueFacetSettingsDialog.h"
#include "TableCommonProductProperty.h"

FacetSettingsWidget::FacetSettingsWidget(QWidget* parent, Document* doc)
    : QWidget(parent)
    , mDocument(doc)
    , ui(new Ui::FacetSettingsWidget)
    , mTypeValue(AttributeCaracteristicProperties::typeValueCaracteristique(doc))
{
    ui->setupUi(this);
    // The kind is taken once, at construction; a later change to the document's kind does not
    // bring the button in or out.
    ui->bt_settings_facet->setVisible(mTypeValue == AttributeCaracteristicProperties::TYPE_NUMERIC_VALUE);
    ui->label_description->setText(QString());
    connect(ui->bt_settings_facet, &QAbstractButton::clicked, this, &FacetSettingsWidget::onClickSettings);
}

FacetSettingsWidget::~FacetSettingsWidget()
{
    delete ui;
}

void FacetSettingsWidget::retrieveProperties()
{
    ui->gb_display_in_facets->setChecked(mDocument->boolValue(TableCommonProductProperty::F_SHOW_IN_SEARCH_PANEL, true));
    mSearchSettings = mDocument->valueString(TableCommonProductProperty::F_SEARCH_SETTINGS);
}

void FacetSettingsWidget::saveProperties()
{
    mDocument->setValue(TableCommonProductProperty::F_SHOW_IN_SEARCH_PANEL, ui->gb_display_in_facets->isChecked());
    mDocument->setValue(TableCommonProductProperty::F_SEARCH_SETTINGS, mSearchSettings);
}

void FacetSettingsWidget::onClickSettings()
{
    if (mTypeValue != AttributeCaracteristicProperties::TYPE_NUMERIC_VALUE)
        return;
    // The dialog gets a pointer to the working copy, so the document itself stays unchanged until
    // saveProperties().
    NumericValueFacetSettingsDialog dialog(this, &mSearchSettings);
    dialog.exec();
}
