#pragma once
// Finding the chip of a category among those the general tab shows.
#include "CategoryDisplayWidget.h"
#include "CategoryDisplayWidgetItem.h"

// The chip of category `id`; null when it is not shown.
inline CategoryDisplayWidgetItem* chipOf(const CategoryDisplayWidget* display, long long id)
{
    for (CategoryDisplayWidgetItem* chip : display->items()) {
        if (chip->data().toLongLong() == id)
            return chip;
    }
    return nullptr;
}
