/*
 * Stacks a message label above a list that takes the spare height, and hides the list because it
 * starts empty.
 */
#include "TagManagerPanel.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TagManagerPanel::TagManagerPanel(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    mEmptyLabel = new QLabel(tr("There are no tags."), this);
    mList = new QListWidget(this);
    layout->addWidget(mEmptyLabel);
    layout->addWidget(mList, 1);
    mList->setVisible(mList->count() > 0);
}
