#pragma once
// An icon view of every document of one main type; when exactly one tile is selected, the child
// documents of that tile are shown below in a child view (newInstanceOfChildView), which
// follows the main view's automatic commit.

#include "DocumentMoveableIconView.h"

#include <QPointer>

class ChildItemDocView;
class MainIconItem;

class MainItemDocView : public DocumentMoveableIconView
{
    Q_OBJECT
public:
    MainItemDocView(QWidget* parent, DocumentID::TypeDocument mainType, DocumentID::TypeDocument childType);

    DocumentID::TypeDocument childTypeDocument() const { return mChildType; }
    // The child view of the selected tile (null when none is shown).
    ChildItemDocView* childView() const;
    MainIconItem* mainItem(const QString& key) const;

    virtual ChildItemDocView* newInstanceOfChildView(QWidget* parent, MainIconItem* item) const;
    virtual MainIconItem* newInstanceOfMainItem();
    virtual bool editItem(MainIconItem* item);

public slots:
    // Reloads every document of the main type in the view's language.
    void refresh() override;
    // Appends a new document of the main type (not stored yet) in a new tile and returns it.
    virtual MainIconItem* addDocument();
    void refreshLangs() override;

protected:
    bool editDocumentItem(DocumentMoveableIconItem* item) override;
    void addDocumentRequested() override { addDocument(); }
    // A removed main document takes its child documents with it.
    void itemAboutToBeRemoved(MoveableIconItem* item) override;

private slots:
    void updateChildView();

private:
    DocumentID::TypeDocument mChildType;
    QWidget* mChildArea = nullptr;
    QPointer<ChildItemDocView> mChildView;
    QPointer<MainIconItem> mChildViewItem;
};
