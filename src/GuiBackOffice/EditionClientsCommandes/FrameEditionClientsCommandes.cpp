/*
 * Puts a customers page and an orders page in one stacked layout and lets them share a secondary
 * toolbar. The constructor builds both pages with their toolbar buttons, then the title and the
 * toggles, and ends by selecting the orders. Switching goes through showDBView(), which keeps
 * title, page, visible buttons and checked toggle in step. The column layouts are handed to a
 * settings object that the geometry manager works with.
 */
#include "FrameEditionClientsCommandes.h"

#include "Button.h"
#include "CommonMessages.h"
#include "DBViewCustomers.h"
#include "DBView.h"
#include "DBViewOrders.h"
#include "Project.h"
#include "UserCustomSettingsFrameClientsCommandes.h"
#include "ViewButtonBox.h"
#include "WidgetKitFileResources.h"

#include <QButtonGroup>
#include <QLabel>
#include <QStackedLayout>

FrameEditionClientsCommandes::FrameEditionClientsCommandes(QWidget* parent)
    : FrameMarketBaseDialog(parent, QString())
{
    // The lists' columns are the project's: another shop has other texts to show.
    mGeometryManager.enableAutoSaveGeometry(this, new UserCustomSettingsFrameClientsCommandes(),
                                            Project::instance() ? Project::instance()->settingsKey() : QString());
    enableSecondaryToolbar();
    mStack = new QStackedLayout();
    mLayoutContent->addLayout(mStack, 0);
    buildViewCustomers();
    buildViewOrders();
    // Caps the widths the lists start with. Restoring a saved header state can bring wider
    // columns, so the settings class caps them again after that.
    for (DBView* list : {mViewCustomers->dbView(), mViewOrders->dbView()})
        UserCustomSettingsFrameClientsCommandes::capColumnWidths(list->tableView());
    mToggles = new QButtonGroup(this);
    mToggles->setExclusive(true);

    mTitle = new QLabel(this);
    // The toolbar's own text colour: white would not show on its light background.
    QPalette palette = mTitle->palette();
    palette.setColor(QPalette::WindowText, QColor(QStringLiteral("#333333")));
    mTitle->setPalette(palette);
    mTitle->setAlignment(Qt::AlignCenter);
    // The title takes the free width of the toolbar. It is added after the lists' buttons and
    // before the toggles, so it stands between the two groups.
    mTitle->setSizePolicy(QSizePolicy::Expanding, mTitle->sizePolicy().verticalPolicy());
    mToolbarSecondary->addWidget(mTitle);

    Button* orders = mToolbarSecondary->addCheckableButton(tr("View orders"), QString());
    connect(orders, &Button::clicked, this, &FrameEditionClientsCommandes::showOrders);
    mToggles->addButton(orders, VIEW_ORDERS);
    Button* customers = mToolbarSecondary->addCheckableButton(tr("View customers"), QString());
    connect(customers, &Button::clicked, this, &FrameEditionClientsCommandes::showCustomers);
    mToggles->addButton(customers, VIEW_CUSTOMERS);

    // Comes last because it uses the stack, the title, the toggles and the registered toolbar
    // items. It also hides the customers' buttons, which were created visible with the orders'
    // ones.
    showDBView(VIEW_ORDERS);
}

FrameEditionClientsCommandes::~FrameEditionClientsCommandes() = default;

// `view` must be a NexaDBView although it is passed as a QWidget: the static_cast at the end
// checks nothing. What is put into mToolbarItems under `type` is what showDBView() shows and
// hides; a new button left out of it would stay visible on both pages.
void FrameEditionClientsCommandes::addListButtons(TypeView type, QWidget* view)
{
    auto* box = new ViewButtonBox(this);
    box->connectWidgetSelection(view);
    const QString misc = WidgetKitFileResources::iconMiscPath();
    Button* remove = mToolbarSecondary->addButton(CommonMessages::labelButtonRemove(), misc + QStringLiteral("delete.png"));
    mToolbarItems.insert(type, remove);
    mToolbarItems.insert(type, mToolbarSecondary->addSeparator());
    // Both Remove buttons carry the Delete key. Qt ignores the shortcut of a hidden widget, so the
    // key stays unambiguous as long as one list's buttons are shown at a time.
    remove->setShortcut(QKeySequence::Delete);
    remove->setIconSize(QSize(20, 20));
    box->addButton(ViewButtonBox::ROLE_REMOVE, remove);
    Button* open = mToolbarSecondary->addButton(CommonMessages::labelButtonOpen(), misc + QStringLiteral("edit.png"));
    mToolbarItems.insert(type, open);
    mToolbarItems.insert(type, mToolbarSecondary->addSeparator());
    open->setIconSize(QSize(20, 20));
    box->addButton(ViewButtonBox::ROLE_EDIT, open);
    static_cast<NexaDBView*>(view)->setToolbar(box);
}

void FrameEditionClientsCommandes::buildViewCustomers()
{
    mViewCustomers = new DBViewCustomers(this);
    mViewCustomers->initializeDocView();
    addListButtons(VIEW_CUSTOMERS, mViewCustomers);
    // Inserted at its TypeView number, as is the orders page, because showDBView() passes that
    // number to setCurrentIndex().
    mStack->insertWidget(VIEW_CUSTOMERS, mViewCustomers);
}

void FrameEditionClientsCommandes::buildViewOrders()
{
    mViewOrders = new DBViewOrders(this);
    mViewOrders->initializeDocView();
    addListButtons(VIEW_ORDERS, mViewOrders);
    mStack->insertWidget(VIEW_ORDERS, mViewOrders);
}

void FrameEditionClientsCommandes::hideButtonsRemove()
{
    for (QWidget* item : qAsConst(mToolbarItems))
        item->hide();
}

// Hides the items of both lists before showing those of `type`, so the result does not depend on
// the page shown before, and calling it again for the same page is harmless.
void FrameEditionClientsCommandes::showDBView(TypeView type)
{
    mTitle->setText(type == VIEW_CUSTOMERS ? tr("Customers list") : tr("Orders list"));
    hideButtonsRemove();
    mStack->setCurrentIndex(type);
    for (QWidget* item : mToolbarItems.values(type))
        item->show();
    // Needed when the page is chosen by code and not by a click. setChecked() does not emit
    // clicked(), so the slots that call this method are not triggered again.
    if (QAbstractButton* toggle = mToggles->button(type))
        toggle->setChecked(true);
}

void FrameEditionClientsCommandes::showOrders()
{
    showDBView(VIEW_ORDERS);
}

void FrameEditionClientsCommandes::showCustomers()
{
    showDBView(VIEW_CUSTOMERS);
}
