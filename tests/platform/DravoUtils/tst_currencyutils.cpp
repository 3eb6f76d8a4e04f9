#include "PhpCli.h"
#include "TestMain.h"

#include "CurrencyUtils.h"
#include "DrawnOrder.h"

#include <QtTest>

namespace {

// The grid of prices without tax: every n / 10^scale for n from 1 to 100,000 at each scale
// (0.01 to 1,000.00, 0.0001 to 10.0000), at each rate the program offers (in tenths of a
// percent), in currencies of 2, 0 and 3 decimals.
const int SCALES[] = {2, 4};
const qint64 LAST_N = 100000;
const int RATE_TENTHS[] = {0, 21, 55, 77, 100, 190, 196, 200, 210};
const int DECIMALS[] = {2, 0, 3};

qint64 powerOfTen(int exponent)
{
    qint64 power = 1;
    while (exponent-- > 0)
        power *= 10;
    return power;
}

// The reference: n / 10^scale x (1 + tenths / 1000) in units of 10^-decimals, on the decimal
// value, half up, in integers.
qint64 referenceUnits(qint64 n, int scale, int tenths, int decimals)
{
    const qint64 numerator = n * (1000 + tenths) * powerOfTen(decimals);
    const qint64 denominator = powerOfTen(scale) * 1000;
    return (2 * numerator + denominator) / (2 * denominator);
}

} // namespace

class TestCurrencyUtils : public QObject
{
    Q_OBJECT
private slots:
    void formatPrice_data();
    void formatPrice();
    void exactPriceToolTip_data();
    void exactPriceToolTip();
    void currencySymbolDrawn();
    void signedAmountAfterTheCurrencySign_data();
    void signedAmountAfterTheCurrencySign();
    void roundAmount_data();
    void roundAmount();
    void priceWithTaxTies_data();
    void priceWithTaxTies();
    void priceWithTaxOnTheDecimalValue();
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

void TestCurrencyUtils::signedAmountAfterTheCurrencySign_data()
{
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("amount");
    QTest::newRow("euro") << "EUR" << "+4.50";
    QTest::newRow("dinar, positive") << "KWD" << "+1.364";
    QTest::newRow("dinar, negative") << "KWD" << "-1.364";
    QTest::newRow("dinar, exact value") << "KWD" << "-1.363636";
    QTest::newRow("dinar, whole") << "KWD" << "+12";
}

// The currency's sign, then the amount's sign, then its digits: as the text holds them, and as
// they are drawn whichever way the line runs. The dinar's Arabic sign drew "1.364+ د.ك.".
void TestCurrencyUtils::signedAmountAfterTheCurrencySign()
{
    QFETCH(QString, currency);
    QFETCH(QString, amount);
    const QString symbol = CurrencyUtils::currencySymbol(currency, QLocale::CurrencySymbol);
    const QString text = CurrencyUtils::symbolThenAmount(symbol, amount);
    QCOMPARE(withoutIsolates(text), symbol + QLatin1Char(' ') + amount);
    if (!symbol.isRightToLeft())
        QCOMPARE(text, withoutIsolates(text));
    const QString problem = signDrawnFirstProblem(text, symbol);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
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
    // Rounded on the decimal value: each double is a hair under its half.
    QTest::newRow("2.675 a hair under") << 2.675 << 2 << 2.68;
    QTest::newRow("1.005 a hair under") << 1.005 << 2 << 1.01;
    QTest::newRow("negative a hair under") << -1.005 << 2 << -1.01;
    QTest::newRow("0.0005 KWD") << 0.0005 << 3 << 0.001;
}

// Half away from zero; the result is the double nearest the rounded decimal.
void TestCurrencyUtils::roundAmount()
{
    QFETCH(double, amount);
    QFETCH(int, decimals);
    QFETCH(double, expected);
    QCOMPARE(CurrencyUtils::roundAmount(amount, decimals), expected);
}

void TestCurrencyUtils::priceWithTaxTies_data()
{
    QTest::addColumn<double>("excluding");
    QTest::addColumn<double>("rate");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("expected");
    // Exactly on half a unit in decimal; the double product of each is just under it.
    QTest::newRow("2.50 at 19 %") << 2.50 << 19.0 << 2 << 2.98;
    QTest::newRow("3.50 at 21 %") << 3.50 << 21.0 << 2 << 4.24;
    QTest::newRow("9.00 at 5.5 %") << 9.00 << 5.5 << 2 << 9.50;
    QTest::newRow("4.1625 at 20 %") << 4.1625 << 20.0 << 2 << 5.00;
    QTest::newRow("1.2125 at 20 %") << 1.2125 << 20.0 << 2 << 1.46;
    QTest::newRow("an impact of -2.50 at 19 %") << -2.50 << 19.0 << 2 << -2.98;
    QTest::newRow("2.5 JPY at 0 %") << 2.5 << 0.0 << 0 << 3.0;
    QTest::newRow("0.0025 KWD at 20 %") << 0.0025 << 20.0 << 3 << 0.003;
    // What is stored (six decimals) counts, not its rounding to the currency's.
    QTest::newRow("49.991667 at 20 %") << 49.991667 << 20.0 << 2 << 59.99;
    QTest::newRow("zero") << 0.0 << 20.0 << 0 << 0.0;
}

void TestCurrencyUtils::priceWithTaxTies()
{
    QFETCH(double, excluding);
    QFETCH(double, rate);
    QFETCH(int, decimals);
    QFETCH(double, expected);
    QCOMPARE(CurrencyUtils::priceWithTax(excluding, rate, decimals), expected);
}

// Over the whole grid, the program's rule and the shop's PHP (app/Front/Prices.php, run once
// over the grid) give the reference for every price, ties included.
void TestCurrencyUtils::priceWithTaxOnTheDecimalValue()
{
    qint64 checked = 0;
    qint64 ties = 0;
    qint64 referenceSum = 0;
    QStringList wrong;
    for (const int decimals : DECIMALS) {
        const double unit = double(powerOfTen(decimals));
        for (const int tenths : RATE_TENTHS) {
            const double rate = tenths / 10.0;
            for (const int scale : SCALES) {
                const double divisor = double(powerOfTen(scale));
                for (qint64 n = 1; n <= LAST_N; ++n) {
                    const qint64 units = referenceUnits(n, scale, tenths, decimals);
                    const double excluding = n / divisor;
                    const double got = CurrencyUtils::priceWithTax(excluding, rate, decimals);
                    if (got != units / unit && wrong.size() < 10)
                        wrong << QStringLiteral("%1 at %2 % in %3 decimals: %4, not %5")
                                     .arg(excluding, 0, 'f', scale).arg(rate).arg(decimals)
                                     .arg(got, 0, 'f', 6).arg(units / unit, 0, 'f', decimals);
                    // A tie: twice the exact price is a whole odd number of units.
                    if ((2 * n * (1000 + tenths) * powerOfTen(decimals)) % (powerOfTen(scale) * 1000 * 2)
                        == powerOfTen(scale) * 1000)
                        ++ties;
                    referenceSum += units;
                    ++checked;
                }
            }
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
    QVERIFY2(ties > 10000, qPrintable(QString::number(ties)));

    // The same grid and reference in PHP: the number checked, the sum of the references (the
    // same grid) and the first prices off.
    const QString prices = qEnvironmentVariable("TM_SOURCE_DIR") + QStringLiteral("/resources/shop_webapp/app/Front/Prices.php");
    QVERIFY2(QFileInfo::exists(prices), qPrintable(prices));
    bool ran = false;
    const QByteArray output = phpEval(
        {}, QStringLiteral("define('NXDB_LOADED', true); require '%1'; $checked = 0; $sum = 0; $wrong = '';"
                           "foreach ([2, 0, 3] as $d) { $unit = (float) (10 ** $d);"
                           " foreach ([0, 21, 55, 77, 100, 190, 196, 200, 210] as $tenths) { $rate = $tenths / 10.0;"
                           "  foreach ([2, 4] as $scale) { $divisor = (float) (10 ** $scale); $den = (10 ** $scale) * 1000;"
                           "   for ($n = 1; $n <= %2; $n++) {"
                           "    $units = intdiv(2 * $n * (1000 + $tenths) * (10 ** $d) + $den, 2 * $den);"
                           "    $got = \\App\\Front\\Prices::withTax($n / $divisor, $rate, $d);"
                           "    if ($got !== $units / $unit && strlen($wrong) < 500) $wrong .= \" $n/10^$scale at $rate in $d: $got\";"
                           "    $sum += $units; $checked++; } } } }"
                           "echo \"$checked $sum$wrong\";")
                .arg(prices).arg(LAST_N),
        &ran);
    QVERIFY2(ran, output.constData());
    QCOMPARE(output, QByteArray::number(checked) + ' ' + QByteArray::number(referenceSum));
}

TM_REGISTER_TEST(TestCurrencyUtils);
#include "tst_currencyutils.moc"
