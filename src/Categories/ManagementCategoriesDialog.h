#pragma once
#include "Dialog.h"

class QLabel;
class TreeCategoriesWidget;
class ViewButtonBox;

// The categories window: the editable category tree, written to the database when accepted.
class ManagementCategoriesDialog : public Dialog
{
    Q_OBJECT
public:
    explicit ManagementCategoriesDialog(QWidget* parent = nullptr);

    void setDescription(const QString& description);
    TreeCategoriesWidget* tree() const { return mTree; }
    ViewButtonBox* buttonBox() const { return mButtonBox; }

public slots:
    // Saves the tree; a failed save is shown and keeps the dialog open with its edits.
    void accept() override;
    // Keeps the names typed in the previous language, then shows the current one.
    void refreshLangs();

private:
    TreeCategoriesWidget* mTree = nullptr;
    QLabel* mLabelDescription = nullptr;
    ViewButtonBox* mButtonBox = nullptr;
};
