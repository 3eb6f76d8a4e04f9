/*
 * Lays out the country table beside a column of buttons and keeps the global settings record in
 * step with it. The constructor loads the record's delivery country selection into the table; from
 * then on the table's modified signal runs saveProperties, which writes the rows back into that
 * same selection. With no wrapper, or a wrapper without settings, both steps are skipped.
 */
#include "WidgetSelectableCountries.h"

#include "DocumentModuleGlobalSerializableWrapper.h"
#include "ModuleGlobalSerializableSettings.h"
#include "TableSelectableCountriesWidget.h"
#include "ViewButtonBox.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

WidgetSelectableCountries::WidgetSelectableCountries(QWidget* parent, DocumentModuleGlobalSerializableWrapper* wrapper)
    : QWidget(parent)
    , mWrapper(wrapper)
    , mTable(new TableSelectableCountriesWidget(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mTable, 1);
    auto* buttons = new QVBoxLayout;
    layout->addLayout(buttons);

    auto* buttonBox = new ViewButtonBox(this);
    const QList<QPair<int, QPair<QString, QString>>> roles = {
        {ViewButtonBox::ROLE_ADD, {QStringLiteral("add.png"), tr("Add a zone")}},
        {ViewButtonBox::ROLE_REMOVE, {QStringLiteral("delete.png"), tr("Remove the selected zone")}},
        {ViewButtonBox::ROLE_EDIT, {QStringLiteral("edit.png"), tr("Edit the selected zone")}}};
    for (const auto& role : roles)
        buttons->addWidget(buttonBox->addToolButton(role.first, role.second.first, role.second.second, this));
    buttons->addStretch(1);
    buttonBox->connectWidgetSelection(mTable);
    connect(mTable, &QTableWidget::itemDoubleClicked, mTable, &TableSelectableCountriesWidget::editSelectedElements);

    if (mWrapper && mWrapper->settings())
        mTable->retrieveDatas(&mWrapper->settings()->deliveryCountrySelection());
    // Connected after the load, so nothing the table emits while it fills can write a partly
    // filled table over the record being read.
    connect(mTable, &TableSelectableCountriesWidget::modified, this, &WidgetSelectableCountries::saveProperties);
}

int WidgetSelectableCountries::saveProperties()
{
    if (mWrapper && mWrapper->settings())
        mTable->saveDatas(&mWrapper->settings()->deliveryCountrySelection());
    // The count is that of the table, given even when there was no record to write to.
    return mTable->rowCount();
}
