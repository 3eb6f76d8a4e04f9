#pragma once
#include "Dialog.h"
#include "DocumentCategory.h"

class TreeCategoryItem;

namespace Ui {
class EditionCategoryDialog;
}

// Edits one category of the tree: its name and SEO texts in every shop language. Works on a
// copy of the item's document, handed back to the item when accepted; writes nothing to the
// database.
class EditionCategoryDialog : public Dialog
{
    Q_OBJECT
public:
    EditionCategoryDialog(QWidget* parent, TreeCategoryItem* item);
    ~EditionCategoryDialog() override;

    const DocumentCategory& doc() const { return mDocument; }

public slots:
    // Shows the values of the edition language.
    virtual void retrieveProperties();
    // Keeps what is typed under the language in effect, then shows the new current language.
    void onCurrentLangChanged();
    void accept() override;

private:
    void saveProperties();

    TreeCategoryItem* mItem;
    DocumentCategory mDocument;
    long long mIdLangEdition = -1;
    Ui::EditionCategoryDialog* ui;
};
