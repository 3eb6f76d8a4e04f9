/*
 * Turns a one-character setting into a choice between two radio buttons and back. The constructor
 * reads the caller's text, and accept() writes it back before closing.
 */
#include "NumericValueFacetSettingsDialog.h"
#include "ui_NumericValueFacetSettingsDialog.h"

#include <QButtonGroup>

NumericValueFacetSettingsDialog::NumericValueFacetSettingsDialog(QWidget* parent, QString* settings)
    : Dialog(parent)
    , ui(new Ui::NumericValueFacetSettingsDialog)
    , mSettings(settings ? *settings : QString())
    , mCallerSettings(settings)
    , mButtonGroup(new QButtonGroup(this))
{
    ui->setupUi(this);
    // The button ids are the stored values: checking the interval gives id 2, saved as "2".
    mButtonGroup->addButton(ui->radioButton_display_all_values, 1);
    mButtonGroup->addButton(ui->radioButton_display_interval, 2);
    // Text other than "2", empty text included, selects the display of all values.
    if (mSettings == QLatin1String("2"))
        ui->radioButton_display_interval->setChecked(true);
    else
        ui->radioButton_display_all_values->setChecked(true);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &NumericValueFacetSettingsDialog::accept);
    setFixedSize(350, 200);
}

NumericValueFacetSettingsDialog::~NumericValueFacetSettingsDialog()
{
    delete ui;
}

void NumericValueFacetSettingsDialog::accept()
{
    mSettings = QString::number(mButtonGroup->checkedId());
    if (mCallerSettings)
        *mCallerSettings = mSettings;
    QDialog::accept();
}
