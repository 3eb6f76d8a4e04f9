/*
 * Binds each tile to its view and keeps the pointer with its document type.
 */
#include "DocumentMoveableIconItem.h"

#include "DocumentMoveableIconView.h"

DocumentMoveableIconItem::DocumentMoveableIconItem(DocumentMoveableIconView* view)
    : MoveableIconItem(view)
    , mDocumentView(view)
{
}
