/*
 * Lists one entry per preset and closes on a click on one of them. An entry carries nothing but
 * its preset number under Qt::UserRole: PresetItemDelegate reads it to choose the picture, and
 * accept() reads it to set mSelectedIndex.
 */
#include "EditPresetDialog.h"
#include "ui_EditPresetDialog.h"

#include "CustomizationPreset.h"
#include "PresetItemDelegate.h"

EditPresetDialog::EditPresetDialog(QWidget* parent)
    : Dialog(parent), mUi(new Ui::EditPresetDialog)
{
    mUi->setupUi(this);
    enableAutoSaveGeometry(QString());
    mUi->listWidget->setAttribute(Qt::WA_MacShowFocusRect, false);
    mUi->listWidget->setMouseTracking(true);
    mUi->listWidget->setItemDelegate(new PresetItemDelegate(mUi->listWidget));
    connectDialogBox_OkCancel(mUi->buttonBox);
    connect(mUi->listWidget, &QListWidget::clicked, this, &EditPresetDialog::accept);
    fillListPresets();
}

EditPresetDialog::~EditPresetDialog()
{
    delete mUi;
}

void EditPresetDialog::fillListPresets()
{
    mUi->listWidget->clear();
    for (int index = 0; index < CustomizationPreset::PRESET_COUNT; ++index) {
        // Passing the list as parent appends the item to it and gives it ownership.
        auto* item = new QListWidgetItem(mUi->listWidget);
        item->setData(Qt::UserRole, index);
    }
}

void EditPresetDialog::accept()
{
    const QListWidgetItem* current = mUi->listWidget->currentItem();
    // With no current entry the dialog stays open, so mSelectedIndex is set whenever
    // Dialog::accept() runs.
    if (!current)
        return;
    mSelectedIndex = current->data(Qt::UserRole).toInt();
    Dialog::accept();
}
