/*
 * Creates the characteristics view, then lets the shared layout function place it, wire its
 * buttons and fill it.
 */
#include "WidgetManagementCaracteristiques.h"

#include "ItemManagementLayout.h"
#include "ViewCaracteristiques.h"

WidgetManagementCaracteristiques::WidgetManagementCaracteristiques(QWidget* parent)
    : Dialog(parent)
{
    // Set first, because the title is passed on to enableAutoSaveGeometry().
    setWindowTitle(tr("Group caracteristique edition"));
    enableAutoSaveGeometry(windowTitle());

    mView = new ViewCaracteristiques(this);
    mButtons = layoutItemManagementDialog(this, tr("Define group Caracteristics to give some information about yours products"), mView);
}

void WidgetManagementCaracteristiques::accept()
{
    QDialog::accept();
}
