/*
 * Assembles a dialog whose parts are wired to one item view: the role list yields the push
 * buttons, the button box ties them to the view's selection, and the language event reaches the
 * view. The window is built from top to bottom, and the view is refreshed only once everything
 * around it is in place.
 */
#include "ItemManagementLayout.h"

#include "Dialog.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "MainItemDocView.h"
#include "MiniToolbarDialog.h"
#include "ViewButtonBox.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ViewButtonBox* layoutItemManagementDialog(Dialog* dialog, const QString& introduction, MainItemDocView* view)
{
    // The call sets `content` and returns `outer`: the toolbar and the Close box go into the outer
    // layout, the rest into the inner one.
    QVBoxLayout* content = nullptr;
    QVBoxLayout* outer = dialog->setVerticaleNullMarginLayout(content);
    auto* toolbar = new MiniToolbarDialog(dialog);
    toolbar->enableMultilang();
    outer->insertWidget(0, toolbar);

    auto* text = new QLabel(introduction, dialog);
    text->setWordWrap(true);
    content->addWidget(text);
    content->addSpacing(15);
    auto* row = new QHBoxLayout;
    row->addWidget(view, 1);
    auto* buttons = new ViewButtonBox(dialog);
    auto* buttonsPanel = new QWidget(dialog);
    auto* buttonsLayout = new QVBoxLayout(buttonsPanel);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    const QList<QPair<int, QString>> roles = {
        {ViewButtonBox::ROLE_ADD, QCoreApplication::translate("ItemManagementLayout", "Add")},
        {ViewButtonBox::ROLE_REMOVE, QCoreApplication::translate("ItemManagementLayout", "Remove")},
        {ViewButtonBox::ROLE_EDIT, QCoreApplication::translate("ItemManagementLayout", "Edit")}};
    for (const auto& role : roles) {
        auto* button = new QPushButton(role.second, buttonsPanel);
        buttonsLayout->addWidget(button);
        buttons->addButton(role.first, button);
    }
    // The stretch takes the spare height, so the buttons stay together at the top of their column.
    buttonsLayout->addStretch();
    buttons->connectWidgetSelection(view);
    row->addWidget(buttonsPanel);
    content->addLayout(row, 1);

    // With the view as receiver, Qt drops this connection when the view is destroyed.
    QObject::connect(GlobalNexaDBEventDispatcher::instance(), &GlobalNexaDBEventDispatcher::currentLangChanged, view,
                     &MainItemDocView::refreshLangs);

    dialog->addDialogBox_Close(Dialog::addMarginLayout(outer));
    dialog->setMinimumSize(650, 450);
    view->refresh();
    return buttons;
}
