#pragma once
// Asks for a project's new name; the caller renames the folder.

#include "Dialog.h"

class Ui_EditProjectNameDialog;

class EditProjectNameDialog : public Dialog
{
    Q_OBJECT
public:
    EditProjectNameDialog(QWidget* parent, const QString& name);
    ~EditProjectNameDialog() override;

    // The typed name without leading and trailing blanks.
    QString newName() const;

public slots:
    // Closes only on a name that can name a folder beside the old one.
    void accept() override;

private:
    Ui_EditProjectNameDialog* ui;
};
