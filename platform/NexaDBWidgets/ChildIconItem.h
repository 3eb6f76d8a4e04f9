#pragma once
// The tile of one child document of a ChildItemDocView.

#include "DocumentMoveableIconItem.h"

class ChildItemDocView;

class ChildIconItem : public DocumentMoveableIconItem
{
    Q_OBJECT
public:
    explicit ChildIconItem(ChildItemDocView* view);

    ChildItemDocView* childView() const { return mChildView; }

private:
    ChildItemDocView* mChildView;
};
