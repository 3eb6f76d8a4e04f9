#pragma once
// The edit dialog of one child tile of a ChildItemDocView: the same layouts as
// EditMainItemDocDialog; accept() closes (subclasses write their copy back first).

#include "Dialog.h"

class ChildIconItem;
class MainIconItem;
class QVBoxLayout;

class EditChildItemDocDialog : public Dialog
{
    Q_OBJECT
public:
    EditChildItemDocDialog(QWidget* parent, ChildIconItem* item, MainIconItem* mainItem);

    ChildIconItem* item() const { return mItem; }
    MainIconItem* mainItem() const { return mMainItem; }
    QVBoxLayout* topLayout() const { return mTopLayout; }
    QVBoxLayout* contentLayout() const { return mContentLayout; }

public slots:
    virtual void retrieveProperties() {}
    virtual void saveProperties() {}

private:
    ChildIconItem* mItem;
    MainIconItem* mMainItem;
    QVBoxLayout* mTopLayout;
    QVBoxLayout* mContentLayout;
};
