/*
 * Asks a Yes/No question and weighs the answer against what changed during the box's event loop:
 * the work's end, noted by workEnded(), and an unattended close. Both are therefore checked again
 * after the box returns.
 */
#include "StopWorkQuestion.h"

#include "LogUtils.h"
#include "MessageBoxDravo.h"
#include "UnattendedClose.h"

bool StopWorkQuestion::ask(QWidget* parent, const QString& title, const QString& text)
{
    mEnded = false;
    const auto answeredStop = [&text] {
        LOG_STREAM(1) << "\"" << text << "\" answered Stop: the program closes with nobody there";
        return true;
    };
    if (UnattendedClose::isOn())
        return answeredStop();
    const QMessageBox::StandardButton answer = MessageBoxDravo::question(
        parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, &mBox);
    mBox.clear();
    // The end of the work outranks the close, since nothing is left to stop.
    if (UnattendedClose::isOn() && !mEnded)
        return answeredStop();
    return answer == QMessageBox::Yes && !mEnded;
}

void StopWorkQuestion::workEnded()
{
    mEnded = true;
    if (mBox)
        mBox->reject();
}
