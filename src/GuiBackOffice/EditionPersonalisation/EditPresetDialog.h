#pragma once
// The chooser of a predefined colour style of the storefront: the seven presets of
// CustomizationPreset, each drawn as a strip of its colours (PresetItemDelegate). One click
// chooses; Cancel chooses nothing.
#include "Dialog.h"

namespace Ui {
class EditPresetDialog;
}

class EditPresetDialog : public Dialog
{
    Q_OBJECT
public:
    explicit EditPresetDialog(QWidget* parent = nullptr);
    ~EditPresetDialog() override;

    void fillListPresets();
    // The chosen preset, -1 before a choice.
    int selectedIndex() const { return mSelectedIndex; }

public slots:
    void accept() override;

private:
    Ui::EditPresetDialog* mUi;
    int mSelectedIndex = -1;
};
