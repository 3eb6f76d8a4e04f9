#include "WidgetManagementAttributes.h"

#include "GlobalNexaDBEventDispatcher.h"
#include "MiniToolbarDialog.h"
#include "ViewButtonBox.h"
#include "ViewGroupAttributes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

WidgetManagementAttributes::WidgetManagementAttributes(QWidget* parent)
    : Dialog(parent)
{
    setWindowTitle(tr("Group attribute edition"));
    enableAutoSaveGeometry();

    QVBoxLayout* content = nullptr;
    QVBoxLayout* outer = setVerticaleNullMarginLayout(content);
    auto* toolbar = new MiniToolbarDialog(this);
    toolbar->enableMultilang();
    outer->insertWidget(0, toolbar);

    auto* text = new QLabel(tr("Define group attributes and attributes in order o create product declinaisons"), this);
    text->setWordWrap(true);
    content->addWidget(text);
    content->addSpacing(15);
    auto* row = new QHBoxLayout;
    mView = new ViewGroupAttributes(this);
    row->addWidget(mView, 1);
    mButtons = new ViewButtonBox(this);
    auto* buttonsPanel = new QWidget(this);
    auto* buttonsLayout = new QVBoxLayout(buttonsPanel);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    const QList<QPair<int, QString>> roles = {{ViewButtonBox::ROLE_ADD, tr("Add")},
                                              {ViewButtonBox::ROLE_REMOVE, tr("Remove")},
                                              {ViewButtonBox::ROLE_EDIT, tr("Edit")}};
    for (const auto& role : roles) {
        auto* button = new QPushButton(role.second, buttonsPanel);
        buttonsLayout->addWidget(button);
        mButtons->addButton(role.first, button);
    }
    buttonsLayout->addStretch();
    mButtons->connectWidgetSelection(mView);
    row->addWidget(buttonsPanel);
    content->addLayout(row, 1);

    connect(GlobalNexaDBEventDispatcher::instance(), &GlobalNexaDBEventDispatcher::currentLangChanged, mView,
            &ViewGroupAttributes::refreshLangs);

    addDialogBox_Close(addMarginLayout(outer));
    setMinimumSize(650, 450);
    mView->refresh();
}

void WidgetManagementAttributes::accept()
{
    Dialog::accept();
}
