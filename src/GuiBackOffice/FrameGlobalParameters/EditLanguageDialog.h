#pragma once
// Changes the code of one language of the shop (through the language chooser); its texts stay
// with it. OK stores it; a language the shop already has is refused.
#include "EditMainItemDocDialog.h"

class QLabel;

class EditLanguageDialog : public EditMainItemDocDialog
{
    Q_OBJECT
public:
    EditLanguageDialog(MainItemDocView* view, MainIconItem* item);

    QString code() const { return mCode; }

public slots:
    void accept() override;
    void retrieveProperties() override;
    void saveProperties() override;
    void editLangCode();

private:
    void updateLabel();

    QLabel* mLabel;
    QString mCode;
};
