/*
 * Fills a list widget with the modules of one type, each item carrying its module pointer in
 * Qt::UserRole. The delegate reads that pointer to let the module paint its entry, and accept()
 * reads it to keep the chosen id, which the caller then takes from selectedId().
 */
#include "ChoiceModuleDialog.h"

#include "ModuleShop.h"

#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>


ChoiceModuleDialog::ChoiceModuleDialog(QWidget* parent, ModuleShopManager::TypeShopModule type,
                                       const QStringList& excludedIds)
    : Dialog(parent)
    , mType(type)
    , mExcludedIds(excludedIds)
{
    auto* layout = new QVBoxLayout(this);
    mList = new QListWidget(this);
    mList->setAttribute(Qt::WA_MacShowFocusRect, false);
    mList->setSpacing(5);
    mList->setMouseTracking(true);
    mList->setItemDelegate(new ModuleItemDelegate(mList));
    layout->addWidget(mList);
    addDialogBox_OkCancel(layout);
    setMinimumSize(400, 400);
    connect(mList, &QListWidget::itemDoubleClicked, this, &ChoiceModuleDialog::accept);
    refresh();
}

void ChoiceModuleDialog::refresh()
{
    mList->clear();
    int number = 0;
    for (ModuleShop* module : ModuleShopManager().listModules(mType)) {
        if (mExcludedIds.contains(module->idModule()))
            continue;
        // The text is only the item's accessible name: the module paints the entry.
        auto* item = new QListWidgetItem(QStringLiteral("Payment %1").arg(number++), mList);
        // The item keeps a bare pointer obtained through a temporary manager, so the module must
        // outlive both that manager and this list.
        item->setData(Qt::UserRole, QVariant::fromValue(module));
    }
}

void ChoiceModuleDialog::accept()
{
    QListWidgetItem* item = mList->currentItem();
    auto* module = item ? item->data(Qt::UserRole).value<ModuleShop*>() : nullptr;
    if (!module)
        return;
    // Set before the base closes the dialog, so that code run by the closing already finds the id.
    mSelectedId = module->idModule();
    Dialog::accept();
}

ModuleItemDelegate::ModuleItemDelegate(QListWidget* list)
    : QItemDelegate(list)
{
}

QSize ModuleItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The fixed height of 120 pixels gives each module the same room to paint in; only the width
    // comes from the base.
    return QSize(QItemDelegate::sizeHint(option, index).width(), 120);
}

void ModuleItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The base draws the background and selection; the module draws the rest over it.
    QStyleOptionViewItem base(option);
    QItemDelegate::drawBackground(painter, base, index);
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, option.palette.highlight());
    // The painter is shared by the list's items: the save and restore keep the opacity, the render
    // hint and whatever the module changes from reaching the next entry.
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (auto* module = index.data(Qt::UserRole).value<ModuleShop*>())
        module->paintPaymentInChoiceList(painter, option.rect);
    // Drawn last, over the module's own painting, and at a tenth of full opacity so that the entry
    // stays readable under the pointer.
    if (option.state & QStyle::State_MouseOver) {
        painter->setOpacity(0.1);
        painter->fillRect(option.rect, Qt::yellow);
    }
    painter->restore();
}
