#pragma once
// The attribute groups as tiles; the selected group's attributes show below in a ViewAttributes.
// Every change is written to the database at once; a group is removed with its attributes and
// the combinations made with them, after a question that names them.

#include "MainItemDocView.h"

class ViewGroupAttributes : public MainItemDocView
{
    Q_OBJECT
public:
    explicit ViewGroupAttributes(QWidget* parent);

    ChildItemDocView* newInstanceOfChildView(QWidget* parent, MainIconItem* item) const override;
    MainIconItem* newInstanceOfMainItem() override;
    bool editItem(MainIconItem* item) override;

    bool confirmDeleteItems(const QList<MoveableIconItem*>& items) override;

public slots:
    // Asks the kind of values, then adds a group named from "New group"; null when cancelled.
    MainIconItem* addDocument() override;

protected:
    bool removeDependants(const Document& removed) override;
};
