#pragma once
// The attributes of one attribute group as tiles.

#include "ChildItemDocView.h"

class ViewAttributes : public ChildItemDocView
{
    Q_OBJECT
public:
    ViewAttributes(QWidget* parent, MainIconItem* group);

    ChildIconItem* newInstanceOfChildItem(ChildItemDocView* view) const override;
    bool editItem(ChildIconItem* item) override;

public slots:
    // Adds an attribute and edits it at once; a cancelled edit takes it away again (null).
    ChildIconItem* addDocument() override;
};
