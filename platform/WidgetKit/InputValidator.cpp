/*
 * Puts together the checks of a form field from a live validator, a final one, text functions and
 * a message, and runs the final check on demand. The static factories assemble these parts for
 * lengths, numbers and ASCII letters with digits; they return an object without a parent, so the
 * caller has to give it one or delete it. At check time validate() fixes the text up before the
 * validator sees it, and checkEdit() wraps that call for a single line edit, adding the focus, the
 * warning and the conversion to a number.
 */
#include "InputValidator.h"
#include "DoubleValidator.h"
#include "Form.h"
#include "MessageBoxDravo.h"
#include "StringUtils.h"

#include <QLineEdit>
#include <QLocale>

#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

QValidator* lengthRx(int minLength, int maxLength, QObject* parent)
{
    // (?s): "." also matches line breaks; the validator anchors the pattern.
    const QString pattern = QStringLiteral("(?s).{%1,%2}").arg(qMax(0, minLength)).arg(qMax(0, maxLength));
    // Negative bounds count as 0, so the pattern stays well formed: (-1, 5) gives "{0,5}".
    return new QRegularExpressionValidator(QRegularExpression(pattern), parent);
}

// What is typed goes in whole: the inner validator only tells a finished value (Acceptable)
// from one still to be checked (Intermediate), so that a refused text is refused with its reason
// when the value is taken rather than by keys that do nothing.
class TypingValidator : public QValidator
{
public:
    // Parenting the inner validator to the wrapper makes both go together when the wrapper is
    // deleted.
    explicit TypingValidator(QValidator* inner) : mInner(inner) { inner->setParent(this); }

    State validate(QString& input, int& pos) const override
    {
        // The inner validator works on copies because it may alter them even when it answers
        // Invalid; in that case the typed text and cursor must stay as they were.
        QString copy = input;
        int copyPos = pos;
        const State state = mInner->validate(copy, copyPos);
        if (state == Invalid)
            return Intermediate;
        // The inner validator's tidying ("12,5" as "12.5") is kept.
        input = copy;
        pos = copyPos;
        return state;
    }
    void fixup(QString& input) const override { mInner->fixup(input); }

private:
    QValidator* mInner;
};

} // namespace

InputValidator::InputValidator(QObject* parent) : QObject(parent) {}

InputValidator::~InputValidator() = default;

void InputValidator::setLiveValidator(QValidator* validator)
{
    // One validator may serve as both live and final, so the old one is deleted only when the
    // other role does not use it and it is not being set again.
    if (mLive && mLive != validator && mLive != mFinal)
        delete mLive;
    mLive = validator;
    if (validator)
        validator->setParent(this);
}

void InputValidator::setFinalValidator(QValidator* validator)
{
    // Same rule as in setLiveValidator(): a validator still held as the live one survives its
    // replacement here.
    if (mFinal && mFinal != validator && mFinal != mLive)
        delete mFinal;
    mFinal = validator;
    if (validator)
        validator->setParent(this);
}

QString InputValidator::errorMessage() const
{
    if (!mErrorMessage.isEmpty())
        return mErrorMessage;
    return tr("The value entered is not valid.");
}

QString InputValidator::invalidTextMessage()
{
    return tr("The text contains an invalid character (an unpaired UTF-16 surrogate). "
              "Remove it or type the text again.");
}

bool InputValidator::validate(QString& text, QString* error) const
{
    // Checked first: the patterns below fail on such text and would blame its length or form.
    if (!isValidText(text)) {
        if (error)
            *error = invalidTextMessage();
        return false;
    }
    // The fix-up writes into the caller's text, and that change stays even when the check below
    // refuses the value.
    fixup(text);
    // Without a final validator the live one decides, and with neither every well-formed text
    // passes. Intermediate counts as a refusal here, although an editor would let it be typed.
    QValidator* validator = mFinal ? mFinal.data() : mLive.data();
    if (!validator)
        return true;
    int pos = 0;
    if (validator->validate(text, pos) == QValidator::Acceptable)
        return true;
    if (error)
        *error = errorMessage();
    return false;
}

void InputValidator::fixup(QString& text) const
{
    if (mFixup)
        mFixup(text);
}

void InputValidator::preformat(QString& text) const
{
    if (mPreformat)
        mPreformat(text);
}

InputValidator* InputValidator::lengthValidator(int maxLength, const QString& message)
{
    return lengthValidator(0, maxLength, message);
}

InputValidator* InputValidator::lengthValidator(int minLength, int maxLength, const QString& message)
{
    auto* validator = new InputValidator;
    // The live pattern starts at 0 and leaves the minimum to the final check: with bounds 3 and
    // 10, "ab" is acceptable while typing and refused on validation.
    validator->setLiveValidator(lengthRx(0, maxLength, nullptr));
    validator->setFinalValidator(lengthRx(minLength, maxLength, nullptr));
    // In the default texts tr() replaces %n by maxLength, which also selects the plural form, and
    // arg() then fills %1 with the minimum.
    if (!message.isEmpty())
        validator->setErrorMessage(message);
    else if (minLength > 0)
        validator->setErrorMessage(tr("Enter between %1 and %n character(s).", nullptr, maxLength).arg(minLength));
    else
        validator->setErrorMessage(tr("Enter at most %n character(s).", nullptr, maxLength));
    return validator;
}

InputValidator* InputValidator::doubleValidator(double bottom, double top, int decimals, const QString& message)
{
    auto* validator = new InputValidator;
    validator->setLiveValidator(new DoubleValidator(bottom, top, decimals));
    // The live and final checks need separate objects because strictness is a setting of the
    // validator itself.
    auto* strict = new DoubleValidator(bottom, top, decimals);
    strict->setStrict(true);
    validator->setFinalValidator(strict);
    validator->setFixupMethod(DoubleValidator::fixupMethod());
    validator->setPreformatMethod(DoubleValidator::preformatMethod(bottom, top, decimals));
    if (!message.isEmpty())
        validator->setErrorMessage(message);
    else
        validator->setErrorMessage(tr("Enter a number from %1 to %2 with at most %n decimal(s).", nullptr, decimals)
                                       .arg(QString::number(bottom, 'f', 0), QString::number(top, 'f', 0)));
    return validator;
}

QValidator* InputValidator::typingValidator(QValidator* inner)
{
    return new TypingValidator(inner);
}

InputValidator* InputValidator::numberValidator(const QString& fieldLabel, double bottom, double top, int decimals)
{
    auto* validator = new InputValidator;
    auto* strict = new DoubleValidator(bottom, top, decimals);
    strict->setStrict(true);
    // A second strict validator is needed since the typing wrapper takes ownership of its inner
    // one. The wrapper turns its Invalid into Intermediate, so keystrokes are not blocked, while
    // the final validator still refuses the value.
    auto* typing = new DoubleValidator(bottom, top, decimals);
    typing->setStrict(true);
    validator->setLiveValidator(typingValidator(typing));
    validator->setFinalValidator(strict);
    validator->setFixupMethod(DoubleValidator::fixupMethod());
    validator->setPreformatMethod(DoubleValidator::preformatMethod(bottom, top, decimals));
    validator->setErrorMessage(numberMessage(fieldLabel, bottom, top, decimals));
    return validator;
}

QString InputValidator::numberMessage(const QString& fieldLabel, double bottom, double top, int decimals)
{
    const QString from = StringUtils::compactNumber(bottom);
    const QString to = StringUtils::compactNumber(top);
    if (decimals <= 0)
        return tr("%1: enter a whole number from %2 to %3.").arg(fieldLabel, from, to);
    // tr() consumes %n first; the three remaining places are filled by a single arg() call, so a
    // field label that itself contains "%2" is not substituted again.
    return tr("%1: enter a number from %2 to %3 with at most %n decimal(s).", nullptr, decimals)
        .arg(fieldLabel, from, to);
}

bool InputValidator::checkEdit(QLineEdit* edit, QWidget* parent, double* value) const
{
    // Validation runs on a copy, so a refused edit keeps exactly what the user typed.
    QString text = edit->text();
    QString error;
    if (!validate(text, &error)) {
        // The edit is brought into view before it gets the focus, so the user can see which field
        // the warning is about.
        Form::revealWidget(edit);
        edit->setFocus(Qt::OtherFocusReason);
        MessageBoxDravo::warning(parent, QString(), error);
        // Set again because showing the message box can move the focus away from the edit.
        edit->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Writing only a changed text avoids moving the cursor and emitting textChanged() for nothing.
    if (text != edit->text())
        edit->setText(text);
    // Read in the C locale, with a decimal point whatever the user's language; a text that is not
    // a number gives 0.
    if (value)
        *value = QLocale::c().toDouble(text);
    return true;
}

InputValidator* InputValidator::alphaNumValidator(int minLength, int maxLength, const QString& extraCharacters,
                                                  const QString& message)
{
    QString characters = QStringLiteral("A-Za-z0-9");
    for (const QChar c : extraCharacters) {
        // Punctuation is escaped so that "-" cannot form a range nor "]" close the class: "-_"
        // adds "\-\_". Letters and digits must stay bare, since "\d" would mean any digit.
        if (!c.isLetterOrNumber())
            characters += QLatin1Char('\\');
        characters += c;
    }
    const QString charClass = QLatin1Char('[') + characters + QLatin1Char(']');
    // With bounds 2 and 8 the live pattern ends in "{0,8}" and the final one in "{2,8}", so only
    // the final check enforces the minimum.
    const QString livePattern = charClass + QStringLiteral("{0,%1}").arg(qMax(0, maxLength));
    const QString finalPattern = charClass + QStringLiteral("{%1,%2}").arg(qMax(0, minLength)).arg(qMax(0, maxLength));

    auto* validator = new InputValidator;
    validator->setLiveValidator(new QRegularExpressionValidator(QRegularExpression(livePattern)));
    validator->setFinalValidator(new QRegularExpressionValidator(QRegularExpression(finalPattern)));
    if (!message.isEmpty())
        validator->setErrorMessage(message);
    else if (extraCharacters.isEmpty())
        validator->setErrorMessage(tr("Enter %1 to %n letter(s) or digit(s).", nullptr, maxLength).arg(minLength));
    else
        validator->setErrorMessage(tr("Enter %1 to %n letter(s), digit(s) or character(s) among \"%2\".", nullptr, maxLength)
                                       .arg(minLength)
                                       .arg(extraCharacters));
    return validator;
}
