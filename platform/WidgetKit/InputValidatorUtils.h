#pragma once
#include <QCoreApplication>
#include <QString>

class QLineEdit;

// Checks of a line edit before a dialog accepts it. A refused edit takes the focus, gets
// the message as its tool tip and in its "inputError" property (shown beside it), and
// keeps its text; an accepted edit loses any earlier message. Every check refuses text that
// is not valid UTF-16, with InputValidator::invalidTextMessage().
class InputValidatorUtils
{
    Q_DECLARE_TR_FUNCTIONS(InputValidatorUtils)
public:
    // False when the edit's text is empty or blank. An empty message gives the standard one.
    static bool validateNoEmpty(QLineEdit* edit, const QString& message);
    // False when the edit's text is shorter than minLength or longer than maxLength.
    static bool validateRangeLength(QLineEdit* edit, int minLength, int maxLength,
                                    const QString& message = QString());
    // False when the edit's own validator does not find its text acceptable.
    static bool validateLineEdit(QLineEdit* edit, const QString& message);

    // False when the edit's text, simplified, is not one e-mail address (NetUtils::isEmailAddress);
    // an empty edit passes when allowEmpty. An empty message gives emailMessage().
    static bool validateEmail(QLineEdit* edit, bool allowEmpty, const QString& message = QString());
    // The standard refusal of an e-mail address.
    static QString emailMessage();

    // The message of the edit's last refused check (empty once a check passes).
    static QString inputError(const QLineEdit* edit);

private:
    // False (reported) when the edit's text is not valid UTF-16.
    static bool checkText(QLineEdit* edit);
    static bool report(QLineEdit* edit, bool valid, const QString& message);
};
