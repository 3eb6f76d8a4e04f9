#pragma once
#include "Dialog.h"

class AttrCombination;
class FormDeclinaison;
class FrameEditOneProduct;
class Ui_EditCombinationDialog;

// Edits one combination of the product open in the editor: reference, price impact excluding
// and including tax, weight impact, stock and images. Writes into the combination object only
// (the product save writes the database). Image choices change the combination at once, even
// when the dialog is cancelled afterwards; the other values only on OK.
class EditCombinationDialog : public Dialog
{
    Q_OBJECT
public:
    EditCombinationDialog(QWidget* parent, FrameEditOneProduct* editor, AttrCombination& combination);
    ~EditCombinationDialog() override;

public slots:
    void accept() override;
    void onFilesChange();

private:
    FormDeclinaison* mForm = nullptr;
    FrameEditOneProduct* mEditor = nullptr;
    AttrCombination& mCombination;
    Ui_EditCombinationDialog* mUi = nullptr;
};
