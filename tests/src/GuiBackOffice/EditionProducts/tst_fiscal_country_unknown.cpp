// A new shop opened under the C locale has no fiscal country: every price with tax would equal
// the price without tax. Until the country is chosen, the product editor and the products list
// show the price with tax as unknown, with the reason, and the check-up names it.
#include "TestFiles.h"
#include "TestRegistry.h"
#include "ShopModuleRecords.h"
#include "ProductsListCell.h"

#include "DocumentGlobalShopParameters.h"
#include "DocumentProduct.h"
#include "FinalShopCheckup.h"
#include "FormProduct.h"
#include "FrameEditOneProduct.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LineEdit.h"
#include "MarketDatabaseModel.h"
#include "ProjectShop.h"
#include "TabPrice.h"
#include "TableProduct.h"

#include <QLabel>
#include <QLocale>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Runs one product through the same shop twice, before and after a fiscal country is stored. The
// setup opens a shop in a temporary folder, the test saves a product under a 20% tax rule, and
// shown() collects what the merchant would see of its prices. Each call of shown() loads the
// product again and builds a new editor, so the second reading can't reuse widgets from the first.
// The two readings and the check-up's messages are then compared with the expected texts.
class TstFiscalCountryUnknown : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void priceWithTaxUnknownUntilTheCountryIsChosen();

private:
    const LocalSqlDatabase* fiscalDb() const { return ProjectShop::instance()->activeLocalDB(); }
    // The prices page's including-tax field, its note, and the products list's price column.
    struct Shown
    {
        QString including;
        bool includingEnabled;
        // True only if the label is visible and its text is the fiscal country message, so another
        // note doesn't count.
        bool noteVisible;
        QString listed;
    };
    Shown shown(long long productId);

    std::unique_ptr<QTemporaryDir> mDir;
    // Default-constructed with the test object, it holds the default locale from before
    // initTestCase() changes it, for cleanupTestCase() to put back.
    QLocale mLocale;
};

void TstFiscalCountryUnknown::initTestCase()
{
    mDir.reset(new QTemporaryDir());
    QVERIFY(mDir->isValid());
    useTestFolders(mDir->path());
    MarketDatabaseModel::initSettingsNexaDBForShop();
    // Must come before the project opens: the new shop has no fiscal country because the default
    // locale is C at that moment.
    QLocale::setDefault(QLocale::c());
    const QString path = mDir->path() + QStringLiteral("/shop/");
    QDir().mkpath(path);
    QVERIFY(ProjectShop::instance()->openProject(path, true, nullptr));
    FormProduct::setDefaultCurrency(QStringLiteral("EUR"));
}

void TstFiscalCountryUnknown::cleanupTestCase()
{
    QLocale::setDefault(mLocale);
    ProjectShop::instance()->closeProject();
}

TstFiscalCountryUnknown::Shown TstFiscalCountryUnknown::shown(long long productId)
{
    DocumentProduct product(fiscalDb(), GlobalNexaDBEventDispatcher::currentIdLang());
    if (!product.load(productId))
        return {};
    FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
    auto* tab = frame.findChild<TabPrice*>();
    // The editor may not hold a prices page yet; one is then added, and the properties are
    // retrieved again so that its fields are filled.
    if (!tab) {
        tab = new TabPrice(&frame, frame.document());
        frame.tabWidget()->addTab(tab, QStringLiteral("Prices"));
        frame.retrieveProperties();
    }
    // isVisible() is true only when every ancestor is shown too, so the page must be current and
    // the frame shown before the note is read.
    frame.tabWidget()->setCurrentWidget(tab);
    frame.show();
    auto* including = tab->findChild<LineEdit*>(QStringLiteral("edit_amount_ttc"));
    auto* note = tab->findChild<QLabel*>(QStringLiteral("label_tax_unknown"));

    const QString listed = productsListCell(productId, 3);
    // An empty field is read through its placeholder, so a price and a text standing in for it
    // arrive in the same string.
    return {including->text().isEmpty() ? including->placeholderText() : including->text(), including->isEnabled(),
            note->isVisible() && note->text() == DocumentGlobalShopParameters::messageFiscalCountryUnknown(), listed};
}

void TstFiscalCountryUnknown::priceWithTaxUnknownUntilTheCountryIsChosen()
{
    // Checks the starting state: with a country already set, the first half would prove nothing.
    QVERIFY(!DocumentGlobalShopParameters(fiscalDb(), -1).hasFiscalCountry());
    const long long rule = storeTaxRule(fiscalDb(), QStringLiteral("France 20"), 20);
    QVERIFY(rule > 0);
    DocumentProduct product(fiscalDb(), GlobalNexaDBEventDispatcher::currentIdLang());
    product.setValue(FormProduct::F_TYPE_PRODUCT, FormProduct::TYPE_PRODUCT_STANDARD);
    product.setValue(FormProduct::F_LOC_NAME, QStringLiteral("Lamp"));
    product.setValue(FormProduct::F_PRICE, 49.90);
    product.setValue(dynamic_cast<const TableProduct*>(product.mainTable())->fieldTaxRule()->name(), rule);
    // Saved here because shown() loads the product from the database by its id.
    QVERIFY(product.saveAndMarkAsUpdated());

    Shown before = shown(product.sqlId());
    QCOMPARE(before.including, QCoreApplication::translate("PriceFieldSynchronizerAccordingTax", "unknown"));
    QVERIFY(!before.includingEnabled);
    QVERIFY(before.noteVisible);
    QCOMPARE(before.listed, QStringLiteral("49.90 EUR ")
                                + QCoreApplication::translate("DBViewProducts", "unknown: no shop country"));
    QStringList advice;
    for (const ShopCheckupMessage& message : FinalShopCheckupHelper::checkup(fiscalDb(), nullptr))
        advice << message.message();
    QVERIFY(advice.contains(DocumentGlobalShopParameters::messageFiscalCountryUnknown()));

    {
        DocumentGlobalShopParameters parameters(fiscalDb(), -1);
        parameters.setShopZoneFiscal(DeliveryZoneIdentifier(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY, QStringLiteral("fr")));
        QVERIFY(parameters.saveAndMarkAsUpdated());
    }
    Shown after = shown(product.sqlId());
    // 49.90 plus 20% is 49.90 x 1.20 = 59.88.
    QCOMPARE(after.including, QStringLiteral("59.88"));
    QVERIFY(after.includingEnabled);
    QVERIFY(!after.noteVisible);
    QCOMPARE(after.listed, QStringLiteral("49.90 EUR 59.88 EUR"));
    // Without this the message gathered before the country was set would still be in the list and
    // fail the last check.
    advice.clear();
    for (const ShopCheckupMessage& message : FinalShopCheckupHelper::checkup(fiscalDb(), nullptr))
        advice << message.message();
    QVERIFY(!advice.contains(DocumentGlobalShopParameters::messageFiscalCountryUnknown()));
}

TM_REGISTER_TEST(TstFiscalCountryUnknown);
#include "tst_fiscal_country_unknown.moc"
