// The price impact of a combination: signed amounts and percentages, a comma as decimal
// separator, checked live while typing and strictly when the form is validated, and the
// fix-up and pre-format functions that keep the sign and the percent sign.
#include "TestMain.h"

#include "FormProduct.h"
#include "PriceImpactValidator.h"

#include <QtTest>

// Qt Test pairs each slot with its "_data" slot by name and runs it once per row, so a renamed
// slot has to take its partner with it.
class TestPriceImpactValidator : public QObject
{
    Q_OBJECT
private slots:
    void validate_data();
    void validate();
    void cleanSymbols_data();
    void cleanSymbols();
    void fixupAndPreformat_data();
    void fixupAndPreformat();
};

// "live" is the state expected with strict off, "strict" the one with strict on. "inputAfter" is
// the text left in the caller's string, since the validator may rewrite it: "1,5" comes back as
// "1.5".
void TestPriceImpactValidator::validate_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("inputAfter");
    QTest::addColumn<QValidator::State>("live");
    QTest::addColumn<QValidator::State>("strict");

    const auto A = QValidator::Acceptable;
    const auto I = QValidator::Intermediate;
    const auto X = QValidator::Invalid;
    QTest::newRow("comma becomes point") << "1,5" << "1.5" << A << A;
    QTest::newRow("percentage with comma") << "12,5%" << "12.5%" << A << A;
    QTest::newRow("default text") << "0.00" << "0.00" << A << A;
    QTest::newRow("minus amount") << "-250" << "-250" << A << A;
    QTest::newRow("plus amount") << "+250" << "+250" << A << A;
    QTest::newRow("minus percentage") << "-15%" << "-15%" << A << A;
    QTest::newRow("percentage top") << "1000%" << "1000%" << A << A;
    // Above the top, 1500 against 1000, the live check answers Intermediate so that typing can go
    // on, while the strict check refuses the text.
    QTest::newRow("percentage above top") << "1500%" << "1500%" << I << X;
    QTest::newRow("amount top") << "-100000000" << "-100000000" << A << A;
    QTest::newRow("amount above top") << "150000000" << "150000000" << I << X;
    QTest::newRow("minus amount above top") << "-150000000" << "-150000000" << I << X;
    // As an amount, 150000 would pass, being under 100000000. Only the percentage's own top of
    // 1000 can reject it, here even while typing.
    QTest::newRow("percentage judged against its own top") << "150000%" << "150000%" << X << X;
    QTest::newRow("second sign") << "+-5" << "+-5" << X << X;
    QTest::newRow("one percent sign stripped") << "5%%" << "5%%" << X << X;
    // An amount takes six decimals whatever the currency (one worked back from an impact with
    // tax keeps them), a percentage too.
    QTest::newRow("currency's decimals") << "1,12" << "1.12" << A << A;
    QTest::newRow("more than the currency's decimals") << "1,123" << "1.123" << A << A;
    QTest::newRow("six decimals") << "-8.375" << "-8.375" << A << A;
    QTest::newRow("six decimals percentage") << "1.123456%" << "1.123456%" << A << A;
    // Too many decimals are refused in both modes, unlike a value above the top, which is still
    // Intermediate while typing.
    QTest::newRow("seven decimals") << "1.1234567" << "1.1234567" << X << X;
    QTest::newRow("seven decimals percentage") << "1.1234567%" << "1.1234567%" << X << X;
    QTest::newRow("typing a sign") << "-" << "-" << I << X;
    QTest::newRow("typing a decimal point") << "+3," << "+3." << A << A;
    QTest::newRow("empty") << "" << "" << I << X;
    QTest::newRow("letters") << "5 EUR" << "5 EUR" << X << X;
}

// Each row runs in both modes on one validator, with a fresh copy of the input each time because
// validate() takes the text by reference. The cursor position 7 is an arbitrary marker that must
// come back unchanged, even when it lies past the end of the text.
void TestPriceImpactValidator::validate()
{
    QFETCH(QString, input);
    QFETCH(QString, inputAfter);
    QFETCH(QValidator::State, live);
    QFETCH(QValidator::State, strict);

    PriceImpactValidator validator;
    QVERIFY(!validator.isStrict());
    for (bool isStrict : {false, true}) {
        validator.setStrict(isStrict);
        QString text = input;
        int pos = 7;
        QCOMPARE(validator.validate(text, pos), isStrict ? strict : live);
        QCOMPARE(text, inputAfter);
        QCOMPARE(pos, 7);
    }
}

// At most one leading sign and one trailing percent sign are removed: "+-5" leaves "-5" and "5%%"
// leaves "5%". What remains is not checked to be a number.
void TestPriceImpactValidator::cleanSymbols_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("number");
    QTest::newRow("plus") << "+5" << "5";
    QTest::newRow("minus and percent") << "-15%" << "15";
    QTest::newRow("one sign only") << "+-5" << "-5";
    QTest::newRow("one percent only") << "5%%" << "5%";
    QTest::newRow("inner signs stay") << "1-2" << "1-2";
    QTest::newRow("blanks stay") << " 5" << " 5";
}

void TestPriceImpactValidator::cleanSymbols()
{
    QFETCH(QString, text);
    QFETCH(QString, number);
    QCOMPARE(PriceImpactValidator::cleanSymbols(text), number);
}

// Fix-up only tidies the writing, preformat also sets the decimals: "-3." becomes "-3" with the
// first and "-3.00" with the second. A text without digits passes through both unchanged.
void TestPriceImpactValidator::fixupAndPreformat_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("fixed");
    QTest::addColumn<QString>("preformatted");
    // An amount in at least the currency's decimals (EUR: two), a percentage with its own.
    QTest::newRow("plus kept") << "+03.10" << "+3.10" << "+3.10";
    QTest::newRow("minus and percent kept") << "-007%" << "-7%" << "-7%";
    // Fix-up leaves the seven decimals alone; preformat rounds 2.1234567 to 2.123457.
    QTest::newRow("percentage rounded to six decimals") << "+2.1234567%" << "+2.1234567%" << "+2.123457%";
    QTest::newRow("amount shown as stored") << "+2.126" << "+2.126" << "+2.126";
    QTest::newRow("amount rounded to six decimals") << "+2.1234567" << "+2.1234567" << "+2.123457";
    QTest::newRow("no integer part") << ".5%" << "0.5%" << "0.5%";
    QTest::newRow("trailing point") << "-3." << "-3" << "-3.00";
    QTest::newRow("whole percentage") << "-3%" << "-3%" << "-3%";
    QTest::newRow("empty") << "" << "" << "";
    QTest::newRow("sign alone") << "+" << "+" << "+";
}

void TestPriceImpactValidator::fixupAndPreformat()
{
    QFETCH(QString, input);
    QFETCH(QString, fixed);
    QFETCH(QString, preformatted);
    // Set before preformat runs, because the padding of amounts follows the currency's decimals.
    FormProduct::setDefaultCurrency(QStringLiteral("EUR"));
    QString text = input;
    PriceImpactValidator::fixupMethod()(text);
    QCOMPARE(text, fixed);
    // Start again from the raw input, so that preformat is tested alone and not on the result of
    // the fix-up.
    text = input;
    PriceImpactValidator::preformatMethod()(text);
    QCOMPARE(text, preformatted);
}

// The class is declared in this source file, so its moc output has to be included after it.
TM_REGISTER_TEST(TestPriceImpactValidator);
#include "tst_price_impact_validator.moc"
