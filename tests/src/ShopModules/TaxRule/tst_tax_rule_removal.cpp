// Removing a tax rule from the taxes frame, as a merchant does: the tile clicked, the remove
// button, then the question, which says whether the rule is the default one, how many products
// use it and what their prices become, with Cancel as its default answer. Cancel keeps
// everything; Yes removes the rule, moves the default to the next rule and leaves every
// stored price as it was. Moving a rule to the first place, which makes it the default, asks
// the same way: Cancel puts the tiles back, Yes makes it the default.
#include "ConditionWait.h"
#include "TestMain.h"

#include "DanglingRows.h"
#include "FreshShop.h"
#include "LocalRows.h"
#include "MerchantClicks.h"
#include "QuestionReplies.h"
#include "ShopDb.h"
#include "ShopModuleRecords.h"

#include "DocumentGlobalShopParameters.h"
#include "DocumentProduct.h"
#include "FormProduct.h"
#include "FrameEditionTaxes.h"
#include "ModuleTaxRule.h"
#include "TableProduct.h"
#include "ViewButtonBox.h"
#include "WidgetEditionTaxes.h"
#include "WidgetListingTaxRules.h"

#include "MerchantTyping.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTranslator>

#include <memory>

namespace {

QString taxRuleColumn()
{
    const auto* table = static_cast<const TableProduct*>(db()->base_modele()->getNsTable(TableProduct::TABLE_NAME));
    return table->fieldTaxRule()->name();
}

// A product at `price` excluding tax, on tax rule `rule` (-1: none named, the default one).
long long storeProduct(double price, long long rule)
{
    DocumentProduct product(db(), GlobalNexaDBEventDispatcher::currentIdLang());
    product.setValue(FormProduct::F_TYPE_PRODUCT, FormProduct::TYPE_PRODUCT_STANDARD);
    product.setValue(FormProduct::F_PRICE, price);
    if (rule > 0)
        product.setValue(taxRuleColumn(), rule);
    return product.saveAndMarkAsUpdated() ? product.sqlId() : -1;
}

// Every product's price and tax rule, "price/rule" ("NULL" for none), by id.
QStringList storedProducts()
{
    const auto* table = static_cast<const TableProduct*>(db()->base_modele()->getNsTable(TableProduct::TABLE_NAME));
    QSqlQuery query(db()->database());
    QStringList rows;
    if (!query.exec(QStringLiteral("SELECT %1, %2, %3 FROM %4 ORDER BY %1")
                        .arg(table->fieldId()->sqlName(), table->getField(FormProduct::F_PRICE)->sqlName(),
                             table->fieldTaxRule()->sqlName(), table->sqlName())))
        return {QStringLiteral("unreadable")};
    while (query.next())
        rows << query.value(1).toString() + QLatin1Char('/')
                + (query.value(2).isNull() ? QStringLiteral("NULL") : query.value(2).toString());
    return rows;
}

int taxRuleCount()
{
    QList<Document> rules;
    return ModuleTaxRule::getAllTaxRules(db(), rules) ? rules.size() : -1;
}

} // namespace

class TestTaxRuleRemoval : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void removalSaysWhatFollows_data();
    void removalSaysWhatFollows();
    void moveToFirstPlaceAsks_data();
    void moveToFirstPlaceAsks();

private:
    std::unique_ptr<QTemporaryDir> mDir;
    QTranslator mEnglish;
};

void TestTaxRuleRemoval::initTestCase()
{
    QVERIFY(mEnglish.load(QStringLiteral(":/translations/tessaline_en.qm")));
    QCoreApplication::installTranslator(&mEnglish);
}

void TestTaxRuleRemoval::cleanupTestCase()
{
    QCoreApplication::removeTranslator(&mEnglish);
}

// Each case on a shop of its own, in France.
void TestTaxRuleRemoval::init()
{
    mDir.reset(new QTemporaryDir);
    QVERIFY(openFreshShop(*mDir));
    DocumentGlobalShopParameters parameters(db(), -1);
    parameters.setShopZoneFiscal(DeliveryZoneIdentifier(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY, QStringLiteral("fr")));
    QVERIFY(parameters.saveAndMarkAsUpdated());
    FormProduct::setDefaultCurrency(QStringLiteral("EUR"));
}

void TestTaxRuleRemoval::cleanup()
{
    verifyNoDanglingRows();
    ProjectShop::instance()->closeProject();
}

void TestTaxRuleRemoval::removalSaysWhatFollows_data()
{
    QTest::addColumn<bool>("withReduced");
    QTest::addColumn<int>("removed"); // the tile's position
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("defaultAfter"); // the default rule's name after, empty for none
    QTest::newRow("the default rule, another left")
        << true << 0
        << "Remove the tax rule \"Standard\"?\n\nIt is the shop's default tax rule: \"Reduced\" then becomes the "
           "default rule.\n\n5 products use it.\n\nTheir prices excluding tax stay as they are; their prices "
           "including tax then follow the default rule, \"Reduced\"."
        << "Reduced";
    QTest::newRow("another rule")
        << true << 1
        << "Remove the tax rule \"Reduced\"?\n\n1 product uses it.\n\nTheir prices excluding tax stay as they are; "
           "their prices including tax then follow the default rule, \"Standard\"."
        << "Standard";
    QTest::newRow("the only rule")
        << false << 0
        << "Remove the tax rule \"Standard\"?\n\nIt is the shop's default tax rule, and no other rule is left: the "
           "shop then has no tax rule.\n\n5 products use it.\n\nTheir prices excluding tax stay as they are; they "
           "are then sold without tax, at their price excluding tax."
        << "";
}

void TestTaxRuleRemoval::removalSaysWhatFollows()
{
    QFETCH(bool, withReduced);
    QFETCH(int, removed);
    QFETCH(QString, question);
    QFETCH(QString, defaultAfter);

    const long long standard = storeTaxRule(db(), QStringLiteral("Standard"), 20.0);
    const long long reduced = withReduced ? storeTaxRule(db(), QStringLiteral("Reduced"), 5.5) : -1;
    QVERIFY(standard > 0 && (!withReduced || reduced > 0));
    DocumentGlobalShopParameters parameters(db(), -1);
    parameters.setIdDefaultTaxRule(standard);
    QVERIFY(parameters.saveAndMarkAsUpdated());
    // Three products on the default rule, two naming the standard rule, one the reduced one.
    for (double price : {10.0, 19.9, 0.0})
        QVERIFY(storeProduct(price, -1) > 0);
    for (double price : {100.0, 8.333333})
        QVERIFY(storeProduct(price, standard) > 0);
    if (withReduced)
        QVERIFY(storeProduct(4.2, reduced) > 0);

    FrameEditionTaxes frame(nullptr);
    QVERIFY(showOnScreen(&frame));
    WidgetListingTaxRules* listing = frame.page()->listing();
    QCOMPARE(listing->view()->count(), withReduced ? 2 : 1);
    MoveableIconItem* tile = listing->view()->itemAt(removed);
    QVERIFY(merchantClick(tile));
    QAbstractButton* remove = listing->buttonBox()->buttons(ViewButtonBox::ROLE_REMOVE).value(0);

    // Cancel, the default answer, keeps everything.
    const QStringList rowsBefore = allDatabaseRows(db());
    AskedQuestion asked;
    replyToNextQuestion(&frame, QuestionReply::Cancel, &asked);
    QVERIFY(merchantClick(remove));
    TM_TRY_COMPARE(asked.count, 1);
    QCOMPARE(asked.text, question);
    QCOMPARE(asked.defaultButton, QMessageBox::Cancel);
    QCOMPARE(listing->view()->count(), withReduced ? 2 : 1);
    QCOMPARE(allDatabaseRows(db()), rowsBefore);

    // Yes removes the rule; the prices stay as stored, the products that named it now name none.
    QStringList productsAfter = storedProducts();
    if (removed == 0) {
        productsAfter.replaceInStrings(QStringLiteral("/%1").arg(standard), QStringLiteral("/NULL"));
    } else {
        productsAfter.replaceInStrings(QStringLiteral("/%1").arg(reduced), QStringLiteral("/NULL"));
    }
    replyToNextQuestion(&frame, QuestionReply::Yes, &asked);
    QVERIFY(merchantClick(remove));
    TM_TRY_COMPARE(asked.count, 2);
    QCOMPARE(taxRuleCount(), withReduced ? 1 : 0);
    QCOMPARE(storedProducts(), productsAfter);
    QString name;
    double rate = -1;
    const bool hasDefault = ModuleTaxRule::getTaxRateForShopZone(db(), name, rate, -1);
    QCOMPARE(hasDefault ? name : QString(), defaultAfter);
    frame.done(QDialog::Accepted);
}

void TestTaxRuleRemoval::moveToFirstPlaceAsks_data()
{
    QTest::addColumn<bool>("byDrag"); // else Ctrl+Up on the selected tile
    QTest::addColumn<QuestionReply>("reply");
    QTest::newRow("dragged, cancel") << true << QuestionReply::Cancel;
    QTest::newRow("dragged, box closed") << true << QuestionReply::CloseWindow;
    QTest::newRow("dragged, yes") << true << QuestionReply::Yes;
    QTest::newRow("ctrl+up, escape") << false << QuestionReply::Escape;
    QTest::newRow("ctrl+up, yes") << false << QuestionReply::Yes;
}

void TestTaxRuleRemoval::moveToFirstPlaceAsks()
{
    QFETCH(bool, byDrag);
    QFETCH(QuestionReply, reply);
    const long long standard = storeTaxRule(db(), QStringLiteral("Standard"), 20.0);
    const long long reduced = storeTaxRule(db(), QStringLiteral("Reduced"), 5.5);
    const long long zero = storeTaxRule(db(), QStringLiteral("Zero"), 0.0);
    QVERIFY(standard > 0 && reduced > 0 && zero > 0);
    DocumentGlobalShopParameters parameters(db(), -1);
    parameters.setIdDefaultTaxRule(standard);
    QVERIFY(parameters.saveAndMarkAsUpdated());
    // Two products priced by the default rule; those naming a rule keep theirs.
    for (double price : {10.0, 24.17})
        QVERIFY(storeProduct(price, -1) > 0);
    QVERIFY(storeProduct(100.0, standard) > 0);
    QVERIFY(storeProduct(4.2, zero) > 0);
    const QStringList products = storedProducts();

    FrameEditionTaxes frame(nullptr);
    QVERIFY(showOnScreen(&frame));
    MoveableIconView* view = frame.page()->listing()->view();
    QCOMPARE(view->count(), 3);
    // The order before the move that asks: Cancel puts it back.
    QList<MoveableIconItem*> order = view->items();
    MoveableIconItem* moved = view->itemAt(2);
    QCOMPARE(qobject_cast<WidgetTaxRuleItem*>(moved)->settings().ruleName(), QStringLiteral("Zero"));

    AskedQuestion asked;
    replyToNextQuestion(&frame, reply, &asked);
    if (byDrag) {
        // Pressed on the third tile, dragged over the second to the first, dropped there: through
        // the window, which carries the pressed button to the tile.
        QWindow* window = frame.windowHandle();
        const auto inWindow = [&frame](QWidget* tile) { return tile->mapTo(&frame, tile->rect().center()); };
        QVERIFY(reachForMerchant(moved, QPoint(), "drag", __FILE__, __LINE__));
        const QList<QPoint> places{inWindow(view->itemAt(1)), inWindow(view->itemAt(0))};
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, inWindow(moved));
        for (const QPoint& over : places)
            QTest::mouseMove(window, over);
        // Nothing is asked while the tile is carried.
        QCOMPARE(asked.count, 0);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, places.last());
    } else {
        QVERIFY(merchantClick(moved));
        for (int i = 0; i < 2; ++i) {
            QVERIFY(merchantKey(Qt::Key_Up, Qt::ControlModifier));
            // Moved to the second place: the default stays, nothing is asked.
            if (i == 0) {
                QCOMPARE(asked.count, 0);
                order = view->items();
            }
        }
    }
    TM_TRY_COMPARE(asked.count, 1);
    QCOMPARE(asked.text, QStringLiteral("Make \"Zero\" the shop's default tax rule, in place of \"Standard\"?\n\n"
                                        "2 products are priced by the default rule.\n\nTheir prices excluding tax stay "
                                        "as they are; their prices including tax then follow the default rule, "
                                        "\"Zero\"."));
    QCOMPARE(asked.defaultButton, QMessageBox::Cancel);
    const bool accepted = reply == QuestionReply::Yes;
    QCOMPARE(view->itemAt(0), accepted ? moved : order.first());
    if (!accepted)
        QCOMPARE(view->items(), order);
    QCOMPARE(DocumentGlobalShopParameters(db(), -1).idDefaultTaxRule(), accepted ? zero : standard);
    QCOMPARE(storedProducts(), products);
    frame.done(QDialog::Accepted);

    // Reopened, the frame shows the default rule first.
    FrameEditionTaxes reopened(nullptr);
    QCOMPARE(qobject_cast<WidgetTaxRuleItem*>(reopened.page()->listing()->view()->itemAt(0))->document()->sqlId(),
             accepted ? zero : standard);
    reopened.done(QDialog::Rejected);
}

TM_REGISTER_TEST(TestTaxRuleRemoval);
#include "tst_tax_rule_removal.moc"
