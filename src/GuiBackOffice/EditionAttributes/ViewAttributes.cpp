#include "ViewAttributes.h"

#include "CaracteristiqueValueWidgetItem.h"
#include "EditCaracteristiqueValueDialog.h"
#include "MainIconItem.h"
#include "Project.h"

#include <QPushButton>

ViewAttributes::ViewAttributes(QWidget* parent, MainIconItem* group)
    : ChildItemDocView(parent, group)
{
    setItemSizeHint(QSize(150, 70));
    newItemCentralButton()->setText(tr("Add new attribute"));
}

ChildIconItem* ViewAttributes::newInstanceOfChildItem(ChildItemDocView* view) const
{
    return new CaracteristiqueValueWidgetItem(view);
}

bool ViewAttributes::editItem(ChildIconItem* item)
{
    if (!item || !mainItem())
        return false;
    EditCaracteristiqueValueDialog dialog(EditCaracteristiqueValueDialog::TYPE_ATTRIBUTE, this, mainItem(), item);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    item->load();
    return true;
}

ChildIconItem* ViewAttributes::addDocument()
{
    ChildIconItem* item = ChildItemDocView::addDocument();
    if (!item)
        return nullptr;
    item->load();
    if (!editItem(item)) {
        removeItemSilently(item->key());
        return nullptr;
    }
    emitModified();
    item->document()->loadLocalizedDatas(Project::instance()->langIds());
    return item;
}
