/*
 * Builds a tile whose child document type starts as its view's, or -1 without a view.
 */
#include "MainIconItem.h"

#include "MainItemDocView.h"

MainIconItem::MainIconItem(MainItemDocView* view)
    : DocumentMoveableIconItem(view)
    , mMainView(view)
    , mChildType(view ? view->childTypeDocument() : -1)
{
}
