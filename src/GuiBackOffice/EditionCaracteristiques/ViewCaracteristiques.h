#pragma once
// The characteristics as tiles; the selected characteristic's values show below in a
// ViewCaracteristiquesValues. Every change is written to the database at once. A removed
// characteristic or value is taken off the products that name it, after a question that counts
// them (the attributes' views do the same with the combinations made with an attribute).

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
    bool confirmDeleteItems(const QList<MoveableIconItem*>& items) override;

public slots:
    // Asks the kind of values, then adds a characteristic named from "New caracteristic"; null
    // when cancelled.
    MainIconItem* addDocument() override;

protected:
    bool removeDependants(const Document& removed) override;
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
    bool confirmDeleteItems(const QList<MoveableIconItem*>& items) override;

public slots:
    // Adds a value and edits it at once; a cancelled edit takes it away again (null).
    ChildIconItem* addDocument() override;

protected:
    bool removeDependants(const Document& removed) override;
    // editType is an EditCaracteristiqueValueDialog::TypeProperty.
    ViewCaracteristiquesValues(QWidget* parent, MainIconItem* main, int editType, const QString& addText);

private:
    int mEditType;
};
