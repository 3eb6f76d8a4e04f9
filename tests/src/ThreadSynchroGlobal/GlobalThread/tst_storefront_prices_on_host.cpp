// The storefront's prices on the demo fashion shop installed on its host (FTP, Apache with
// mod_php, MariaDB on 127.0.0.1): after a synchronisation, the home page shows each price in the
// currency's decimals as the shop's setting "How the shop shows prices" (chosen on the taxes
// page) says, with tax computed
// by the one rule from the stored price without tax and the product's tax rule (20 % in the
// demo's country), ties on half a cent rounded up; no price on the page has more decimals.
#include "ConditionWait.h"
#include "DanglingRows.h"
#include "DemoShopOnHost.h"
#include "MerchantClicks.h"
#include "ShopServerFixture.h"
#include "TestRegistry.h"

#include "ConnexionWalletManager.h"
#include "DocumentGlobalShopParameters.h"
#include "DocumentModuleGlobalSerializableWrapper.h"
#include "DocumentProduct.h"
#include "FormProduct.h"
#include "FrameEditionTaxes.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "HTTPCurl.h"
#include "ModuleGlobalSerializableSettings.h"
#include "ModuleTaxRule.h"
#include "ProjectShop.h"
#include "TableProduct.h"
#include "WidgetEditionTaxes.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString PRICES_HOST_PASSWORD = QStringLiteral("Prices-adm1n-of-the-shop");
const QString PRICES_HOST_FOLDER = QStringLiteral("pricesshop");
// Stored prices without tax, and the products' names on the page.
const double STOREFRONT_STORED[] = {59.90, 4.1625, 1.2125};

QString storefrontProductName(double price)
{
    return QStringLiteral("Priced %1").arg(price, 0, 'f', 4);
}

} // namespace

class TestStorefrontPricesOnHost : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup() { verifyNoDanglingRows(); }
    void pricesAsTheSettingSays_data();
    void pricesAsTheSettingSays();

private:
    const LocalSqlDatabase* db() const { return ProjectShop::instance()->activeLocalDB(); }
    // The home page's prices by product name, and all of them.
    bool readStorefront(QHash<QString, QString>& byName, QStringList& all, QString* why) const;

    QTemporaryDir mDir;
    ShopServerFixture mServers;
    ServerSettings mSettings;
};

void TestStorefrontPricesOnHost::initTestCase()
{
    TM_VERIFY_ON_HOST(installDemoShopOnHost(mServers, mDir, PRICES_HOST_FOLDER, PRICES_HOST_PASSWORD, &mSettings));
    answerSignInsWith(PRICES_HOST_PASSWORD);
    // The wallet holds the connection, as on the merchant's computer after the installation:
    // the changed settings file is sent with it.
    ServerSettings connexion = mSettings;
    QVERIFY(ConnexionWalletManager().save(connexion));
    const DocumentGlobalShopParameters parameters(db(), -1);
    QCOMPARE(parameters.currency(), QStringLiteral("EUR"));
    // The demo's default tax rule: 20 % in the shop's country.
    const long long rule = parameters.idDefaultTaxRule();
    QVERIFY(rule > 0);
    double rate = -1;
    QVERIFY(ModuleTaxRule::computeTaxRateForCurrentShopZone(db(), rule, rate));
    QCOMPARE(rate, 20.0);
    const QString taxRuleField =
        static_cast<const TableProduct*>(db()->base_modele()->getNsTable(TableProduct::TABLE_NAME))->fieldTaxRule()->name();
    for (const double price : STOREFRONT_STORED) {
        DocumentProduct product(db(), GlobalNexaDBEventDispatcher::currentIdLang());
        product.setValue(FormProduct::F_TYPE_PRODUCT, int(FormProduct::TYPE_PRODUCT_STANDARD));
        product.setValue(FormProduct::F_LOC_NAME, storefrontProductName(price));
        product.setValue(FormProduct::F_PRICE, price);
        product.setValue(taxRuleField, rule);
        QVERIFY(product.saveAndMarkAsUpdated());
    }
}

void TestStorefrontPricesOnHost::cleanupTestCase()
{
    ConnexionWalletManager().remove(mSettings.connexionId());
    leaveDemoShopOnHost(mServers);
}

bool TestStorefrontPricesOnHost::readStorefront(QHash<QString, QString>& byName, QStringList& all, QString* why) const
{
    HTTPCurl http;
    QByteArray body;
    http.getData(mSettings.publicFullAdress() + QStringLiteral("shop_index.php"), body);
    const QString page = QString::fromUtf8(body);
    if (http.HTTPResponseCode() != 200) {
        *why = QStringLiteral("the storefront answered %1: %2\n%3").arg(http.HTTPResponseCode()).arg(page, mServers.apacheLog());
        return false;
    }
    static const QRegularExpression item(
        QStringLiteral("<li class=\"product\"><span class=\"name\">([^<]*)</span> <span class=\"price\">([^<]*)</span></li>"));
    for (auto match = item.globalMatch(page); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        byName.insert(found.captured(1), found.captured(2));
        all << found.captured(2);
    }
    if (all.isEmpty()) {
        *why = QStringLiteral("no product on the storefront: ") + page;
        return false;
    }
    return true;
}

void TestStorefrontPricesOnHost::pricesAsTheSettingSays_data()
{
    QTest::addColumn<int>("display");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("including tax (the default)")
        << int(ShopDesignPrices::DISPLAY_TTC) << QStringList{"71.88 EUR", "5.00 EUR", "1.46 EUR"};
    QTest::newRow("including tax, marked")
        << int(ShopDesignPrices::DISPLAY_TTC_SUFFIX)
        << QStringList{"71.88 EUR incl. tax", "5.00 EUR incl. tax", "1.46 EUR incl. tax"};
    QTest::newRow("excluding tax, marked")
        << int(ShopDesignPrices::DISPLAY_HT_SUFFIX)
        << QStringList{"59.90 EUR excl. tax", "4.16 EUR excl. tax", "1.21 EUR excl. tax"};
}

void TestStorefrontPricesOnHost::pricesAsTheSettingSays()
{
    QFETCH(int, display);
    QFETCH(QStringList, expected);
    {
        // Chosen on the taxes page, with the keyboard in its focused list, and saved as it closes.
        FrameEditionTaxes frame(nullptr);
        QVERIFY(showOnScreen(&frame));
        QComboBox* combo = frame.page()->comboDisplayPrices();
        frame.activateWindow();
        combo->setFocus(Qt::TabFocusReason);
        TM_TRY_VERIFY(combo->hasFocus());
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < combo->findData(display); ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentData().toInt(), display);
        frame.done(QDialog::Accepted);
    }
    DocumentModuleGlobalSerializableWrapper global(db());
    QVERIFY(global.settings());
    QCOMPARE(global.settings()->designPrices().typeDisplayPrices(), display);
    QString why;
    QVERIFY2(synchroniseAsDashboard(mServers, &why), qPrintable(why));
    QHash<QString, QString> byName;
    QStringList all;
    QVERIFY2(readStorefront(byName, all, &why), qPrintable(why));
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(byName.value(storefrontProductName(STOREFRONT_STORED[i])), expected.at(i));
    // The demo's own products too: two decimals, the suffix the setting asks for.
    const QString suffix = display == ShopDesignPrices::DISPLAY_TTC ? QString()
        : display == ShopDesignPrices::DISPLAY_TTC_SUFFIX          ? QStringLiteral(" incl\\. tax")
                                                                   : QStringLiteral(" excl\\. tax");
    const QRegularExpression shown(QStringLiteral("\\A\\d{1,3}( \\d{3})*\\.\\d{2} EUR%1\\z").arg(suffix));
    for (const QString& price : qAsConst(all))
        QVERIFY2(shown.match(price).hasMatch(), qPrintable(price));
}

TM_REGISTER_TEST(TestStorefrontPricesOnHost);

#include "tst_storefront_prices_on_host.moc"
