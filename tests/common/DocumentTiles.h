#pragma once
// Finding the tiles of the document icon views (attribute and characteristic windows) by name.
#include "DocumentMoveableIconItem.h"
#include "DocumentMoveableIconView.h"

// The tile of `view` whose document is named `name` (its localized "loc_name"); null if none.
inline DocumentMoveableIconItem* tileNamed(DocumentMoveableIconView* view, const QString& name)
{
    if (!view)
        return nullptr;
    for (DocumentMoveableIconItem* item : view->documentItems()) {
        if (item->document()->valueString(QStringLiteral("loc_name")) == name)
            return item;
    }
    return nullptr;
}
