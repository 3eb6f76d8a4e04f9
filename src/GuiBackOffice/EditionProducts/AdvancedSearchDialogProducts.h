#pragma once
// The products' advanced search dialog: the creation date and price intervals and a checkable
// category tree. It works on a copy of the filter and writes the filter only when saved (on OK).

#include "AdvancedSearchDialog.h"
#include "AdvancedSearchPropertiesProducts.h"

class TreeCategoriesWidget;

class AdvancedSearchDialogProducts : public AdvancedSearchDialog
{
    Q_OBJECT
public:
    // `filter` is a product filter.
    AdvancedSearchDialogProducts(QWidget* parent, AdvancedSearchProperties* filter);
    ~AdvancedSearchDialogProducts() override;

    void readProperties(AdvancedSearchProperties* filter) override;
    void saveProperties(AdvancedSearchProperties* filter) override;

    TreeCategoriesWidget* treeCategories() const { return mTreeCategories; }

public slots:
    void accept() override;

private:
    TreeCategoriesWidget* mTreeCategories = nullptr;
    AdvancedSearchPropertiesProducts mWorkingFilter;
};
