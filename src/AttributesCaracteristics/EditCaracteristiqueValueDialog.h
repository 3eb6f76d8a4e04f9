#pragma once
// Edits one attribute or characteristic value on a working copy of the tile's document, with
// the editor of the owner's value type: a colour and a text, a number with the owner's unit,
// or a text; texts per shop language. The tile's document changes only when accepted.

#include "Document.h"
#include "EditChildItemDocDialog.h"

class CaractGenericValueWidget;
class ColorPickerButton;
class LineEdit;
class QLineEdit;

class EditCaracteristiqueValueDialog : public EditChildItemDocDialog
{
    Q_OBJECT
public:
    enum TypeProperty { TYPE_ATTRIBUTE = 0, TYPE_CARACTERISTIC = 1 };

    EditCaracteristiqueValueDialog(TypeProperty type, QWidget* parent, MainIconItem* ownerItem,
                                   ChildIconItem* valueItem);

    // The editor (null when the owner's type has none) and its fields (null when not shown).
    CaractGenericValueWidget* editor() const { return mEditor; }
    QLineEdit* textEdit() const;
    ColorPickerButton* colorPicker() const;
    LineEdit* numberEdit() const;

public slots:
    void accept() override;
    void retrieveProperties() override;
    void saveProperties() override;

private:
    const Document* mOwner;
    Document mDocument;
    CaractGenericValueWidget* mEditor = nullptr;
};
