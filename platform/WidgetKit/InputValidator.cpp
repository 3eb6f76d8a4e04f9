#include "InputValidator.h"
#include "DoubleValidator.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

QValidator* lengthRx(int minLength, int maxLength, QObject* parent)
{
    // (?s): "." also matches line breaks; the validator anchors the pattern.
    const QString pattern = QStringLiteral("(?s).{%1,%2}").arg(qMax(0, minLength)).arg(qMax(0, maxLength));
    return new QRegularExpressionValidator(QRegularExpression(pattern), parent);
}

} // namespace

InputValidator::InputValidator(QObject* parent) : QObject(parent) {}

InputValidator::~InputValidator() = default;

void InputValidator::setLiveValidator(QValidator* validator)
{
    if (mLive && mLive != validator && mLive != mFinal)
        delete mLive;
    mLive = validator;
    if (validator)
        validator->setParent(this);
}

void InputValidator::setFinalValidator(QValidator* validator)
{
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
    fixup(text);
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
    validator->setLiveValidator(lengthRx(0, maxLength, nullptr));
    validator->setFinalValidator(lengthRx(minLength, maxLength, nullptr));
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

InputValidator* InputValidator::alphaNumValidator(int minLength, int maxLength, const QString& extraCharacters,
                                                  const QString& message)
{
    QString characters = QStringLiteral("A-Za-z0-9");
    for (const QChar c : extraCharacters) {
        if (!c.isLetterOrNumber())
            characters += QLatin1Char('\\');
        characters += c;
    }
    const QString charClass = QLatin1Char('[') + characters + QLatin1Char(']');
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
