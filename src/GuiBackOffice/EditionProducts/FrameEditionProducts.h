#pragma once
// The products frame: the products list under a toolbar that adds, removes, duplicates and
// edits products and opens the attribute, category and characteristic dialogs. The list's
// display settings are kept from one opening to the next.

#include "FrameMarketBaseDialog.h"

class DBViewProducts;
class ViewButtonBox;

class FrameEditionProducts : public FrameMarketBaseDialog
{
    Q_OBJECT
public:
    explicit FrameEditionProducts(QWidget* parent = nullptr);

    // Gives the keyboard focus back to the list.
    void onFrameRaise() override;

    DBViewProducts* viewProducts() const { return mViewProducts; }
    ViewButtonBox* buttonBox() const { return mButtonBox; }

public slots:
    void editAttributes();
    void editCategories();
    void openTagEdition();
    void editCaracteristics();

private:
    DBViewProducts* mViewProducts = nullptr;
    ViewButtonBox* mButtonBox = nullptr;
};
