#include "AdvancedSearchDialog.h"

#include "AdvancedSearchProperties.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

AdvancedSearchDialog::AdvancedSearchDialog(QWidget* parent, AdvancedSearchProperties* filter)
    : Dialog(parent), mFilter(filter)
{
    setWindowTitle(tr("Advanced search"));
    auto* layout = new QVBoxLayout(this);
    mCriteriaLayout = new QVBoxLayout();
    layout->addLayout(mCriteriaLayout, 1);
    mButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(mButtons);
    connect(mButtons, &QDialogButtonBox::accepted, this, &AdvancedSearchDialog::accept);
    connect(mButtons, &QDialogButtonBox::rejected, this, &AdvancedSearchDialog::reject);
}

AdvancedSearchDialog::~AdvancedSearchDialog() = default;

void AdvancedSearchDialog::readProperties(AdvancedSearchProperties* filter)
{
    restoreSearchGuiCriterias(filter);
}

void AdvancedSearchDialog::saveProperties(AdvancedSearchProperties* filter)
{
    saveSearchGuiCriterias(filter);
}

void AdvancedSearchDialog::restoreSearchGuiCriterias(AdvancedSearchProperties*)
{
}

void AdvancedSearchDialog::saveSearchGuiCriterias(AdvancedSearchProperties*)
{
}

void AdvancedSearchDialog::accept()
{
    if (mFilter)
        saveProperties(mFilter);
    Dialog::accept();
}
