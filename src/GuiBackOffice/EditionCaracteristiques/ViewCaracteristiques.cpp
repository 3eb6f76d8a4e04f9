/*
 * Two linked tile views share one pattern: the base class creates the item, a dialog lets the user
 * describe it, and the item is reloaded. The main view builds a values view for a characteristic
 * and asks for the kind of values before creating anything, whereas the values view creates first
 * and withdraws the item if its edit is not accepted. Both hand the deletion question and the
 * removal of dependants to PropertyUsage.
 */
#include "ViewCaracteristiques.h"

#include "CaracteristiqueValueWidgetItem.h"
#include "CaracteristiqueWidgetItem.h"
#include "DocumentCaracteristic.h"
#include "EditCaracteristiqueDialog.h"
#include "EditCaracteristiqueValueDialog.h"
#include "MarketDatabaseModel.h"
#include "NewCaracteristicDialog.h"
#include "Project.h"
#include "PropertyUsage.h"
#include "TableCaracteristicLocalized.h"

#include <QPushButton>

ViewCaracteristiques::ViewCaracteristiques(QWidget* parent)
    : MainItemDocView(parent, MarketDatabaseModel::DOCUMENT_CARACTERISTIC, MarketDatabaseModel::DOCUMENT_CARACTERISTIC_VALUE)
{
    setItemSizeHint(QSize(200, 150));
    // This is what makes each change reach the database without a separate save.
    setAutoCommit(true);
    newItemCentralButton()->setText(tr("Add new Caracteristic group"));
}

ChildItemDocView* ViewCaracteristiques::newInstanceOfChildView(QWidget* parent, MainIconItem* item) const
{
    return new ViewCaracteristiquesValues(parent, item);
}

MainIconItem* ViewCaracteristiques::newInstanceOfMainItem()
{
    return new CaracteristiqueWidgetItem(this);
}

bool ViewCaracteristiques::editItem(MainIconItem* item)
{
    if (!item)
        return false;
    // A characteristic with custom text gets -1 as its child type in place of the value type. This
    // is set before the dialog receives the item; addDocument() does the same for a new one.
    if (AttributeCaracteristicProperties::typeValueCaracteristique(item->document())
        == AttributeCaracteristicProperties::TYPE_CUSTOM_TEXT_VALUE)
        item->setChildTypeDocument(-1);
    EditCaracteristiqueDialog dialog(EditCaracteristiqueDialog::TYPE_CARACTERISTIC, this, item);
    return dialog.exec() == QDialog::Accepted;
}

MainIconItem* ViewCaracteristiques::addDocument()
{
    // Asked first, so that cancelling leaves no item to take back.
    NewCaracteristicDialog kind(this, typeDocument());
    if (kind.exec() != QDialog::Accepted)
        return nullptr;
    MainIconItem* item = MainItemDocView::addDocument();
    if (!item)
        return nullptr;
    // The kind and the localized name are set through a typed copy of the item's document, which
    // is then copied back. The item is loaded only after that, so its tile shows the final data.
    DocumentCaracteristic caract(database(), idLang());
    caract.copyDoc(*item->document());
    caract.setTypeCaracteristicValue(kind.selection());
    caract.setLocalizedName(findNewDocumentItemName(tr("New caracteristic"), TableCaracteristicLocalized::FIELD_LOCAL_NAME));
    item->document()->copyDoc(caract);
    if (kind.selection() == AttributeCaracteristicProperties::TYPE_CUSTOM_TEXT_VALUE)
        item->setChildTypeDocument(-1);
    item->load();
    selectNewItem(item);
    // Announced once the name and the kind are in the document, not when the bare item is created.
    emitModified();
    item->document()->loadLocalizedDatas(Project::instance()->langIds());
    return item;
}

bool ViewCaracteristiques::confirmDeleteItems(const QList<MoveableIconItem*>& items)
{
    return PropertyUsage::confirmRemoval(this, items);
}

bool ViewCaracteristiques::removeDependants(const Document& removed)
{
    return PropertyUsage::removeDependants(removed);
}

// Fixes the edit type for characteristic values; the other constructor lets a subclass pass its
// own type and button text.
ViewCaracteristiquesValues::ViewCaracteristiquesValues(QWidget* parent, MainIconItem* main)
    : ViewCaracteristiquesValues(parent, main, EditCaracteristiqueValueDialog::TYPE_CARACTERISTIC,
                                 tr("Add new Caracteristic"))
{
}

ViewCaracteristiquesValues::ViewCaracteristiquesValues(QWidget* parent, MainIconItem* main, int editType,
                                                       const QString& addText)
    : ChildItemDocView(parent, main), mEditType(editType)
{
    // As wide as a value's tile at its narrowest: the add button's slot beside the last tile is
    // then clear of it.
    setItemSizeHint(QSize(200, 70));
    newItemCentralButton()->setText(addText);
}

ChildIconItem* ViewCaracteristiquesValues::newInstanceOfChildItem(ChildItemDocView* view) const
{
    return new CaracteristiqueValueWidgetItem(view);
}

bool ViewCaracteristiquesValues::editItem(ChildIconItem* item)
{
    if (!item || !mainItem())
        return false;
    // mEditType decides which kind of property the shared dialog edits.
    EditCaracteristiqueValueDialog dialog(EditCaracteristiqueValueDialog::TypeProperty(mEditType), this, mainItem(), item);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Only an accepted edit reloads the tile; false tells addDocument() to drop a new item.
    item->load();
    return true;
}

ChildIconItem* ViewCaracteristiquesValues::addDocument()
{
    ChildIconItem* item = ChildItemDocView::addDocument();
    if (!item)
        return nullptr;
    item->load();
    // editItem() also fails without a main item, so the new tile is removed in that case too. The
    // modified signal below is reached only by a value that stays.
    if (!editItem(item)) {
        removeItemSilently(item->key());
        return nullptr;
    }
    emitModified();
    item->document()->loadLocalizedDatas(Project::instance()->langIds());
    return item;
}

bool ViewCaracteristiquesValues::confirmDeleteItems(const QList<MoveableIconItem*>& items)
{
    return PropertyUsage::confirmRemoval(this, items);
}

// Serves a subclass that shows attributes as well, since PropertyUsage chooses what to remove from
// the document's type.
bool ViewCaracteristiquesValues::removeDependants(const Document& removed)
{
    return PropertyUsage::removeDependants(removed);
}
