#pragma once
// Edits a characteristic or an attribute group on a working copy of the tile's document: its
// name per shop language, its facet settings and, for a numeric one, its measure and unit. The
// tile's document is overwritten with the copy only when the dialog is accepted.

#include "Document.h"
#include "EditMainItemDocDialog.h"

class GeneralAttributeCaracteristicWidget;
class QLineEdit;

class EditCaracteristiqueDialog : public EditMainItemDocDialog
{
    Q_OBJECT
public:
    enum TypeProperty { TYPE_ATTRIBUTE = 0, TYPE_CARACTERISTIC = 1 };

    EditCaracteristiqueDialog(TypeProperty type, MainItemDocView* view, MainIconItem* item);

    GeneralAttributeCaracteristicWidget* generalWidget() const { return mGeneral; }
    QLineEdit* nameEdit() const;
    const Document& workingCopy() const { return mDocument; }

public slots:
    void accept() override;
    void retrieveProperties() override;
    void saveProperties() override;
    // Keeps the name typed under the language that was shown, then shows the new language's.
    void refreshLangs();

private:
    Document mDocument;
    GeneralAttributeCaracteristicWidget* mGeneral;
};
