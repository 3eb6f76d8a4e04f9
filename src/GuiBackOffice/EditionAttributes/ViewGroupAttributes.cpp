/*
 * Adapts the generic tile view to attribute groups by overriding its factories and its add, edit
 * and delete steps. The tiles are CaracteristiqueWidgetItem objects and each child view is a
 * ViewAttributes. Tiles hold generic documents, so typed properties are read or set on a temporary
 * DocumentAttributeGroup. The question before a deletion and the removal of dependants are both
 * left to PropertyUsage.
 */
#include "ViewGroupAttributes.h"

#include "CaracteristiqueWidgetItem.h"
#include "DocumentAttributeGroup.h"
#include "EditCaracteristiqueDialog.h"
#include "MarketDatabaseModel.h"
#include "NewCaracteristicDialog.h"
#include "Project.h"
#include "PropertyUsage.h"
#include "TableAttributeGroupLocalized.h"
#include "ViewAttributes.h"

#include <QPushButton>

ViewGroupAttributes::ViewGroupAttributes(QWidget* parent)
    : MainItemDocView(parent, MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP,
                      MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE)
{
    setItemSizeHint(QSize(200, 150));
    setAutoCommit(true);
    newItemCentralButton()->setText(tr("Add new attribute group"));
}

ChildItemDocView* ViewGroupAttributes::newInstanceOfChildView(QWidget* parent, MainIconItem* item) const
{
    return new ViewAttributes(parent, item);
}

MainIconItem* ViewGroupAttributes::newInstanceOfMainItem()
{
    return new CaracteristiqueWidgetItem(this);
}

bool ViewGroupAttributes::editItem(MainIconItem* item)
{
    if (!item)
        return false;
    DocumentAttributeGroup group(nullptr, -1);
    group.copyDoc(*item->document());
    // A group of custom text gets -1 as its child type before the dialog receives the tile.
    if (group.typeCaracteristicValue() == AttributeCaracteristicProperties::TYPE_CUSTOM_TEXT_VALUE)
        item->setChildTypeDocument(-1);
    EditCaracteristiqueDialog dialog(EditCaracteristiqueDialog::TYPE_ATTRIBUTE, this, item);
    return dialog.exec() == QDialog::Accepted;
}

MainIconItem* ViewGroupAttributes::addDocument()
{
    NewCaracteristicDialog kind(this, typeDocument());
    // The kind is asked before the base class creates anything, so cancelling leaves no group
    // behind.
    if (kind.exec() != QDialog::Accepted)
        return nullptr;
    MainIconItem* item = MainItemDocView::addDocument();
    if (!item)
        return nullptr;
    DocumentAttributeGroup group(nullptr, -1);
    group.copyDoc(*item->document());
    group.setTypeCaracteristicValue(kind.selection());
    group.setLocalizedName(findNewDocumentItemName(tr("New group"), TableAttributeGroupLocalized::FIELD_LOCAL_NAME));
    // The kind and name were set on the copy only; the tile's document receives them here. This
    // has to precede load(), which builds the tile's text from that document.
    item->document()->copyDoc(group);
    item->load();
    selectNewItem(item);
    emitModified();
    item->document()->loadLocalizedDatas(Project::instance()->langIds());
    return item;
}

bool ViewGroupAttributes::confirmDeleteItems(const QList<MoveableIconItem*>& items)
{
    return PropertyUsage::confirmRemoval(this, items);
}

bool ViewGroupAttributes::removeDependants(const Document& removed)
{
    return PropertyUsage::removeDependants(removed);
}
