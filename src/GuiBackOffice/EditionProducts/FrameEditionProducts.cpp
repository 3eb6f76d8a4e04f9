/*
 * Builds the products list window and opens the management dialogs reached from it. The
 * constructor places the list view in the content area, then fills the secondary toolbar with two
 * kinds of button. Add, remove, duplicate and edit are handed to a button box tied to the list's
 * selection, while attributes, categories and caracteristics are connected straight to slots of
 * this window. Those slots each run a modal dialog that lives on the stack.
 */
#include "FrameEditionProducts.h"

#include "Button.h"
#include "DBView.h"
#include "DBViewProducts.h"
#include "ManagementCategoriesDialog.h"
#include "TagManagerDialog.h"
#include "UserCustomSettingsFrameProduct.h"
#include "ViewButtonBox.h"
#include "WidgetKitFileResources.h"
#include "WidgetManagementAttributes.h"
#include "WidgetManagementCaracteristiques.h"

#include <QAbstractItemView>

FrameEditionProducts::FrameEditionProducts(QWidget* parent)
    : FrameMarketBaseDialog(parent, QString())
{
    mGeometryManager.enableAutoSaveGeometry(this, new UserCustomSettingsFrameProduct(), QString());
    // Has to come before the addButton helper is used, because the buttons are placed on
    // mToolbarSecondary.
    enableSecondaryToolbar();
    enableMultilang();

    mViewProducts = new DBViewProducts(this);
    mViewProducts->initializeDocView();
    mLayoutContent->addWidget(mViewProducts);

    mButtonBox = new ViewButtonBox(this);
    mButtonBox->connectWidgetSelection(mViewProducts);

    const QString misc = WidgetKitFileResources::iconMiscPath();
    const auto addButton = [this](const QString& text, const QString& icon) {
        Button* button = mToolbarSecondary->addButton(text, icon);
        button->setIconSize(QSize(20, 20));
        return button;
    };

    Button* add = addButton(tr("Add product"), misc + QStringLiteral("add.png"));
    mButtonBox->addButton(ViewButtonBox::ROLE_ADD, add);
    mToolbarSecondary->addSeparator();
    Button* remove = addButton(tr("Remove selected products"), misc + QStringLiteral("delete.png"));
    // Binds the Delete key to the button itself, so the key takes the same path as a click.
    remove->setShortcut(QKeySequence::Delete);
    mButtonBox->addButton(ViewButtonBox::ROLE_REMOVE, remove);
    mToolbarSecondary->addSeparator();
    Button* duplicate = addButton(tr("Duplicate selected products"), misc + QStringLiteral("duplicate.png"));
    mButtonBox->addButton(ViewButtonBox::ROLE_DUPLICATE, duplicate);
    mToolbarSecondary->addSeparator();
    Button* edit = addButton(tr("Edit selected products"), misc + QStringLiteral("edit.png"));
    mButtonBox->addButton(ViewButtonBox::ROLE_EDIT, edit);
    mToolbarSecondary->addSeparator();
    // The view receives the box once its four role buttons are in place; buttons added below stay
    // outside it.
    mViewProducts->setToolbar(mButtonBox);
    // The stretch takes up the free width, pushing the management buttons to the far end of the
    // toolbar.
    mToolbarSecondary->addStretch();
    mToolbarSecondary->addSeparator();

    Button* attributes = addButton(tr("Edit attributes"), QString());
    connect(attributes, &Button::clicked, this, &FrameEditionProducts::editAttributes);
    mToolbarSecondary->addSeparator();
    Button* categories = addButton(tr("Edit categories"), QStringLiteral(":/toolbar_icon/categories.png"));
    connect(categories, &Button::clicked, this, &FrameEditionProducts::editCategories);
    mToolbarSecondary->addSeparator();
    Button* caracteristics = addButton(tr("Edit caracteristics"), QString());
    connect(caracteristics, &Button::clicked, this, &FrameEditionProducts::editCaracteristics);

    resize(1024, 900);
}

void FrameEditionProducts::onFrameRaise()
{
    FrameMarketBaseDialog::onFrameRaise();
    // Focus goes to the inner view currently displayed, so the keyboard acts on the list at once;
    // if the view is missing or is not a widget, focus stays where it was.
    DBView* view = mViewProducts ? mViewProducts->dbView() : nullptr;
    if (auto* current = view ? qobject_cast<QWidget*>(view->currentView()) : nullptr)
        current->setFocus(Qt::OtherFocusReason);
}

void FrameEditionProducts::editAttributes()
{
    // exec() blocks until the dialog closes, and the dialog is destroyed on return.
    WidgetManagementAttributes dialog(this);
    dialog.exec();
}

void FrameEditionProducts::editCategories()
{
    ManagementCategoriesDialog dialog(this);
    dialog.setDescription(tr("Categories description"));
    dialog.exec();
}

void FrameEditionProducts::openTagEdition()
{
    TagManagerDialog dialog(this);
    dialog.exec();
}

void FrameEditionProducts::editCaracteristics()
{
    WidgetManagementCaracteristiques dialog(this);
    dialog.exec();
}
