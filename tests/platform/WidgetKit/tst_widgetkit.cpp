/*
 * Tests how numbers and texts are judged while typed and when submitted, how a refusal is shown on
 * a line edit, and who deletes validators and form fields. In the table-driven tests a _data slot
 * adds typed columns and named rows, then its partner slot runs once per row and fetches the
 * columns by name. Some rows name a validator or a check as text, which makeValidator() or the
 * test body turns into calls, so a new kind needs a branch there too. The ownership tests watch
 * objects through QPointer, which turns null once its object is destroyed.
 */
#include "TestMain.h"
#include "tst_shell_widgets.h"

#include "DoubleValidator.h"
#include "Form.h"
#include "FormField.h"
#include "InputValidator.h"
#include "InputValidatorUtils.h"

#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QtTest>

// QTest stores column values in QVariant, so the State columns below need this type known to the
// meta-type system.
Q_DECLARE_METATYPE(QValidator::State)

class TestDoubleValidator : public QObject
{
    Q_OBJECT
private slots:
    void validate_data();
    void validate();
    void fixup_data();
    void fixup();
    void preformat_data();
    void preformat();
};

// With strict false the validator judges text still being typed, so a text that may yet become
// valid is Intermediate. With strict true the same text is Invalid: "" and "." appear in both
// forms to pin this down.
void TestDoubleValidator::validate_data()
{
    QTest::addColumn<double>("bottom");
    QTest::addColumn<double>("top");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("strict");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QValidator::State>("expected");

    const double top = 1e8;
    QTest::newRow("number") << 0.0 << top << 6 << false << "1.5" << QValidator::Acceptable;
    QTest::newRow("zero") << 0.0 << top << 6 << true << "0" << QValidator::Acceptable;
    QTest::newRow("top itself") << 0.0 << top << 6 << true << "100000000" << QValidator::Acceptable;
    QTest::newRow("six decimals") << 0.0 << top << 6 << true << "0.123456" << QValidator::Acceptable;
    QTest::newRow("trailing point") << 0.0 << top << 6 << true << "12." << QValidator::Acceptable;
    QTest::newRow("live empty") << 0.0 << top << 6 << false << "" << QValidator::Intermediate;
    QTest::newRow("live point") << 0.0 << top << 6 << false << "." << QValidator::Intermediate;
    QTest::newRow("strict empty") << 0.0 << top << 6 << true << "" << QValidator::Invalid;
    QTest::newRow("strict point") << 0.0 << top << 6 << true << "." << QValidator::Invalid;
    // Being above the top is only Intermediate while the integer part has no more digits than the
    // top. 100000000.5 has nine, like 100000000, but the ten digits of 1000000000 two rows below
    // are Invalid at once.
    QTest::newRow("live above top") << 0.0 << top << 6 << false << "100000000.5" << QValidator::Intermediate;
    QTest::newRow("strict above top") << 0.0 << top << 6 << true << "100000000.000001" << QValidator::Invalid;
    QTest::newRow("live too many digits") << 0.0 << top << 6 << false << "1000000000" << QValidator::Invalid;
    // Typing more cannot repair a seventh decimal, so even the live mode answers Invalid. The same
    // goes for a minus sign when the bottom is 0.
    QTest::newRow("seven decimals") << 0.0 << top << 6 << false << "1.1234567" << QValidator::Invalid;
    QTest::newRow("minus under bottom 0") << 0.0 << top << 6 << false << "-1" << QValidator::Invalid;
    QTest::newRow("plus sign") << 0.0 << top << 6 << false << "+1" << QValidator::Invalid;
    QTest::newRow("comma") << 0.0 << top << 6 << false << "1,5" << QValidator::Invalid;
    QTest::newRow("exponent") << 0.0 << top << 6 << false << "1e5" << QValidator::Invalid;
    QTest::newRow("letters") << 0.0 << top << 6 << false << "abc" << QValidator::Invalid;
    QTest::newRow("blank") << 0.0 << top << 6 << false << " 1" << QValidator::Invalid;
    QTest::newRow("negative range") << -100000.0 << 100000.0 << 2 << true << "-99999.99" << QValidator::Acceptable;
    QTest::newRow("live minus alone") << -100000.0 << 100000.0 << 2 << false << "-" << QValidator::Intermediate;
    QTest::newRow("strict minus alone") << -100000.0 << 100000.0 << 2 << true << "-" << QValidator::Invalid;
    // -100001 has six digits, as many as the bottom -100000, so it stays Intermediate while typed
    // and becomes Invalid only in strict mode.
    QTest::newRow("live under bottom") << -100000.0 << 100000.0 << 2 << false << "-100001" << QValidator::Intermediate;
    QTest::newRow("strict under bottom") << -100000.0 << 100000.0 << 2 << true << "-100001" << QValidator::Invalid;
    // 1 is below 4, yet one more key can make it 12, which lies within 4 to 20. Refusing it live
    // would make such numbers impossible to type.
    QTest::newRow("live prefix under bottom") << 4.0 << 20.0 << 0 << false << "1" << QValidator::Intermediate;
    QTest::newRow("strict under bottom 4") << 4.0 << 20.0 << 0 << true << "1" << QValidator::Invalid;
    QTest::newRow("no decimals allowed") << 4.0 << 20.0 << 0 << false << "5.5" << QValidator::Invalid;
    // Zeros at the end do not count against the allowed decimals, even when none are allowed. With
    // two decimals 9.9900 passes as 9.99, while 9.9901 has a real fourth decimal and fails.
    QTest::newRow("zero decimals typed, none allowed") << 0.0 << top << 0 << true << "0.00" << QValidator::Acceptable;
    QTest::newRow("trailing zeros beyond the decimals") << 0.0 << top << 2 << true << "9.9900" << QValidator::Acceptable;
    QTest::newRow("a digit beyond the decimals") << 0.0 << top << 2 << true << "9.9901" << QValidator::Invalid;
}

void TestDoubleValidator::validate()
{
    QFETCH(double, bottom);
    QFETCH(double, top);
    QFETCH(int, decimals);
    QFETCH(bool, strict);
    QFETCH(QString, input);
    QFETCH(QValidator::State, expected);

    DoubleValidator validator(bottom, top, decimals);
    validator.setStrict(strict);
    QString text = input;
    // The cursor starts at the end, as after typing. validate() receives text and cursor by
    // reference, so both are compared afterwards to show that judging a text does not edit it.
    int pos = text.size();
    QCOMPARE(validator.validate(text, pos), expected);
    QCOMPARE(text, input);
    QCOMPARE(pos, input.size());
}

// fixup tidies the notation but keeps the value and its decimals: " 1,50 " loses its blanks and
// gets a point, yet keeps the last zero. Text that is no number is only trimmed.
void TestDoubleValidator::fixup_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("blanks and comma") << " 1,50 " << "1.50";
    QTest::newRow("leading zeros") << "007" << "7";
    QTest::newRow("signed leading zeros") << "-0012.30" << "-12.30";
    QTest::newRow("no integer part") << ".5" << "0.5";
    QTest::newRow("trailing point") << "5." << "5";
    QTest::newRow("empty stays empty") << "" << "";
    QTest::newRow("blank becomes empty") << "   " << "";
    // A lone sign has no digits to complete, so it is left alone and not turned into -0.
    QTest::newRow("sign alone") << "-" << "-";
    QTest::newRow("not a number") << " abc " << "abc";
}

void TestDoubleValidator::fixup()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QString text = input;
    // The static fixupMethod() gives back a callable that changes the string in place. The member
    // fixup() must give the same result for each row, so whoever changes one has to keep the other
    // in step.
    DoubleValidator::fixupMethod()(text);
    QCOMPARE(text, expected);
    // Start again from the raw input, otherwise the second call would only see text that is
    // already fixed.
    text = input;
    DoubleValidator(0.0, 1e8, 6).fixup(text);
    QCOMPARE(text, expected);
}

void TestDoubleValidator::preformat_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("trailing zeros") << "2.50" << "2.5";
    // The seventh decimal is 7, so the sixth rounds up from 6 to 7.
    QTest::newRow("rounded to decimals") << "1.1234567" << "1.123457";
    QTest::newRow("integer") << "3" << "3";
    QTest::newRow("comma") << "1,5" << "1.5";
    // With six decimals 0.0000001 rounds to zero, which is written as a plain 0 without a point or
    // a sign.
    QTest::newRow("tiny rounds to zero") << "0.0000001" << "0";
    QTest::newRow("above top left as typed") << "200000000" << "200000000";
    QTest::newRow("under bottom left as typed") << "-1" << "-1";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("not a number") << "x" << "x";
}

void TestDoubleValidator::preformat()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QString text = input;
    // The rows assume these limits: 200000000 counts as above the top and 1.1234567 as too precise
    // only because of 1e8 and 6.
    DoubleValidator::preformatMethod(0.0, 1e8, 6)(text);
    QCOMPARE(text, expected);
}

class TestInputValidator : public QObject
{
    Q_OBJECT
private slots:
    void finalCheck_data();
    void finalCheck();
    void liveCheck_data();
    void liveCheck();
    void ownsItsValidators();
};

namespace {

// The expected wording for both the InputValidator and the InputValidatorUtils rows. It is
// compared as a whole and read as Latin-1, so it must match the validators' text exactly and stay
// within that character set.
const char* const INVALID_TEXT_MESSAGE =
    "The text contains an invalid character (an unpaired UTF-16 surrogate). Remove it or type the text again.";

// Builds the validator a row asks for by name. The caller owns the result and has to delete it. An
// unknown name gives null, which finalCheck() reports as a failure.
InputValidator* makeValidator(const QString& kind)
{
    if (kind == QLatin1String("length128"))
        return InputValidator::lengthValidator(128, QString());
    if (kind == QLatin1String("length4to20"))
        return InputValidator::lengthValidator(4, 20, QString());
    if (kind == QLatin1String("length5custom"))
        return InputValidator::lengthValidator(5, QStringLiteral("Too long!"));
    if (kind == QLatin1String("price"))
        return InputValidator::doubleValidator(0.0, 100000000.0, 6);
    // The last argument lists what is allowed besides letters and digits. This list has = and ?
    // but no blank, while the reference list has a blank but neither of those, so "a=b" passes
    // here and fails there.
    if (kind == QLatin1String("url"))
        return InputValidator::alphaNumValidator(0, 255, QStringLiteral("-&?/_.="));
    if (kind == QLatin1String("reference"))
        return InputValidator::alphaNumValidator(0, 32, QStringLiteral(" :._-#/"));
    if (kind == QLatin1String("letters"))
        return InputValidator::alphaNumValidator(2, 3, QString());
    return nullptr;
}

} // namespace

void TestInputValidator::finalCheck_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<QString>("message");

    const QString s128(128, QLatin1Char('a'));
    const QString s129(129, QLatin1Char('a'));
    // Expected messages go through the validator's own tr() with the same source text and count,
    // so they follow any translation and plural form in use. A change of wording there must be
    // repeated here.
    const QString lengthMessage = InputValidator::tr("Enter at most %n character(s).", nullptr, 128);
    QTest::newRow("length: 128") << "length128" << s128 << true << s128 << "";
    QTest::newRow("length: 129") << "length128" << s129 << false << s129 << lengthMessage;
    QTest::newRow("length: empty") << "length128" << "" << true << "" << "";
    QTest::newRow("length: line breaks count") << "length128" << "a\nb" << true << "a\nb" << "";
    // tr() puts the count 20 in place of %n first, then arg() fills %1 with the lower limit 4.
    QTest::newRow("range length: too short") << "length4to20" << "abc" << false << "abc"
                                             << InputValidator::tr("Enter between %1 and %n character(s).", nullptr, 20).arg(4);
    QTest::newRow("range length: fits") << "length4to20" << "abcd" << true << "abcd" << "";
    QTest::newRow("length: caller's message") << "length5custom" << "abcdef" << false << "abcdef" << "Too long!";

    // The limits are passed as integers, so the top is written 100000000. A double given to arg()
    // would come out as 1e+08 by default.
    const QString priceMessage =
        InputValidator::tr("Enter a number from %1 to %2 with at most %n decimal(s).", nullptr, 6).arg(0).arg(100000000);
    // The final check fixes the text before judging it and hands the fixed text back: " 1,5" is
    // accepted and becomes 1.5.
    QTest::newRow("double: fixed then accepted") << "price" << " 1,5" << true << "1.5" << "";
    QTest::newRow("double: top") << "price" << "100000000" << true << "100000000" << "";
    QTest::newRow("double: above top") << "price" << "100000000.1" << false << "100000000.1" << priceMessage;
    QTest::newRow("double: negative") << "price" << "-1" << false << "-1" << priceMessage;
    // An empty text is refused for a number, though the length validator above accepts it.
    QTest::newRow("double: empty") << "price" << "" << false << "" << priceMessage;
    // Too many decimals are refused, not rounded, and the text comes back unchanged.
    QTest::newRow("double: 7 decimals") << "price" << "1.1234567" << false << "1.1234567" << priceMessage;

    // Each arg() fills the lowest numbered marker still left, so the lower limit 0 has to come
    // before the list of characters.
    const QString urlMessage = InputValidator::tr("Enter %1 to %n letter(s), digit(s) or character(s) among \"%2\".", nullptr, 255)
                                   .arg(0)
                                   .arg(QStringLiteral("-&?/_.="));
    QTest::newRow("url: allowed characters") << "url" << "my-shoe_1.html?a=b&c/d" << true << "my-shoe_1.html?a=b&c/d" << "";
    // An accented letter does not count as a letter here.
    QTest::newRow("url: accented letter") << "url" << "chaussuré" << false << "chaussuré" << urlMessage;
    QTest::newRow("url: blank") << "url" << "a b" << false << "a b" << urlMessage;
    QTest::newRow("url: 256") << "url" << QString(256, QLatin1Char('a')) << false << QString(256, QLatin1Char('a'))
                              << urlMessage;
    const QString refMessage = InputValidator::tr("Enter %1 to %n letter(s), digit(s) or character(s) among \"%2\".", nullptr, 32)
                                   .arg(0)
                                   .arg(QStringLiteral(" :._-#/"));
    QTest::newRow("reference: allowed characters") << "reference" << "REF 12:3._-#/" << true << "REF 12:3._-#/" << "";
    QTest::newRow("reference: 32") << "reference" << QString(32, QLatin1Char('R')) << true << QString(32, QLatin1Char('R'))
                                   << "";
    QTest::newRow("reference: 33") << "reference" << QString(33, QLatin1Char('R')) << false
                                   << QString(33, QLatin1Char('R')) << refMessage;
    QTest::newRow("reference: at sign") << "reference" << "ref@1" << false << "ref@1" << refMessage;
    QTest::newRow("reference: url character") << "reference" << "a=b" << false << "a=b" << refMessage;
    QTest::newRow("alphanumeric: too short") << "letters" << "a" << false << "a" << InputValidator::tr("Enter %1 to %n letter(s) or digit(s).", nullptr, 3).arg(2);
    QTest::newRow("alphanumeric: fits") << "letters" << "a1" << true << "a1" << "";

    // Invalid UTF-16 gets its own message, not one about the length or the form of the text.
    const QString high(QChar(0xD83D));
    // High then low is a valid pair, D83D DE00, encoding the single code point U+1F600. Either
    // half alone, or the two in reverse order, is invalid UTF-16.
    const QString low(QChar(0xDE00));
    const QString invalidMessage = QString::fromLatin1(INVALID_TEXT_MESSAGE);
    // These texts are far below 128 units, so only the encoding can be the reason for the refusal.
    QTest::newRow("length: lone high surrogate") << "length128" << "Ch" + high + "aise" << false << "Ch" + high + "aise"
                                                 << invalidMessage;
    QTest::newRow("length: reversed pair") << "length128" << low + high << false << low + high << invalidMessage;
    QTest::newRow("length: valid pair") << "length128" << "Ch" + high + low << true << "Ch" + high + low << "";
    // The encoding message takes the place of the price message, although "1" plus a stray
    // surrogate is not a number either.
    QTest::newRow("double: lone low surrogate") << "price" << "1" + low << false << "1" + low << invalidMessage;
    QTest::newRow("url: lone high surrogate") << "url" << high << false << high << invalidMessage;
}

void TestInputValidator::finalCheck()
{
    QFETCH(QString, kind);
    QFETCH(QString, input);
    QFETCH(bool, accepted);
    QFETCH(QString, textAfter);
    QFETCH(QString, message);

    // The QtTest macros return from the slot when they fail, so a scoped pointer is needed to free
    // the validator on that path too.
    QScopedPointer<InputValidator> validator(makeValidator(kind));
    QVERIFY(validator);
    QString text = input;
    QString error;
    QCOMPARE(validator->validate(text, &error), accepted);
    QCOMPARE(text, textAfter);
    // For accepted rows the expected message is empty, so this also checks that success reports no
    // error.
    QCOMPARE(error, message);
    // errorMessage() is compared only for refusals about length or form. The encoding message is
    // checked through the error argument alone.
    if (!accepted && message != QLatin1String(INVALID_TEXT_MESSAGE))
        QCOMPARE(validator->errorMessage(), message);
}

// Live verdicts are looser than final ones: "ab" is shorter than the minimum of 4 but Acceptable
// while typing, whereas the final check refuses "abc". Going over the maximum, 21 characters for
// 20, is Invalid at once because more typing cannot help.
void TestInputValidator::liveCheck_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QValidator::State>("expected");
    QTest::newRow("length: typing") << "length4to20" << "ab" << QValidator::Acceptable;
    QTest::newRow("length: over the top") << "length4to20" << QString(21, QLatin1Char('a')) << QValidator::Invalid;
    QTest::newRow("double: typing a decimal") << "price" << "12." << QValidator::Acceptable;
    QTest::newRow("double: empty while typing") << "price" << "" << QValidator::Intermediate;
    QTest::newRow("url: refused character") << "url" << "a b" << QValidator::Invalid;
    QTest::newRow("reference: typing") << "reference" << "AB-1" << QValidator::Acceptable;
}

void TestInputValidator::liveCheck()
{
    QFETCH(QString, kind);
    QFETCH(QString, input);
    QFETCH(QValidator::State, expected);
    QScopedPointer<InputValidator> validator(makeValidator(kind));
    QVERIFY(validator->liveValidator());
    QString text = input;
    // validate() takes the cursor by reference, so a variable is needed even though its value is
    // not checked.
    int pos = 0;
    QCOMPARE(validator->liveValidator()->validate(text, pos), expected);
}

void TestInputValidator::ownsItsValidators()
{
    // Created with new because the test deletes it itself at the end, to see what goes with it.
    auto* validator = new InputValidator;
    QPointer<QValidator> first = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("a*")));
    QPointer<QValidator> second = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("b*")));
    validator->setFinalValidator(first);
    // Setting a second final validator must delete the first at once, not later from an event
    // loop, since the next line already expects it gone. The new one becomes a child of the
    // InputValidator.
    validator->setFinalValidator(second);
    QVERIFY(first.isNull());
    QCOMPARE(second->parent(), validator);

    // No final validator: the live one judges; no validator at all: anything passes.
    auto* live = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("c*")));
    // Passing null also deletes the current final validator. From here the live one decides, and
    // "d" does not match c*.
    validator->setFinalValidator(nullptr);
    QVERIFY(second.isNull());
    validator->setLiveValidator(live);
    QString text = QStringLiteral("d");
    QVERIFY(!validator->validate(text));
    // No message was given to this validator, so the general wording appears. The error argument
    // of validate() is optional, and the text can be read here afterwards.
    QCOMPARE(validator->errorMessage(), QStringLiteral("The value entered is not valid."));
    validator->setLiveValidator(nullptr);
    QVERIFY(validator->validate(text));

    // The last case is destruction: a validator still held must go when its InputValidator is
    // deleted.
    QPointer<QValidator> kept = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("e*")));
    validator->setFinalValidator(kept);
    delete validator;
    QVERIFY(kept.isNull());
}

class TestInputValidatorUtils : public QObject
{
    Q_OBJECT
private slots:
    void checks_data();
    void checks();
};

// The message column is the caller's own wording and may be empty, in which case the check
// supplies its text. The shown column is what the line edit must display afterwards, empty when
// the check passes.
void TestInputValidatorUtils::checks_data()
{
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("shown");

    QTest::newRow("no empty: empty") << "noEmpty" << "" << "" << false << "This field cannot be empty.";
    // Blanks alone count as empty.
    QTest::newRow("no empty: blank") << "noEmpty" << "   " << "" << false << "This field cannot be empty.";
    QTest::newRow("no empty: caller's message") << "noEmpty" << "" << "Name?" << false << "Name?";
    QTest::newRow("no empty: text") << "noEmpty" << "Shop" << "" << true << "";
    const QString rangeMessage = InputValidatorUtils::tr("Enter between %1 and %n character(s).", nullptr, 20).arg(4);
    QTest::newRow("range: too short") << "range" << "abc" << "" << false << rangeMessage;
    QTest::newRow("range: too long") << "range" << QString(21, QLatin1Char('A')) << "" << false << rangeMessage;
    QTest::newRow("range: fits") << "range" << "ABCD" << "" << true << "";
    QTest::newRow("line edit: refused") << "lineEdit" << "not-an-address" << "Email not correctly formated!" << false
                                        << "Email not correctly formated!";
    QTest::newRow("line edit: accepted") << "lineEdit" << "a@b.fr" << "Email not correctly formated!" << true << "";
    // "plainEdit" has no branch of its own in checks(): it ends in the same validateLineEdit()
    // call as "lineEdit", but without a validator set, so ordinary text passes.
    QTest::newRow("line edit: no validator") << "plainEdit" << "anything" << "" << true << "";
    const QString invalidMessage = QString::fromLatin1(INVALID_TEXT_MESSAGE);
    // Five UTF-16 units, which is not empty and lies within 4 to 20, so the three rows below can
    // fail only on the encoding. The last one fails even with no validator set.
    const QString loneHigh = "Shop" + QString(QChar(0xD83D));
    QTest::newRow("no empty: lone surrogate") << "noEmpty" << loneHigh << "" << false << invalidMessage;
    QTest::newRow("range: lone surrogate") << "range" << loneHigh << "" << false << invalidMessage;
    QTest::newRow("line edit: lone surrogate") << "plainEdit" << loneHigh << "" << false << invalidMessage;
}

void TestInputValidatorUtils::checks()
{
    QFETCH(QString, check);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(bool, valid);
    QFETCH(QString, shown);

    QLineEdit edit;
    // The line edit does not own a validator it is given, so the edit is also made its parent to
    // have it freed.
    if (check == QLatin1String("lineEdit"))
        edit.setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^@ ]+@[^@ ]+\\.[a-z]+")), &edit));
    // An earlier refusal is cleared by a check that passes.
    edit.setText(QString());
    // Puts a known error on the edit first. Without it, the passing rows could not tell a check
    // that clears the old error from one that never touches it.
    InputValidatorUtils::validateNoEmpty(&edit, QStringLiteral("earlier"));
    QCOMPARE(InputValidatorUtils::inputError(&edit), QStringLiteral("earlier"));

    edit.setText(text);
    bool result = false;
    if (check == QLatin1String("noEmpty"))
        result = InputValidatorUtils::validateNoEmpty(&edit, message);
    else if (check == QLatin1String("range"))
        result = InputValidatorUtils::validateRangeLength(&edit, 4, 20);
    else
        result = InputValidatorUtils::validateLineEdit(&edit, message);
    QCOMPARE(result, valid);
    QCOMPARE(InputValidatorUtils::inputError(&edit), shown);
    // The error must appear as the tool tip as well, and the two have to change together. The text
    // itself stays as entered.
    QCOMPARE(edit.toolTip(), shown);
    QCOMPARE(edit.text(), text);
}

class TestForm : public QObject
{
    Q_OBJECT
private slots:
    void declarations();
};

// Follows ownership down the chain: the form deletes its fields, and a field deletes its
// validator. The pointers are declared outside the inner block so they can still be read after the
// form is gone.
void TestForm::declarations()
{
    QPointer<FormField> name = new FormField(QStringLiteral("loc_name"), FormFieldType::TypeLineText, 128);
    QPointer<FormField> price = new FormField(QStringLiteral("price"), FormFieldType::TypeDouble);
    // Same key as price but another type, so the type found later tells which of the two was kept.
    QPointer<FormField> twin = new FormField(QStringLiteral("price"), FormFieldType::TypeInt);
    QPointer<InputValidator> oldValidator = InputValidator::lengthValidator(128);
    QPointer<InputValidator> newValidator = InputValidator::lengthValidator(64);
    {
        Form form;
        name->setMultiLangSupport(FormFieldType::MultiLang);
        name->setFieldValidator(oldValidator);
        // Replacing a field's validator deletes the old one immediately.
        name->setFieldValidator(newValidator);
        QVERIFY(oldValidator.isNull());
        // Must come before the fields are added, as it announces a warning still to come. The text
        // has to match exactly, and the test fails if the warning never appears.
        QTest::ignoreMessage(QtWarningMsg, "Form: field declared twice, ignored: \"price\"");
        form << name << price << twin;

        // The form also takes charge of a field it refuses: the second "price" is deleted during
        // the insertion, and the first declaration stays.
        QVERIFY(twin.isNull());
        // Fields come back in the order they were added.
        QCOMPARE(form.fields(), (QList<FormField*>{name, price}));
        QCOMPARE(form.field(QStringLiteral("price")), price.data());
        QCOMPARE(form.field(QStringLiteral("price"))->type(), FormFieldType::TypeDouble);
        QCOMPARE(form.field(QStringLiteral("nothing")), nullptr);
        QCOMPARE(form.fields(FormFieldType::MultiLang), QList<FormField*>{name});
        // price was never given a language setting, so it counts as NoMultiLang.
        QCOMPARE(form.fields(FormFieldType::NoMultiLang), QList<FormField*>{price});
        QCOMPARE(name->key(), QStringLiteral("loc_name"));
        // The length is the one given to the constructor. The validator's limit of 64 does not
        // change it, and a field declared without a length reports -1.
        QCOMPARE(name->length(), 128);
        QCOMPARE(price->length(), -1);
        QVERIFY(price->labelShort().isEmpty());
        QVERIFY(!price->defaultValue().isValid());
    }
    // The form has left its scope, so both fields and the validator held by name must be gone.
    QVERIFY(name.isNull());
    QVERIFY(price.isNull());
    QVERIFY(newValidator.isNull());
}

TM_REGISTER_TEST(TestDoubleValidator);
TM_REGISTER_TEST(TestInputValidator);
TM_REGISTER_TEST(TestInputValidatorUtils);
TM_REGISTER_TEST(TestForm);
// These three classes are declared in the included header and registered here, so they run in the
// same program as the tests above.
TM_REGISTER_TEST(TestFrameStack);
TM_REGISTER_TEST(TestTileBoard);
TM_REGISTER_TEST(TestWindowSwitcher);


#include "tst_widgetkit.moc"
