#include "TestMain.h"

#include "CurrencyUtils.h"

#include <QtTest>

class TestCurrencyUtils : public QObject
{
    Q_OBJECT
private slots:
    void formatPrice_data();
    void formatPrice();
};

void TestCurrencyUtils::formatPrice_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two decimals") << 12.5 << "EUR" << "12.50 EUR";
    QTest::newRow("zero") << 0.0 << "EUR" << "0.00 EUR";
    QTest::newRow("negative") << -3.0 << "EUR" << "-3.00 EUR";
    QTest::newRow("no grouping") << 1234567.891 << "USD" << "1234567.89 USD";
    QTest::newRow("rounds up to the unit") << 9.999 << QString::fromUtf8("€") << QString::fromUtf8("10.00 €");
    QTest::newRow("tiny negative has no sign") << -0.001 << "EUR" << "0.00 EUR";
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

TM_REGISTER_TEST(TestCurrencyUtils);
#include "tst_currencyutils.moc"
