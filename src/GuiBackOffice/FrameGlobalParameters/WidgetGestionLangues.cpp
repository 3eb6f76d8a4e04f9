/*
 * Places the language list beside a column of buttons and links the two through a button box. The
 * list is filled last, once the buttons are tied to its selection.
 */
#include "WidgetGestionLangues.h"

#include "ViewButtonBox.h"
#include "ViewLanguages.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

WidgetGestionLangues::WidgetGestionLangues(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    mView = new ViewLanguages(this);
    row->addWidget(mView, 1);

    // The buttons sit beside the list; the (hidden) button box only ties them to its selection.
    mButtons = new ViewButtonBox(this);
    auto* buttonsLayout = new QVBoxLayout;
    const QList<QPair<int, QString>> roles = {{ViewButtonBox::ROLE_ADD, tr("Add a language")},
                                              {ViewButtonBox::ROLE_REMOVE, tr("Remove")},
                                              {ViewButtonBox::ROLE_EDIT, tr("Edit")}};
    // Matched to the roles by position: index 1 is both ROLE_REMOVE and "bt_remove_lang". A role
    // added above needs its name at the same index here, because the loop reads both lists with
    // one index.
    const QStringList names = {QStringLiteral("bt_add_lang"), QStringLiteral("bt_remove_lang"), QStringLiteral("bt_edit_lang")};
    for (int index = 0; index < roles.size(); ++index) {
        auto* button = new QPushButton(roles.at(index).second, this);
        button->setObjectName(names.at(index));
        button->setAutoDefault(false);
        buttonsLayout->addWidget(button);
        mButtons->addButton(roles.at(index).first, button);
    }
    // Keeps the buttons together at the top of their column.
    buttonsLayout->addStretch();
    mButtons->connectWidgetSelection(mView);
    row->addLayout(buttonsLayout);
    mView->refresh();
}
