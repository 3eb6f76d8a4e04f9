/*
 * Sets up the shared values view for attributes through its type constant and "add" text.
 */
#include "ViewAttributes.h"

#include "EditCaracteristiqueValueDialog.h"

ViewAttributes::ViewAttributes(QWidget* parent, MainIconItem* group)
    : ViewCaracteristiquesValues(parent, group, EditCaracteristiqueValueDialog::TYPE_ATTRIBUTE,
                                 tr("Add new attribute"))
{
}
