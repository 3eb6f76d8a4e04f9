/*
 * Edits a single value with an editor widget chosen from the owner document's value type. The
 * editor works on mDocument, a copy of the tile's document, and is given the documents of the
 * sibling values. accept() runs the chain in a fixed order: validate, save the fields to the copy,
 * copy to the tile, close. A value type without an editor leaves mEditor null, which the other
 * methods check for.
 */
#include "EditCaracteristiqueValueDialog.h"

#include "AttributeCaracteristicProperties.h"
#include "CaractGenericValueWidget.h"
#include "ChildIconItem.h"
#include "ChildItemDocView.h"
#include "MainIconItem.h"
#include "MiniToolbarDialog.h"

#include <QVBoxLayout>

EditCaracteristiqueValueDialog::EditCaracteristiqueValueDialog(TypeProperty type, QWidget* parent,
                                                               MainIconItem* ownerItem, ChildIconItem* valueItem)
    : EditChildItemDocDialog(parent, valueItem, ownerItem)
    , mOwner(ownerItem->document())
{
    // The editor below gets a pointer to this copy, so the copy is filled first and edits stay
    // away from the tile until accept().
    mDocument.copyDoc(*valueItem->document());

    auto* toolbar = new MiniToolbarDialog(this);
    toolbar->enableMultilang();
    topLayout()->insertWidget(0, toolbar);
    setWindowTitle(type == TYPE_ATTRIBUTE ? tr("Attribute value edition") : tr("Caracteristic value edition"));
    enableAutoSaveGeometry();

    Document* owner = ownerItem->document();
    switch (AttributeCaracteristicProperties::typeValueCaracteristique(owner)) {
    case AttributeCaracteristicProperties::TYPE_MOTIF_COLOR_IMAGE:
        mEditor = new CaractMotifValueWidget(this, owner, &mDocument);
        break;
    case AttributeCaracteristicProperties::TYPE_NUMERIC_VALUE:
        mEditor = new CaractNumericValueWidget(this, owner, &mDocument);
        break;
    case AttributeCaracteristicProperties::TYPE_TEXTE_VALUE:
        mEditor = new CaractTextValueWidget(this, owner, &mDocument);
        break;
    default:
        break;
    }
    if (mEditor) {
        contentLayout()->addWidget(mEditor);
        QList<const Document*> others;
        // The list holds the siblings' documents without the edited one: with three tiles and the
        // second being edited, it has two entries. They are pointers to the tiles' own documents,
        // not copies. Without a child view the list stays empty.
        if (ChildItemDocView* siblings = valueItem->childView()) {
            for (const DocumentMoveableIconItem* other : siblings->documentItems()) {
                if (other != valueItem)
                    others << other->document();
            }
        }
        mEditor->setOtherValues(others);
    }
    contentLayout()->addStretch();

    retrieveProperties();
}

QLineEdit* EditCaracteristiqueValueDialog::textEdit() const
{
    // qobject_cast gives null for a null mEditor as well as for another editor class, so no
    // separate check is needed.
    if (auto* text = qobject_cast<CaractTextValueWidget*>(mEditor))
        return text->textEdit();
    if (auto* motif = qobject_cast<CaractMotifValueWidget*>(mEditor))
        return motif->textEdit();
    return nullptr;
}

ColorPickerButton* EditCaracteristiqueValueDialog::colorPicker() const
{
    auto* motif = qobject_cast<CaractMotifValueWidget*>(mEditor);
    return motif ? motif->picker() : nullptr;
}

LineEdit* EditCaracteristiqueValueDialog::numberEdit() const
{
    auto* numeric = qobject_cast<CaractNumericValueWidget*>(mEditor);
    return numeric ? numeric->numberEdit() : nullptr;
}

void EditCaracteristiqueValueDialog::accept()
{
    // A refused value returns before anything is saved, so the dialog stays open and the tile
    // keeps its document.
    if (mEditor && !mEditor->validate())
        return;
    saveProperties();
    item()->document()->copyDoc(mDocument);
    EditChildItemDocDialog::accept();
}

void EditCaracteristiqueValueDialog::retrieveProperties()
{
    if (mEditor)
        mEditor->retrieveProperties();
}

// Writes to the working copy alone; accept() is what carries the result on to the tile.
void EditCaracteristiqueValueDialog::saveProperties()
{
    if (mEditor)
        mEditor->saveProperties();
}
