#include "TestMain.h"

#include "CurrencyUtils.h"

#include <QtTest>

class TestCurrencyUtils : public QObject
{
    Q_OBJECT
private slots:
    void formatPrice_data();
    void formatPrice();
    void exactPriceToolTip_data();
    void exactPriceToolTip();
    void currencySymbolDrawn();
    void roundAmount_data();
    void roundAmount();
};

void TestCurrencyUtils::formatPrice_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two decimals") << 12.5 << "EUR" << "12.50 EUR";
    QTest::newRow("zero") << 0.0 << "EUR" << "0.00 EUR";
    QTest::newRow("negative") << -3.0 << "EUR" << "-3.00 EUR";
    QTest::newRow("no grouping") << 1234567.25 << "USD" << "1234567.25 USD";
    // An amount with more decimals than its currency is shown rounded to them, half away from
    // zero; the exact value is for the tooltip.
    QTest::newRow("more decimals rounded") << 9.999 << QString::fromUtf8("€") << QString::fromUtf8("10.00 €");
    QTest::newRow("more decimals than none") << 10.5 << "JPY" << "11 JPY";
    QTest::newRow("none") << 1990.0 << "JPY" << "1990 JPY";
    QTest::newRow("three") << 2.5 << "KWD" << "2.500 KWD";
    QTest::newRow("worked back price") << 49.991667 << "EUR" << "49.99 EUR";
    QTest::newRow("worked back price, three") << 49.991667 << "KWD" << "49.992 KWD";
    QTest::newRow("worked back price, none") << 49.991667 << "JPY" << "50 JPY";
    QTest::newRow("negative half away from zero") << -4.595455 << "EUR" << "-4.60 EUR";
    QTest::newRow("zero without decimals") << 0.0 << "JPY" << "0 JPY";
    QTest::newRow("float noise left out") << 0.1 + 0.2 << "EUR" << "0.30 EUR";
    QTest::newRow("tiny negative has no sign") << -0.0000001 << "EUR" << "0.00 EUR";
    QTest::newRow("no currency") << 2.5 << "" << "2.50";
    QTest::newRow("currency trimmed") << 1.0 << " CHF " << "1.00 CHF";
}

void TestCurrencyUtils::formatPrice()
{
    QFETCH(double, amount);
    QFETCH(QString, currency);
    QFETCH(QString, expected);
    // The text must not follow the machine's locale (decimal comma, grouping).
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const QString text = CurrencyUtils::formatPrice(amount, currency);
    QLocale::setDefault(previous);
    QCOMPARE(text, expected);
}

void TestCurrencyUtils::exactPriceToolTip_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("expected");
    QTest::newRow("more decimals") << 49.991667 << "EUR" << "49.991667 EUR";
    QTest::newRow("more than none") << 19.9 << "JPY" << "19.9 JPY";
    QTest::newRow("more than three") << 4.9126 << "KWD" << "4.9126 KWD";
    QTest::newRow("no more: none") << 49.99 << "EUR" << "";
    QTest::newRow("trailing zeros are no decimals") << 1990.0 << "JPY" << "";
    QTest::newRow("float noise is no decimals") << 0.1 + 0.2 << "EUR" << "";
}

void TestCurrencyUtils::exactPriceToolTip()
{
    QFETCH(double, amount);
    QFETCH(QString, currency);
    QFETCH(QString, expected);
    QCOMPARE(CurrencyUtils::exactPriceToolTip(amount, currency), expected);
}

// The Japanese locale writes the yen full width (U+FFE5), which no font of a Latin desktop
// draws: the sign is its ordinary form, which the program's font has.
void TestCurrencyUtils::currencySymbolDrawn()
{
    QCOMPARE(CurrencyUtils::currencySymbol(QStringLiteral("JPY"), QLocale::CurrencySymbol), QString(QChar(0x00A5)));
    QCOMPARE(CurrencyUtils::currencySymbol(QStringLiteral("EUR"), QLocale::CurrencySymbol), QString(QChar(0x20AC)));
}

void TestCurrencyUtils::roundAmount_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("expected");
    QTest::newRow("half up") << 10.125 << 2 << 10.13;
    QTest::newRow("half away from zero") << -10.125 << 2 << -10.13;
    QTest::newRow("float noise below the unit") << 10.0499999999999 << 2 << 10.05;
    QTest::newRow("whole") << 2997.4999 << 0 << 2997.0;
    QTest::newRow("three") << 10.0516 << 3 << 10.052;
    QTest::newRow("six") << 8.3833333333 << 6 << 8.383333;
}

// Half away from zero; the result is the double nearest the rounded decimal.
void TestCurrencyUtils::roundAmount()
{
    QFETCH(double, amount);
    QFETCH(int, decimals);
    QFETCH(double, expected);
    QCOMPARE(CurrencyUtils::roundAmount(amount, decimals), expected);
}

TM_REGISTER_TEST(TestCurrencyUtils);
#include "tst_currencyutils.moc"
