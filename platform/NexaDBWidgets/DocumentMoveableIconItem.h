#pragma once
// A tile that shows one Document, held by value.

#include "Document.h"
#include "MoveableIconItem.h"

class DocumentMoveableIconView;

class DocumentMoveableIconItem : public MoveableIconItem
{
    Q_OBJECT
public:
    explicit DocumentMoveableIconItem(DocumentMoveableIconView* view);

    Document* document() { return &mDocument; }
    const Document* document() const { return &mDocument; }
    DocumentMoveableIconView* documentView() const { return mDocumentView; }

    // Reads what the tile shows beside its document (child documents...); the base reads nothing.
    virtual bool loadFromDatabase() { return true; }

private:
    DocumentMoveableIconView* mDocumentView;
    Document mDocument;
};
