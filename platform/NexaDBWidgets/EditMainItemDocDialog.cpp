/*
 * Ties a main tile's editing dialog to saving and to reloading its children.
 */
#include "EditMainItemDocDialog.h"

#include "ChildItemDocView.h"
#include "MainItemDocView.h"

#include <QVBoxLayout>

EditMainItemDocDialog::EditMainItemDocDialog(MainItemDocView* view, MainIconItem* item)
    : Dialog(view)
    , mView(view)
    , mItem(item)
{
    mTopLayout = setVerticaleNullMarginLayout(mContentLayout);
    addDialogBox_OkCancel(addMarginLayout(mTopLayout));
}

void EditMainItemDocDialog::accept()
{
    // Has to run before the base accept() closes the dialog; returning nothing, it cannot keep it
    // open.
    saveProperties();
    Dialog::accept();
}

void EditMainItemDocDialog::reloadChildren()
{
    // QPointer also turns null once the view is destroyed.
    if (mChildView)
        mChildView->refresh();
}

ChildItemDocView* EditMainItemDocDialog::childView() const
{
    return mChildView;
}
