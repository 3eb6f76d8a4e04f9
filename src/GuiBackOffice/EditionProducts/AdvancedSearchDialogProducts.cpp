#include "AdvancedSearchDialogProducts.h"

#include "FormProduct.h"
#include "NetSqlTable.h"
#include "TreeCategoriesWidget.h"

#include <QVBoxLayout>

AdvancedSearchDialogProducts::AdvancedSearchDialogProducts(QWidget* parent, AdvancedSearchProperties* filter)
    : AdvancedSearchDialog(parent, filter)
{
    addCriteriaDateTimeInterval(NetSqlTable::RESERVED_TIME_CREATION, label_dateCreation());
    addCriteriaNumericInterval(FormProduct::F_PRICE, tr("Product price"));
    mTreeCategories = new TreeCategoriesWidget(this);
    criteriaLayout()->addWidget(mTreeCategories);
    mTreeCategories->setCheckable(true);
    mTreeCategories->refresh();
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
    if (filter)
        filter->copy(&mWorkingFilter);
}

void AdvancedSearchDialogProducts::accept()
{
    mWorkingFilter.setCheckedCategories(mTreeCategories->checkedCategories());
    AdvancedSearchDialog::accept();
}
