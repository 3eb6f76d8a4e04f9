/*
 * Runs one check on a line edit and leaves the outcome on the edit itself. Each validate method
 * first refuses a null edit or malformed text through checkText(), then computes its own condition
 * and hands it to report(). That last step alone sets or clears the error property and the tool
 * tip, so a later passing check wipes the message of an earlier failure.
 */
#include "InputValidatorUtils.h"
#include "InputValidator.h"
#include "NetUtils.h"

#include <QLineEdit>
#include <QToolTip>
#include <QValidator>

namespace {
const char* const ERROR_PROPERTY = "inputError";
}

bool InputValidatorUtils::validateNoEmpty(QLineEdit* edit, const QString& message)
{
    if (!edit || !checkText(edit))
        return false;
    const bool valid = !edit->text().trimmed().isEmpty();
    return report(edit, valid, message.isEmpty() ? tr("This field cannot be empty.") : message);
}

bool InputValidatorUtils::validateRangeLength(QLineEdit* edit, int minLength, int maxLength, const QString& message)
{
    if (!edit || !checkText(edit))
        return false;
    const int length = edit->text().size();
    const bool valid = length >= minLength && length <= maxLength;
    return report(edit, valid,
                  message.isEmpty() ? tr("Enter between %1 and %n character(s).", nullptr, maxLength).arg(minLength)
                                    : message);
}

bool InputValidatorUtils::validateLineEdit(QLineEdit* edit, const QString& message)
{
    if (!edit || !checkText(edit))
        return false;
    bool valid = true;
    // An edit without a validator passes. The validator gets a copy, so its corrections do not
    // reach the edit.
    if (const QValidator* validator = edit->validator()) {
        QString text = edit->text();
        int pos = 0;
        valid = validator->validate(text, pos) == QValidator::Acceptable;
    }
    return report(edit, valid, message.isEmpty() ? tr("The value entered is not valid.") : message);
}

bool InputValidatorUtils::validateEmail(QLineEdit* edit, bool allowEmpty, const QString& message)
{
    if (!edit || !checkText(edit))
        return false;
    // Outer blanks are ignored for the check only; the edit keeps them, so a caller reading its
    // text must simplify it too.
    const QString text = edit->text().simplified();
    const bool valid = (allowEmpty && text.isEmpty()) || NetUtils::isEmailAddress(text);
    return report(edit, valid, message.isEmpty() ? emailMessage() : message);
}

QString InputValidatorUtils::emailMessage()
{
    return tr("This is not an e-mail address: enter a complete one, such as name@example.com.");
}

QString InputValidatorUtils::inputError(const QLineEdit* edit)
{
    return edit ? edit->property(ERROR_PROPERTY).toString() : QString();
}

bool InputValidatorUtils::checkText(QLineEdit* edit)
{
    // report() returns false for a refusal, so the expression both shows the message and yields
    // the result.
    return InputValidator::isValidText(edit->text()) || report(edit, false, InputValidator::invalidTextMessage());
}

bool InputValidatorUtils::report(QLineEdit* edit, bool valid, const QString& message)
{
    if (valid) {
        // Cleared only after an earlier refusal, so a tool tip the edit had for another purpose
        // survives a check that passes from the start.
        if (!inputError(edit).isEmpty()) {
            edit->setProperty(ERROR_PROPERTY, QVariant());
            edit->setToolTip(QString());
        }
        return true;
    }
    edit->setProperty(ERROR_PROPERTY, message);
    edit->setToolTip(message);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    if (edit->isVisible())
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), message, edit);
    return false;
}
