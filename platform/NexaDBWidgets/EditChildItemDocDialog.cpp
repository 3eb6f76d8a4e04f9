/*
 * Builds the child tile's dialog: two layouts, then OK and Cancel; neither tile is deleted here.
 */
#include "EditChildItemDocDialog.h"

#include <QVBoxLayout>

EditChildItemDocDialog::EditChildItemDocDialog(QWidget* parent, ChildIconItem* item, MainIconItem* mainItem)
    : Dialog(parent)
    , mItem(item)
    , mMainItem(mainItem)
{
    mTopLayout = setVerticaleNullMarginLayout(mContentLayout);
    addDialogBox_OkCancel(addMarginLayout(mTopLayout));
}
