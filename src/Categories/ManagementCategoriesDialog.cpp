#include "ManagementCategoriesDialog.h"

#include "TreeCategoriesWidget.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ManagementCategoriesDialog::ManagementCategoriesDialog(QWidget* parent)
    : Dialog(parent)
{
    setWindowTitle(tr("Categories"));
    auto* layout = new QVBoxLayout(this);
    mLabelDescription = new QLabel(this);
    mLabelDescription->setWordWrap(true);
    layout->addWidget(mLabelDescription);
    mTree = new TreeCategoriesWidget(this);
    layout->addWidget(mTree);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    mTree->refresh();
    resize(500, 600);
}

void ManagementCategoriesDialog::setDescription(const QString& description)
{
    mLabelDescription->setText(description);
}
