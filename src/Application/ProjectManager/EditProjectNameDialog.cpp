/*
 * Offers the current name, selected for overtyping, and lets OK through only when the field isn't
 * empty and the name passes the new-project dialog's check. Both that check and the caller read
 * newName(), so the name tested is the name used.
 */
#include "EditProjectNameDialog.h"

#include "ui_EditProjectNameDialog.h"

#include "InputValidatorUtils.h"
#include "MessageBoxDravo.h"
#include "NewProjectDialog.h"

EditProjectNameDialog::EditProjectNameDialog(QWidget* parent, const QString& name)
    : Dialog(parent)
    , ui(new Ui_EditProjectNameDialog)
{
    ui->setupUi(this);
    ui->lineEdit->setText(name);
    ui->lineEdit->selectAll();
    connectDialogBox_OkCancel(ui->buttonBox);
    setFixedSize(350, 130);
}

EditProjectNameDialog::~EditProjectNameDialog()
{
    // The form object isn't a QObject child of the dialog, so it is deleted by hand.
    delete ui;
}

QString EditProjectNameDialog::newName() const
{
    return ui->lineEdit->text().trimmed();
}

void EditProjectNameDialog::accept()
{
    if (!InputValidatorUtils::validateNoEmpty(ui->lineEdit, QString()))
        return;
    // The folder is renamed inside its parent folder: the name must not lead out of it.
    const QString error = NewProjectDialog::projectNameError(newName());
    if (!error.isEmpty()) {
        MessageBoxDravo::warning(this, QString(), error, QMessageBox::Ok);
        return;
    }
    QDialog::accept();
}
