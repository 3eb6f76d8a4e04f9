#include "WidgetManagementCaracteristiques.h"

#include "GlobalNexaDBEventDispatcher.h"
#include "MiniToolbarDialog.h"
#include "ViewButtonBox.h"
#include "ViewCaracteristiques.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

WidgetManagementCaracteristiques::WidgetManagementCaracteristiques(QWidget* parent)
    : Dialog(parent)
{
    setWindowTitle(tr("Group caracteristique edition"));
    enableAutoSaveGeometry(windowTitle());

    QVBoxLayout* content = nullptr;
    QVBoxLayout* outer = setVerticaleNullMarginLayout(content);
    auto* toolbar = new MiniToolbarDialog(this);
    toolbar->enableMultilang();
    outer->insertWidget(0, toolbar);

    auto* text = new QLabel(tr("Define group Caracteristics to give some information about yours products"), this);
    text->setWordWrap(true);
    content->addWidget(text);
    content->addSpacing(15);
    auto* row = new QHBoxLayout;
    mView = new ViewCaracteristiques(this);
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
            &ViewCaracteristiques::refreshLangs);

    addDialogBox_Close(addMarginLayout(outer));
    setMinimumSize(650, 450);
    mView->refresh();
}

void WidgetManagementCaracteristiques::accept()
{
    QDialog::accept();
}
