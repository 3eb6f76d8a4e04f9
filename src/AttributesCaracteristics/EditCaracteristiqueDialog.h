#pragma once
// Edits the name, per shop language, of a characteristic or an attribute group on a working
// copy of the tile's document, written back to the tile only when accepted.

#include "Document.h"
#include "EditMainItemDocDialog.h"

class QLabel;
class QLineEdit;

class EditCaracteristiqueDialog : public EditMainItemDocDialog
{
    Q_OBJECT
public:
    enum TypeProperty { TYPE_ATTRIBUTE = 0, TYPE_CARACTERISTIC = 1 };

    EditCaracteristiqueDialog(TypeProperty type, MainItemDocView* view, MainIconItem* item);

    QLineEdit* nameEdit() const { return mNameEdit; }
    const Document& workingCopy() const { return mDocument; }

public slots:
    void accept() override;
    void retrieveProperties() override;
    void saveProperties() override;
    // Keeps the name typed under the language that was shown, then shows the new language's.
    void refreshLangs();

private:
    void storeName();

    Document mDocument;
    QLineEdit* mNameEdit;
};
