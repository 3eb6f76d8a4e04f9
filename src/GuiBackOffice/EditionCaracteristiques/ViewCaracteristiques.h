#pragma once
// The characteristics as tiles; the selected characteristic's values show below in a
// ViewCaracteristiquesValues. Every change is written to the database at once.

#include "ChildItemDocView.h"
#include "MainItemDocView.h"

class ViewCaracteristiques : public MainItemDocView
{
    Q_OBJECT
public:
    explicit ViewCaracteristiques(QWidget* parent);

    ChildItemDocView* newInstanceOfChildView(QWidget* parent, MainIconItem* item) const override;
    MainIconItem* newInstanceOfMainItem() override;
    bool editItem(MainIconItem* item) override;

public slots:
    // Asks the kind of values, then adds a characteristic named from "New caracteristic"; null
    // when cancelled.
    MainIconItem* addDocument() override;
};

// The values of one characteristic (or, through ViewAttributes, the attributes of one group)
// as tiles, each edited in an EditCaracteristiqueValueDialog.
class ViewCaracteristiquesValues : public ChildItemDocView
{
    Q_OBJECT
public:
    ViewCaracteristiquesValues(QWidget* parent, MainIconItem* main);

    ChildIconItem* newInstanceOfChildItem(ChildItemDocView* view) const override;
    bool editItem(ChildIconItem* item) override;

public slots:
    // Adds a value and edits it at once; a cancelled edit takes it away again (null).
    ChildIconItem* addDocument() override;

protected:
    // editType is an EditCaracteristiqueValueDialog::TypeProperty.
    ViewCaracteristiquesValues(QWidget* parent, MainIconItem* main, int editType, const QString& addText);

private:
    int mEditType;
};
