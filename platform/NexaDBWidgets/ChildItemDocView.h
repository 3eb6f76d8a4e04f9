#pragma once
// The icon view of the child documents of one main tile: the documents of the tile's child
// type related to its document. New children get the main document's id in their foreign key.
// The view commits as its main view does.

#include "DocumentMoveableIconView.h"

#include <QPointer>

class ChildIconItem;
class MainIconItem;

class ChildItemDocView : public DocumentMoveableIconView
{
    Q_OBJECT
public:
    ChildItemDocView(QWidget* parent, MainIconItem* mainItem);

    MainIconItem* mainItem() const;
    ChildIconItem* childItem(const QString& key) const;

    virtual ChildIconItem* newInstanceOfChildItem(ChildItemDocView* view) const;
    virtual bool editItem(ChildIconItem* item);

public slots:
    void refresh() override;
    // Appends a new child document (not stored yet) of the main document in a new tile.
    virtual ChildIconItem* addDocument();

protected:
    bool editDocumentItem(DocumentMoveableIconItem* item) override;
    void addDocumentRequested() override { addDocument(); }

private:
    QPointer<MainIconItem> mMainItem;
};
