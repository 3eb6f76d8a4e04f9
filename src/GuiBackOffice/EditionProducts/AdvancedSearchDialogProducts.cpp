/*
 * Adds product criteria to the general search dialog. readProperties() brings a filter into the
 * working copy, the tree and the base criteria; on the way back accept() collects the checked
 * categories and saveProperties() the base criteria, then the whole copy goes to the filter.
 */
#include "AdvancedSearchDialogProducts.h"

#include "FormProduct.h"
#include "NetSqlTable.h"
#include "TreeCategoriesWidget.h"

#include <QDoubleSpinBox>
#include <QVBoxLayout>

AdvancedSearchDialogProducts::AdvancedSearchDialogProducts(QWidget* parent, AdvancedSearchProperties* filter)
    : AdvancedSearchDialog(parent, filter)
{
    addCriteriaDateTimeInterval(NetSqlTable::RESERVED_TIME_CREATION, label_dateCreation());
    // The stored price, without tax: the label says so. Its bounds are typed in the currency's
    // decimals (none in JPY, three in KWD).
    AdvancedSearchIntervalWidget* price = addCriteriaNumericInterval(FormProduct::F_PRICE, FormProduct::labelAmountHT());
    for (QDoubleSpinBox* bound : {price->minimumNumber(), price->maximumNumber()})
        bound->setDecimals(FormProduct::priceDecimals());
    mTreeCategories = new TreeCategoriesWidget(this);
    criteriaLayout()->addWidget(mTreeCategories);
    mTreeCategories->setCheckable(true);
    mTreeCategories->refresh();
    // Comes last, as it fills the tree and the criteria made above.
    readProperties(filter);
}

AdvancedSearchDialogProducts::~AdvancedSearchDialogProducts() = default;

void AdvancedSearchDialogProducts::readProperties(AdvancedSearchProperties* filter)
{
    mWorkingFilter.copy(filter);
    mTreeCategories->setCheckedCategories(mWorkingFilter.checkedCategories());
    restoreSearchGuiCriterias(filter);
}

void AdvancedSearchDialogProducts::saveProperties(AdvancedSearchProperties* filter)
{
    saveSearchGuiCriterias(&mWorkingFilter);
    // With a null filter the criteria stay in the working copy.
    if (filter)
        filter->copy(&mWorkingFilter);
}

void AdvancedSearchDialogProducts::accept()
{
    // Taken before the base class accepts, so that a save made from there on carries the new
    // checks.
    mWorkingFilter.setCheckedCategories(mTreeCategories->checkedCategories());
    AdvancedSearchDialog::accept();
}
