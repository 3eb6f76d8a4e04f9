/*
 * Stacks the tag panel above a Close button; QDialogButtonBox gives Close the reject role, so a
 * click on it ends in reject().
 */
#include "TagManagerDialog.h"

#include "TagManagerPanel.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

TagManagerDialog::TagManagerDialog(QWidget* parent)
    : Dialog(parent)
{
    auto* layout = new QVBoxLayout();
    layout->addWidget(new TagManagerPanel(this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &TagManagerDialog::reject);
    setLayout(layout);
    resize(800, 600);
}
