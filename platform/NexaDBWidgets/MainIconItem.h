#pragma once
// The tile of one main document of a MainItemDocView.

#include "DocumentMoveableIconItem.h"

class MainItemDocView;

class MainIconItem : public DocumentMoveableIconItem
{
    Q_OBJECT
public:
    explicit MainIconItem(MainItemDocView* view);

    MainItemDocView* mainView() const { return mMainView; }
    // The type of the child documents shown for this item; -1 when it has none.
    DocumentID::TypeDocument childTypeDocument() const { return mChildType; }
    void setChildTypeDocument(DocumentID::TypeDocument type) { mChildType = type; }

private:
    MainItemDocView* mMainView;
    DocumentID::TypeDocument mChildType;
};
