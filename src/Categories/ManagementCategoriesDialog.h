#pragma once
#include "Dialog.h"

class QLabel;
class TreeCategoriesWidget;

// The dialog around the shop's category tree.
class ManagementCategoriesDialog : public Dialog
{
    Q_OBJECT
public:
    explicit ManagementCategoriesDialog(QWidget* parent = nullptr);

    void setDescription(const QString& description);
    TreeCategoriesWidget* tree() const { return mTree; }

private:
    QLabel* mLabelDescription = nullptr;
    TreeCategoriesWidget* mTree = nullptr;
};
