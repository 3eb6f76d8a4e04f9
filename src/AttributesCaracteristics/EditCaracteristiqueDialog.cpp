/*
 * Lets the user edit a group document on a private copy, mDocument, which the embedded general
 * widget reads and writes through a pointer. The constructor fills the copy, builds the widgets
 * from it and then loads the fields. On saving, the fields go to the copy and the copy goes back
 * to the tile. A change of the current language passes through refreshLangs() to the name field
 * and then to the child view.
 */
#include "EditCaracteristiqueDialog.h"

#include "AttributeCaracteristicProperties.h"
#include "ChildItemDocView.h"
#include "GeneralAttributeCaracteristicWidget.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "MainIconItem.h"
#include "MiniToolbarDialog.h"

#include <QVBoxLayout>

EditCaracteristiqueDialog::EditCaracteristiqueDialog(TypeProperty type, MainItemDocView* view, MainIconItem* item)
    : EditMainItemDocDialog(view, item)
{
    // Must come before the widgets are built: the geometry key and the general widget both read
    // the value type from this copy.
    mDocument.copyDoc(*item->document());

    auto* toolbar = new MiniToolbarDialog(this);
    toolbar->enableMultilang();
    topLayout()->insertWidget(0, toolbar);

    const bool attribute = type == TYPE_ATTRIBUTE;
    setWindowTitle(attribute ? tr("Edit a attribute") : tr("Edit a caracteristic"));
    // Each value type keeps its own window size.
    enableAutoSaveGeometry((attribute ? QStringLiteral("EditAttribute_") : QStringLiteral("EditCaracteristic_"))
                           + QString::number(AttributeCaracteristicProperties::typeValueCaracteristique(&mDocument)));

    mGeneral = new GeneralAttributeCaracteristicWidget(this, &mDocument,
                                                       attribute ? tr("Attribute name") : tr("Caracteristic name"));
    connect(mGeneral, &GeneralAttributeCaracteristicWidget::requestRefreshChildren, this,
            &EditMainItemDocDialog::reloadChildren);
    contentLayout()->addWidget(mGeneral);
    contentLayout()->addStretch();

    // Called from a constructor, so this class's own version runs; mGeneral must already exist.
    retrieveProperties();
    connect(GlobalNexaDBEventDispatcher::instance(), &GlobalNexaDBEventDispatcher::currentLangChanged, this,
            &EditCaracteristiqueDialog::refreshLangs);
}

QLineEdit* EditCaracteristiqueDialog::nameEdit() const
{
    return mGeneral->nameEdit();
}

void EditCaracteristiqueDialog::accept()
{
    if (!mGeneral->validate())
        return;
    EditMainItemDocDialog::accept();
}

void EditCaracteristiqueDialog::retrieveProperties()
{
    EditMainItemDocDialog::retrieveProperties();
    mGeneral->retrieveProperties();
}

void EditCaracteristiqueDialog::saveProperties()
{
    EditMainItemDocDialog::saveProperties();
    mGeneral->saveProperties();
    // Comes last, after the fields have been written to mDocument; copied earlier, the tile would
    // receive the old values.
    item()->document()->copyDoc(mDocument);
}

void EditCaracteristiqueDialog::refreshLangs()
{
    mGeneral->refreshLangs();
    if (childView())
        childView()->refreshLangs();
}
