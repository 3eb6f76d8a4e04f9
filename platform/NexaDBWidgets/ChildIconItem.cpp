/*
 * Builds a child tile that remembers the view given to it.
 */
#include "ChildIconItem.h"

#include "ChildItemDocView.h"

ChildIconItem::ChildIconItem(ChildItemDocView* view)
    : DocumentMoveableIconItem(view)
    , mChildView(view)
{
}
