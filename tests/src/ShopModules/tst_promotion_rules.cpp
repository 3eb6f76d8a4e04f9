// Promotion rules and the promotions record: validity and value texts under a fixed clock, the
// server form of both kinds of rule, the order of the rules and the product index of the PHP
// file, promo codes, and the file of a real project's record read back by PHP.
#include "TestRegistry.h"

#include "ModulePhpFile.h"
#include "ModuleTestShop.h"

#include "DocumentModuleProcessor.h"
#include "DocumentPromotionSerializableWrapper.h"
#include "FormProduct.h"
#include "ModulePromotionSerializable.h"
#include "ModulePromotionSerializableSettings.h"
#include "ModuleShopManager.h"
#include "ProjectShop.h"
#include "SystemTables.h"
#include "TimeUtils.h"

#include <QJsonArray>
#include <QLocale>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <memory>

namespace {

// Noon on 10 March 2024, local time. The rule dates of remainingTime_data lie before, around and
// after this instant, so moving it changes which text those rows should expect.
const QDateTime PROMO_NOW(QDate(2024, 3, 10), QTime(12, 0));

// A local date and time in the month of PROMO_NOW, at midnight unless a time is given. Local
// matters: the server form turns these dates into UTC milliseconds.
QDateTime promoDay(int day, const QTime& time = QTime(0, 0))
{
    return QDateTime(QDate(2024, 3, day), time);
}

// secsTo counts whole seconds and msecToString takes milliseconds, hence the factor. From
// PROMO_NOW to promoDay(12) it is 36 hours: 129600 seconds, passed on as 129600000.
QString promoDuration(const QDateTime& from, const QDateTime& to)
{
    return TimeUtils::msecToString(from.secsTo(to) * 1000);
}

// The date as remainingTime appends it, with the leading space and the parentheses. The system
// locale decides the format, so the expected texts follow the machine the tests run on.
QString promoShort(const QDateTime& date)
{
    return QStringLiteral(" (%1)").arg(QLocale::system().toString(date, QLocale::ShortFormat));
}

// A cart rule described by value, for table rows.
struct CartRuleValues
{
    // The table rows fill these fields by position in braces, as in {"a", "SALE", 10.0}, so their
    // order must stay identifier, code, minimum.
    QString unid;
    QString code;
    double minimum = 0.0;
};

// The identifier goes in through the stored form, and the code and the minimum are set after that
// reading, so it cannot replace them. The identifier is put into the XML unescaped and must hold
// no quotes or markup. The tests append the returned rule to a rule list.
PromotionCart* newCartRule(const CartRuleValues& values)
{
    auto* rule = new PromotionCart();
    rule->fromString(QStringLiteral("<Serializable><rule_unid val=\"%1\"/></Serializable>").arg(values.unid));
    rule->setCodePromo(values.code);
    rule->setMinimumAmount(values.minimum);
    return rule;
}

// Identifier by way of the stored form, as in newCartRule. The products are passed on in the order
// given, repeats included, because the tests of the server form and of the index depend on both.
PromotionCatalog* newCatalogRule(const QString& unid, const QList<qint64>& products)
{
    auto* rule = new PromotionCatalog();
    rule->fromString(QStringLiteral("<Serializable><rule_unid val=\"%1\"/></Serializable>").arg(unid));
    rule->setProductIds(products);
    return rule;
}

// A second process of this program: prints one generated code.
int printGeneratedCode(int, char**)
{
    // The empty list means that no code is in use yet. The line break is trimmed off again by
    // generatedCodes, which reads this output.
    std::printf("%s\n", qPrintable(PromotionCart::generateCode({})));
    return 0;
}

} // namespace

// generatedCodes starts the program again with this name in TM_TEST_CHILD, so the two must stay
// the same.
TM_REGISTER_CHILD(promoGeneratedCode, printGeneratedCode);

// Lets a QTest column carry the list through QVariant. The macro has to stand at global scope,
// outside the unnamed namespace that holds the struct.
Q_DECLARE_METATYPE(QList<CartRuleValues>)

class TstPromotionRules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void remainingTime_data();
    void remainingTime();
    void valueTexts_data();
    void valueTexts();
    void serverFormOfBothKinds();
    void recordStoredAndCopied();
    void cartOrder_data();
    void cartOrder();
    void productIndex_data();
    void productIndex();
    void normalizedCodes_data();
    void normalizedCodes();
    void generatedCodes();
    void phpFileOfFreshRecord();
    void phpFileReadBackByPhp();

private:
    // Asked anew at each call, so it follows the project that is open. cleanupTestCase allows for
    // a null result.
    LocalSqlDatabase* db() const { return ProjectShop::instance()->activeLocalDB(); }
    // The record's PHP text, with its path and class name.
    QString generatedFile(QString* path, QString* className) const;

    // The folder of the test shop. QTemporaryDir deletes it when this object goes, which is after
    // cleanupTestCase has closed the project inside it.
    std::unique_ptr<QTemporaryDir> mRoot;
    // TZ as it was before the tests. A null array means that the variable was not set, which is
    // not the same as set to an empty text.
    QByteArray mFormerTimeZone;
};

// QTest runs this before the other slots. The zone is fixed before any rule date is turned into
// milliseconds, and the currency before valueTexts expects amounts such as 10.50 EUR. If the shop
// does not open, the tests are not run and the shop's own error message is shown.
void TstPromotionRules::initTestCase()
{
    // A zone an hour from UTC in winter: the server's milliseconds are UTC, the stored dates local.
    mFormerTimeZone = qgetenv("TZ");
    // Changing the variable is not enough: the C library may go on using the zone it has already
    // read, so tzset must follow.
    qputenv("TZ", "Europe/Paris");
    tzset();
    PromotionRule::setClock([] { return PROMO_NOW; });
    FormProduct::setDefaultCurrency(QStringLiteral("EUR"));
    mRoot.reset(new QTemporaryDir);
    QVERIFY(mRoot->isValid());
    QVERIFY2(openModuleTestShop(mRoot->path()), qPrintable(ProjectShop::instance()->errorMessage()));
}

// Takes back what initTestCase changed for the whole process, the clock and the zone, so that
// nothing else run in this process inherits them.
void TstPromotionRules::cleanupTestCase()
{
    PromotionRule::setClock(nullptr);
    // Null rather than empty: a variable that was set to an empty text is put back as such, and
    // one that did not exist is removed again.
    if (mFormerTimeZone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", mFormerTimeZone);
    tzset();
    // There is no database to close if initTestCase failed before the shop was open.
    if (db())
        ProjectShop::instance()->closeProject();
}

// One row for each answer a rule can give, and rows on both sides of the limits. An interval
// counts as valid when its end is a real date and lies after the start; a missing start is
// accepted.
void TstPromotionRules::remainingTime_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QString>("expected");
    const QDateTime start = promoDay(12);
    const QDateTime end = promoDay(20, QTime(23, 59));
    const QString invalid = QStringLiteral("No valid interval !");
    // The time part is valid here but the date is not, so these values are invalid without being
    // null. A check for null alone would let them through.
    QTest::newRow("new rule: no dates") << QDateTime(QDate(), QTime(0, 0)) << QDateTime(QDate(), QTime(23, 59)) << invalid;
    QTest::newRow("start is the end") << start << start << invalid;
    QTest::newRow("start after the end") << end << start << invalid;
    QTest::newRow("no end") << start << QDateTime() << invalid;
    // Two durations: from now to the start, 36 hours, then the length of the promotion itself, 8
    // days 23 hours 59 minutes. The date appended is the start, whereas a running promotion shows
    // its end.
    QTest::newRow("before") << start << end
                            << QStringLiteral("Start promo %1 (%2)").arg(promoDuration(PROMO_NOW, start), promoDuration(start, end))
                                   + promoShort(start);
    QTest::newRow("inside") << promoDay(1) << end
                            << QStringLiteral("Remain time %1").arg(promoDuration(PROMO_NOW, end)) + promoShort(end);
    // The end belongs to the interval: with the end equal to now the promotion still runs, with a
    // remaining time of zero.
    QTest::newRow("at the end") << promoDay(1) << PROMO_NOW
                                << QStringLiteral("Remain time %1").arg(TimeUtils::msecToString(0)) + promoShort(PROMO_NOW);
    // A missing start counts as already begun, so the text is the same as inside an interval.
    QTest::newRow("no start, end ahead") << QDateTime() << end
                                         << QStringLiteral("Remain time %1").arg(promoDuration(PROMO_NOW, end)) + promoShort(end);
    // One second before now is enough to be over, the other side of the limit tested by the row
    // before.
    QTest::newRow("after") << promoDay(1) << promoDay(10, QTime(11, 59, 59)) << QStringLiteral("Interval date exeeded !");
}

// The rule takes the present from the clock set in initTestCase; without it the expected durations
// would change from one run to the next. A catalogue rule stands for both kinds here.
void TstPromotionRules::remainingTime()
{
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    PromotionCatalog rule;
    rule.setDateStart(start);
    rule.setDateEnd(end);
    QTEST(rule.remainingTime(), "expected");
}

// The types are plain numbers: 1 is a percentage, 2 an amount, and 3 and 7 are neither. The 5% and
// 10.50 EUR are the values of a new rule, as the test sets no discount itself.
void TstPromotionRules::valueTexts_data()
{
    QTest::addColumn<bool>("cart");
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<bool>("freeShipping");
    QTest::addColumn<int>("products");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("value");
    QTest::newRow("new cart rule") << true << 1 << 0.0 << false << 0 << "Cart discount" << "5%";
    QTest::newRow("amount, free shipping") << true << 2 << 0.0 << true << 0 << "Cart discount" << "10.50 EUR + Free shipping";
    // A type that is neither percentage nor amount gives no discount text, so free shipping stands
    // alone without a leading plus sign.
    QTest::newRow("other type, free shipping") << true << 3 << 0.0 << true << 0 << "Cart discount" << "Free shipping";
    // A minimum above zero changes the wording from the bare value to a full sentence, and the
    // amount is written with two decimals: 49.9 becomes 49.90.
    QTest::newRow("from a minimum") << true << 1 << 49.9 << false << 0 << "Cart discount"
                                    << "Discount of 5% from 49.90 EUR in cart";
    QTest::newRow("from a minimum, free shipping") << true << 2 << 100.0 << true << 0 << "Cart discount"
                                                   << "Discount of 10.50 EUR from 100.00 EUR in cart + Free shipping";
    // The expected description is translated with the same context and count as the rule's own
    // text, so the row holds with or without a loaded translation.
    QTest::newRow("catalogue, three products") << false << 1 << 0.0 << false << 3 << QCoreApplication::translate("TablePromoRulesWidget", "Discount on %n product(s)", nullptr, 3)
                                               << "Discount of 5% in products";
    // With no text for the discount, both spaces around it remain: the double space in the
    // expected value is intended.
    QTest::newRow("catalogue, other type") << false << 7 << 0.0 << false << 0 << QCoreApplication::translate("TablePromoRulesWidget", "Discount on %n product(s)", nullptr, 0)
                                           << "Discount of  in products";
}

// The rule is held by its base class, so both texts are asked for through the common interface.
// The cart columns are fetched in the cart branch, though catalogue rows must fill them too. The
// mid call cuts the product list to the wanted length: 3 gives 4, 5, 6 and 0 gives an empty list.
void TstPromotionRules::valueTexts()
{
    QFETCH(bool, cart);
    QFETCH(int, type);
    QFETCH(int, products);
    std::unique_ptr<PromotionRule> rule;
    if (cart) {
        auto* cartRule = new PromotionCart();
        QFETCH(double, minimum);
        QFETCH(bool, freeShipping);
        cartRule->setMinimumAmount(minimum);
        cartRule->setFreeShipping(freeShipping);
        rule.reset(cartRule);
    } else {
        auto* catalogRule = new PromotionCatalog();
        catalogRule->setProductIds(QList<qint64>{4, 5, 6}.mid(0, products));
        rule.reset(catalogRule);
    }
    rule->setTypeDiscount(type);
    QTEST(rule->descriptionRule(), "description");
    QTEST(rule->descriptionRuleValue(), "value");
}

// The maps compared here are what the PHP side receives: key names, value types and the conversion
// of dates to UTC milliseconds.
void TstPromotionRules::serverFormOfBothKinds()
{
    const qint64 march1Paris = 1709247600000LL; // 2024-02-29T23:00:00Z
    PromotionCart cart;
    QCOMPARE(cart.ruleUnid().size(), 32); // the width of the server's accepted-codes column
    cart.setDateStart(promoDay(1));
    // 23:59 on the same day is 1439 minutes after midnight, so the expected end is march1Paris
    // plus 86340000 milliseconds.
    cart.setDateEnd(promoDay(1, QTime(23, 59)));
    cart.setTypeDiscount(PromotionRule::TYPE_DISCOUNT_AMOUNT);
    cart.setDiscountAmount(19.99);
    cart.setCodePromo(QStringLiteral("SPRING24"));
    // As a double this sum is not 0.3. The expected map repeats the expression instead of writing
    // the decimal.
    cart.setMinimumAmount(0.1 + 0.2);
    cart.setFreeShipping(true);
    QCOMPARE(cart.toVariant(), (QVariantMap{{"rule_unid", cart.ruleUnid()},
                                            {"discount_cart_type_value", 2},
                                            {"discount_cart_value", 19.99},
                                            {"interval_start", march1Paris},
                                            {"interval_end", march1Paris + (23 * 60 + 59) * 60000LL},
                                            {"discount_cart_free_shipping", true},
                                            {"code_promo", "SPRING24"},
                                            {"minimum_cart_amount", 0.1 + 0.2}}));

    // A new catalogue rule: 5 percent, no dates; its products in the rule's order, twice kept.
    PromotionCatalog catalog;
    QCOMPARE(catalog.toVariant().value("discount_cart_value"), QVariant(5.0));
    // A missing date is sent as the number 0, not left out and not sent as null.
    QCOMPARE(catalog.toVariant().value("interval_start"), QVariant(qint64(0)));
    catalog.setProductIds({10, 9, 10});
    catalog.setTypeDiscount(3);
    const QVariantMap map = catalog.toVariant();
    // QMap returns its keys sorted, hence the alphabetical list. A catalogue rule sends its
    // products where a cart rule sends its code, minimum and free shipping.
    QCOMPARE(map.keys(), (QStringList{"discount_cart_type_value", "discount_cart_value", "interval_end",
                                      "interval_start", "product_ids", "rule_unid"}));
    // Type 3 is neither percentage nor amount, so the value falls to 0.0, although the same rule
    // gave 5.0 before the type changed.
    QCOMPARE(map.value("discount_cart_value"), QVariant(0.0));
    QCOMPARE(map.value("product_ids"), QVariant(QVariantList{qint64(10), qint64(9), qint64(10)}));
}

// Follows one record through writing, reading, copying and reading over existing content.
// Comparing whole texts covers the fields that are not checked one by one.
void TstPromotionRules::recordStoredAndCopied()
{
    ModulePromotionSerializableSettings settings;
    settings.setDurationForNewProducts(12);
    settings.setDisplayPromoCodeBox(false);
    // The start is set below and the end is not, so the text shows both a filled and an empty
    // date.
    PromotionCart* cart = newCartRule({QStringLiteral("b-cart"), QStringLiteral("CODE1"), 20.5});
    cart->setDateStart(promoDay(1, QTime(8, 30)));
    settings.cartRules.append(cart);
    settings.cartRules.append(newCartRule({QStringLiteral("a-cart"), QString(), 0.0}));
    settings.catalogRules.append(newCatalogRule(QStringLiteral("c"), {}));
    const QString text = settings.toString();
    // The date is stored as local time without a zone offset, so the zone in force when it is read
    // decides which instant it means.
    QVERIFY2(text.contains(QStringLiteral("<date_start val=\"2024-03-01T08:30:00\"/>")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("<date_end val=\"\"/>")), qPrintable(text));

    ModulePromotionSerializableSettings read;
    QVERIFY(read.fromString(text));
    QCOMPARE(read.durationForNewProducts(), 12);
    QVERIFY(!read.displayPromoCodeBox());
    QCOMPARE(read.cartRules.size(), 2);
    QCOMPARE(read.cartRules.at(0)->ruleUnid(), QStringLiteral("b-cart"));
    QCOMPARE(read.cartRules.at(0)->dateStart(), promoDay(1, QTime(8, 30)));
    // An empty stored date reads as no date at all: the dialogs then offer now and a week on.
    QVERIFY(read.cartRules.at(0)->dateEnd().isNull());
    QCOMPARE(read.catalogRules.size(), 1);
    QVERIFY(read.catalogRules.at(0)->productIds().isEmpty());
    // Writing what was read gives the same text again, so neither the order of the rules nor a
    // default value is lost on the way.
    QCOMPARE(read.toString(), text);

    ModulePromotionSerializableSettings copied;
    copied.copy(&read);
    QCOMPARE(copied.toString(), text);
    // The copy holds rules of its own. Shared pointers would let a change in one record reach the
    // other.
    QVERIFY(copied.cartRules.at(0) != read.cartRules.at(0));
    // The copied rule must name the new list as its parent, not the list it came from. The cast
    // gives both sides the one type that QCOMPARE needs.
    QCOMPARE(copied.cartRules.at(0)->smartListParent(), static_cast<SmartListBase*>(&copied.cartRules));
    // Reading again replaces the rules.
    QVERIFY(copied.fromString(ModulePromotionSerializableSettings().toString()));
    QVERIFY(copied.cartRules.isEmpty());
    // -1 is the value of a new record. The 12 copied before must not survive the reading.
    QCOMPARE(copied.durationForNewProducts(), -1);
}

// The rows go down the levels of the comparison: rules with a code first, codes in alphabetical
// order, then the larger minimum, then the identifier. Case counts neither in codes nor in
// identifiers.
void TstPromotionRules::cartOrder_data()
{
    QTest::addColumn<QList<CartRuleValues>>("rules");
    QTest::addColumn<QStringList>("order");
    // The minimum of 90 does not help rule a: having a code outweighs it.
    QTest::newRow("a code first") << QList<CartRuleValues>{{"a", "", 90.0}, {"b", "ZED", 0.0}} << QStringList{"b", "a"};
    QTest::newRow("codes in order, case aside")
        << QList<CartRuleValues>{{"a", "beta", 0.0}, {"b", "ALPHA", 0.0}, {"c", "Gamma", 0.0}} << QStringList{"b", "a", "c"};
    QTest::newRow("codes alike but case: larger minimum first")
        << QList<CartRuleValues>{{"a", "SALE", 10.0}, {"b", "sale", 30.0}} << QStringList{"b", "a"};
    QTest::newRow("no code: larger minimum first")
        << QList<CartRuleValues>{{"a", "", 0.0}, {"b", "", 50.0}, {"c", "", 20.0}} << QStringList{"b", "c", "a"};
    // Comparing with case would put C before b, since capitals come first in character order.
    QTest::newRow("then by identifier, case aside")
        << QList<CartRuleValues>{{"b", "", 5.0}, {"C", "", 5.0}, {"A", "", 5.0}} << QStringList{"A", "b", "C"};
}

// The sort works on a copied list of pointers, so the rule list keeps its own order. No row holds
// two rules that compare equal, so it does not matter that std::sort may swap equal elements.
void TstPromotionRules::cartOrder()
{
    QFETCH(QList<CartRuleValues>, rules);
    SmartList<PromotionCart> list;
    for (const CartRuleValues& values : rules)
        list.append(newCartRule(values));
    QList<PromotionCart*> sorted = list.toList();
    std::sort(sorted.begin(), sorted.end(), ModulePromotionSerializable::lessThanPromotionCart);
    QStringList order;
    for (const PromotionCart* rule : sorted)
        order << rule->ruleUnid();
    QTEST(order, "order");
}

// A position is the place of a rule in the list, counted from 0. The keys are product numbers held
// as text and sort as text, which is why 42 comes before 7.
void TstPromotionRules::productIndex_data()
{
    QTest::addColumn<QList<QList<qint64>>>("rules");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QVariantList>("positions"); // of each key, in key order
    QTest::newRow("none") << QList<QList<qint64>>{{}, {}} << QStringList() << QVariantList();
    QTest::newRow("one product in two rules") << QList<QList<qint64>>{{42}, {7, 42}} << QStringList{"42", "7"}
                                              << QVariantList{QVariantList{0, 1}, QVariantList{1}};
    QTest::newRow("10 before 9") << QList<QList<qint64>>{{9, 10}} << QStringList{"10", "9"}
                                 << QVariantList{QVariantList{0}, QVariantList{0}};
    // A product listed twice in a rule yields that rule's position twice: rule 0 has 5 once and
    // rule 1 has it twice, giving 0, 1, 1.
    QTest::newRow("twice in one rule") << QList<QList<qint64>>{{5}, {5, 5}} << QStringList{"5"}
                                       << QVariantList{QVariantList{0, 1, 1}};
}

// Keys and values of a QMap come in the same order, so the two columns match place by place. The
// explicit list types are those of the columns, as QTEST compares equal types.
void TstPromotionRules::productIndex()
{
    QFETCH(QList<QList<qint64>>, rules);
    SmartList<PromotionCatalog> list;
    for (const QList<qint64>& products : rules)
        list.append(newCatalogRule(QString::number(list.size()), products));
    const QMap<QString, QVariant> index = ModulePromotionSerializable().computeIndexedCatalogRules(list.toList());
    QTEST(QStringList(index.keys()), "keys");
    QTEST(QVariantList(index.values()), "positions");
}

// Covers the steps in turn: capitals beyond ASCII too, blanks cut at both ends, and inner runs of
// blanks and tabs reduced to one space. Blanks alone leave an empty code.
void TstPromotionRules::normalizedCodes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("upper-cased") << "spring24" << "SPRING24";
    QTest::newRow("outer blanks, inner runs") << "  summer \t  sale " << "SUMMER SALE";
    QTest::newRow("blank") << "   " << "";
    QTest::newRow("accents") << "été" << "ÉTÉ";
}

void TstPromotionRules::normalizedCodes()
{
    QFETCH(QString, typed);
    QTEST(PromotionCart::normalizedCode(typed), "stored");
}

// Checks the shape of the codes, their spread within one run and between two runs, and the redraw
// of a code that is taken.
void TstPromotionRules::generatedCodes()
{
    // 33 characters: the letters without O and W, and the digits without 0. The pattern on the
    // next line states the same set and must change together with it.
    QCOMPARE(PromotionCart::GENERATED_CODE_ALPHABET, QStringLiteral("ABCDEFGHIJKLMNPQRSTUVXYZ123456789"));
    const QRegularExpression shape(QStringLiteral("^[A-NP-VX-Z1-9]{12}$"));
    QSet<QString> codes;
    for (int i = 0; i < 500; ++i) {
        const QString code = PromotionCart::generateCode({});
        QVERIFY2(shape.match(code).hasMatch(), qPrintable(code));
        codes << code;
    }
    // With 12 places of 33 characters, a repeat among 500 well-spread draws is practically
    // excluded, so a smaller set means a poor generator.
    QCOMPARE(codes.size(), 500);
    // Each run of the program draws other codes: a generator seeded alike everywhere would give
    // every installation the same sequence.
    QStringList firstCodes;
    for (int run = 0; run < 2; ++run) {
        QProcess child;
        // The child keeps the parent's environment and gets one variable more; an environment with
        // that variable alone could lack what the program needs to start.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TM_TEST_CHILD"), QStringLiteral("promoGeneratedCode"));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        // False also when the child did not start, so the exit code and the output below are read
        // from a process that has ended.
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 0);
        firstCodes << QString::fromLatin1(child.readAllStandardOutput()).trimmed();
        QVERIFY2(shape.match(firstCodes.last()).hasMatch(), qPrintable(firstCodes.last()));
    }
    QVERIFY(firstCodes.at(0) != firstCodes.at(1));

    // A code already in use, case aside, is drawn again.
    QRandomGenerator first(2024);
    // The same seed as the first, so the first draw here gives the taken code again and has to be
    // refused. With another seed the clash would hardly occur and the test would prove nothing.
    QRandomGenerator second(2024);
    const QString taken = PromotionCart::generateCode({}, &first);
    // The taken code is passed in lower case, so an exact comparison would miss it and return it
    // once more.
    const QString redrawn = PromotionCart::generateCode({QStringLiteral("OTHER"), taken.toLower()}, &second);
    QVERIFY(shape.match(redrawn).hasMatch());
    QVERIFY(redrawn != taken);
    QVERIFY(PromotionCart::codeInList(QStringLiteral("abc"), {QStringLiteral("x"), QStringLiteral("ABC")}));
}

// Finds the row of the promotions record and turns it into PHP text. On failure it returns an
// empty string and leaves both output arguments as they were. Both callers first use a
// DocumentPromotionSerializableWrapper on the same database.
QString TstPromotionRules::generatedFile(QString* path, QString* className) const
{
    QList<Document> rows;
    // Exactly one row is required: with two records of this key there would be no telling which
    // one the file came from.
    if (!ModuleShopManager().getDocGenCodeByKeyModule(db(), ModuleShopManager::TYPE_MODULE_SINGLE_PARAMETERS,
                                                      ModulePromotionSerializable::ID_GLOBAL_PROMOTION_SERIALIZABLE, rows)
        || rows.size() != 1)
        return QString();
    Document row = rows.first();
    DocumentModuleProcessor processor;
    // The row's key file selects the module, and the row then fills it. The target path and the
    // code are asked for after both steps.
    if (!processor.initializeModule(row.valueString(TableGeneratedCode::F_KEYFILE))
        || !processor.initializeModuleFromDoc(&row))
        return QString();
    *path = processor.targetFilepath(&row);
    *className = QStringLiteral("Class_global_promotion_serializable_") + row.valueString(TableGeneratedCode::F_UNID_GENCODE);
    return processor.toTargetCode(&row);
}

// Expects the values of an untouched record, so it must run before phpFileReadBackByPhp, which
// saves other values in the same shop. QTest runs the slots in the order of their declaration.
void TstPromotionRules::phpFileOfFreshRecord()
{
    DocumentPromotionSerializableWrapper wrapper(db());
    QVERIFY(wrapper.settings());
    QString path;
    QString className;
    const QString text = generatedFile(&path, &className);
    QVERIFY(QRegularExpression(QStringLiteral("^Modules/5/mod_global_promotion_serializable_[0-9a-f]{32}\\.php$"))
                .match(path)
                .hasMatch());
    QVERIFY(text.startsWith(QStringLiteral("<?php \nclass %1 {\n").arg(className)));
    QTemporaryDir generated;
    QString problem;
    const QJsonObject read = phpClassConstants(generated.path(), path, text, className, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // The names are compared as an array, so the order of the constants in the class counts as
    // well.
    QCOMPARE(read.value("names").toArray(), (QJsonArray{"duration_for_new_products", "display_promo_code_box",
                                                        "cart_rules", "catalog_rules", "map_rulesindex_by_id"}));
    const QJsonObject values = read.value("values").toObject();
    QCOMPARE(values.value("duration_for_new_products").toInt(), -1);
    QCOMPARE(values.value("display_promo_code_box"), QJsonValue(true));
    QCOMPARE(values.value("cart_rules"), QJsonValue(QJsonArray()));
    QCOMPARE(values.value("catalog_rules"), QJsonValue(QJsonArray()));
    // PHP encodes an empty array as a JSON list. Once the index has product numbers as keys it
    // arrives as an object, as in phpFileReadBackByPhp.
    QCOMPARE(values.value("map_rulesindex_by_id"), QJsonValue(QJsonArray()));
}

// Saves rules in an order other than the one the file uses, lets PHP load the file, and then
// checks that the stored record has kept its own order.
void TstPromotionRules::phpFileReadBackByPhp()
{
    QString storedBefore;
    {
        // The inner block ends the wrapper's life before the file is generated, so the generation
        // works from what was saved.
        DocumentPromotionSerializableWrapper wrapper(db());
        ModulePromotionSerializableSettings* settings = wrapper.settings();
        QVERIFY(settings);
        settings->setDurationForNewProducts(30);
        PromotionCart* plain = newCartRule({QStringLiteral("a1"), QString(), 50.0});
        plain->setDateStart(promoDay(1));
        plain->setDateEnd(promoDay(31, QTime(23, 59)));
        settings->cartRules.append(plain);
        // Both kinds of quote in the code test the escaping in the PHP text: a wrong escape would
        // break the file or alter the code.
        PromotionCart* coded = newCartRule({QStringLiteral("a2"), QStringLiteral("it's \"X\""), 0.0});
        coded->setTypeDiscount(PromotionRule::TYPE_DISCOUNT_AMOUNT);
        coded->setDiscountAmount(19.99);
        coded->setFreeShipping(true);
        settings->cartRules.append(coded);
        settings->catalogRules.append(newCatalogRule(QStringLiteral("c2"), {9, 10, 42}));
        settings->catalogRules.append(newCatalogRule(QStringLiteral("C1"), {42, 42}));
        QVERIFY(wrapper.save());
        // Taken after the save and before the generation, for the comparison at the end of the
        // test.
        storedBefore = settings->toString();
    }

    QString path;
    QString className;
    const QString text = generatedFile(&path, &className);
    QTemporaryDir generated;
    QString problem;
    const QJsonObject read = phpClassConstants(generated.path(), path, text, className, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QJsonObject values = read.value("values").toObject();
    QCOMPARE(values.value("duration_for_new_products").toInt(), 30);

    const QJsonArray carts = values.value("cart_rules").toArray();
    QCOMPARE(carts.size(), 2);
    // Appended second but first in the file: a rule with a code goes before one without, whatever
    // their minimums.
    const QJsonObject coded = carts.at(0).toObject();
    QCOMPARE(coded.value("rule_unid").toString(), QStringLiteral("a2"));
    QCOMPARE(coded.value("code_promo").toString(), QStringLiteral("it's \"X\""));
    QCOMPARE(coded.value("discount_cart_value").toDouble(), 19.99);
    QCOMPARE(coded.value("discount_cart_free_shipping"), QJsonValue(true));
    const QJsonObject plain = carts.at(1).toObject();
    QCOMPARE(plain.value("rule_unid").toString(), QStringLiteral("a1"));
    QCOMPARE(plain.value("code_promo").toString(), QString());
    QCOMPARE(plain.value("minimum_cart_amount").toDouble(), 50.0);
    QCOMPARE(plain.value("discount_cart_value").toDouble(), 5.0);
    // JSON numbers arrive as doubles, which hold millisecond values of this size exactly, so the
    // conversion back to an integer loses nothing.
    QCOMPARE(qint64(plain.value("interval_start").toDouble()), 1709247600000LL);
    // Paris changes to summer time on 31 March 2024, so 23:59 is 21:59 UTC and not 22:59. The
    // expected value is computed by Qt for that reason.
    QCOMPARE(qint64(plain.value("interval_end").toDouble()), promoDay(31, QTime(23, 59)).toMSecsSinceEpoch());

    const QJsonArray catalogs = values.value("catalog_rules").toArray();
    QCOMPARE(catalogs.size(), 2);
    // Appended after c2 but sorted before it, since identifiers are compared without case.
    QCOMPARE(catalogs.at(0).toObject().value("rule_unid").toString(), QStringLiteral("C1"));
    QCOMPARE(catalogs.at(0).toObject().value("product_ids").toArray(), (QJsonArray{42, 42}));
    QCOMPARE(catalogs.at(1).toObject().value("product_ids").toArray(), (QJsonArray{9, 10, 42}));
    const QJsonObject index = values.value("map_rulesindex_by_id").toObject();
    // The positions are those of the sorted rules: C1 is 0 and lists 42 twice, c2 is 1 and lists
    // it once.
    QCOMPARE(index.value("42").toArray(), (QJsonArray{0, 0, 1}));
    QCOMPARE(index.value("9").toArray(), (QJsonArray{1}));
    // The keys in the file's order, as PHP holds them.
    bool ran = false;
    // QJsonObject sorts its keys and so cannot show the order in the file; PHP is asked directly.
    // It turns keys such as "10" into integers, hence no quotes in the expected text, while their
    // order is still that of text.
    const QByteArray keys = phpEval({generated.path() + QLatin1Char('/') + path},
                                    QStringLiteral("echo json_encode(array_keys(%1::map_rulesindex_by_id));").arg(className),
                                    &ran);
    QVERIFY2(ran, keys.constData());
    QCOMPARE(keys, QByteArray("[10,42,9]"));

    // Generating left the stored rules in their order.
    DocumentPromotionSerializableWrapper reopened(db());
    QVERIFY(reopened.settings());
    QCOMPARE(reopened.settings()->toString(), storedBefore);
    // a1 is still first here, although the file put a2 first: the sorting must work on a copy of
    // the rules.
    QCOMPARE(reopened.settings()->cartRules.at(0)->ruleUnid(), QStringLiteral("a1"));
}

TM_REGISTER_TEST(TstPromotionRules);
#include "tst_promotion_rules.moc"
