/*
 * Joins a product list view with its add and remove buttons. Ids given to setSelectionIds() go
 * straight to the view, and the view's own change signal is passed on as this widget's, so the
 * owner hears of changes without knowing the view.
 */
#include "ProductSelectionWidget.h"

#include "DBViewProductsSelection.h"
#include "ViewButtonBox.h"

#include <QHBoxLayout>
#include <QToolButton>

ProductSelectionWidget::ProductSelectionWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Created without a parent: addWidget() below makes it a child of this widget, which then
    // deletes it.
    mView = new DBViewProductsSelection(nullptr);
    connect(mView, &DBViewProductsSelection::selectionChanged, this, &ProductSelectionWidget::selectionChanged);
    layout->addWidget(mView);
    mView->initializeDocView();

    auto* toolbar = new QWidget(this);
    auto* buttons = new QHBoxLayout(toolbar);
    buttons->setContentsMargins(0, 0, 0, 0);
    auto* buttonBox = new ViewButtonBox(toolbar);
    buttonBox->connectWidgetSelection(mView);
    const QList<QPair<int, QPair<QString, QString>>> roles = {
        {ViewButtonBox::ROLE_ADD, {QStringLiteral("add.png"), tr("Add products")}},
        {ViewButtonBox::ROLE_REMOVE, {QStringLiteral("delete.png"), tr("Remove the selected products")}}};
    for (const auto& role : roles) {
        QToolButton* button = buttonBox->addToolButton(role.first, role.second.first, role.second.second, toolbar);
        // The name is built from the role, so a button can be looked up by it.
        button->setObjectName(QStringLiteral("button_role_%1").arg(role.first));
        buttons->addWidget(button);
    }
    mView->setToolbar(toolbar);
}

void ProductSelectionWidget::setSelectionIds(const QList<DocumentID>& ids)
{
    mView->setRestritedIdDocs(ids);
}
