/*
 * Puts a ViewGroupAttributes into the shared item management layout and keeps the button box it
 * returns. accept() adds no saving of its own.
 */
#include "WidgetManagementAttributes.h"

#include "ItemManagementLayout.h"
#include "ViewGroupAttributes.h"

WidgetManagementAttributes::WidgetManagementAttributes(QWidget* parent)
    : Dialog(parent)
{
    setWindowTitle(tr("Group attribute edition"));
    enableAutoSaveGeometry();

    mView = new ViewGroupAttributes(this);
    mButtons = layoutItemManagementDialog(this, tr("Define group attributes and attributes in order o create product declinaisons"), mView);
}

void WidgetManagementAttributes::accept()
{
    Dialog::accept();
}
