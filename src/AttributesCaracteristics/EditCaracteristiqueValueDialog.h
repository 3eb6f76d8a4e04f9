#pragma once
// Edits one attribute or characteristic value on a working copy of the tile's document, with
// the editor of the owner's value type: a colour and a text, a number with the owner's unit,
// or a text; texts per shop language. The tile's document changes only when accepted.

#include "Document.h"
#include "EditChildItemDocDialog.h"

class LineEdit;
class QLineEdit;

class EditCaracteristiqueValueDialog : public EditChildItemDocDialog
{
    Q_OBJECT
public:
    enum TypeProperty { TYPE_ATTRIBUTE = 0, TYPE_CARACTERISTIC = 1 };

    EditCaracteristiqueValueDialog(TypeProperty type, QWidget* parent, MainIconItem* ownerItem,
                                   ChildIconItem* valueItem);

    // The editors shown (null when the owner's type has none).
    QLineEdit* textEdit() const { return mTextEdit; }
    QLineEdit* colorEdit() const { return mColorEdit; }
    LineEdit* numberEdit() const { return mNumberEdit; }

public slots:
    void accept() override;
    void retrieveProperties() override;
    void saveProperties() override;
    // Keeps the text typed under the language that was shown, then shows the new language's.
    void refreshLangs();

private:
    const Document* mOwner;
    Document mDocument;
    int mType;
    QLineEdit* mTextEdit = nullptr;
    QLineEdit* mColorEdit = nullptr;
    LineEdit* mNumberEdit = nullptr;
};
