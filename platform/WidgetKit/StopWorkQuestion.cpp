#include "StopWorkQuestion.h"

#include "MessageBoxDravo.h"

bool StopWorkQuestion::ask(QWidget* parent, const QString& title, const QString& text)
{
    mEnded = false;
    const QMessageBox::StandardButton answer = MessageBoxDravo::question(
        parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, &mBox);
    mBox.clear();
    return answer == QMessageBox::Yes && !mEnded;
}

void StopWorkQuestion::workEnded()
{
    mEnded = true;
    if (mBox)
        mBox->reject();
}
