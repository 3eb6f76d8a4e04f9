#pragma once
// The edit dialog of one main tile of a MainItemDocView: a top layout without margins (for a
// toolbar), a content layout for the subclass's editors, OK and Cancel. accept() runs
// saveProperties() and closes; reject() leaves the tile's document as it was, as long as
// subclasses edit a copy of it.

#include "Dialog.h"

#include <QPointer>

class ChildItemDocView;
class MainIconItem;
class MainItemDocView;
class QVBoxLayout;

class EditMainItemDocDialog : public Dialog
{
    Q_OBJECT
public:
    EditMainItemDocDialog(MainItemDocView* view, MainIconItem* item);

    MainItemDocView* view() const { return mView; }
    MainIconItem* item() const { return mItem; }
    QVBoxLayout* topLayout() const { return mTopLayout; }
    QVBoxLayout* contentLayout() const { return mContentLayout; }
    // The view of the item's child documents, when the dialog shows one (null otherwise).
    ChildItemDocView* childView() const;

public slots:
    void accept() override;
    virtual void retrieveProperties() {}
    virtual void saveProperties() {}
    // Reloads the child view, when there is one.
    void reloadChildren();

protected:
    QPointer<ChildItemDocView> mChildView;

private:
    MainItemDocView* mView;
    MainIconItem* mItem;
    QVBoxLayout* mTopLayout;
    QVBoxLayout* mContentLayout;
};
