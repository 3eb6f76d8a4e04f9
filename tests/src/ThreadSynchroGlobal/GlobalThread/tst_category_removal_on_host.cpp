// A category holding products removed in the categories window of the demo fashion shop
// installed on its host (FTP, Apache with mod_php, MariaDB on 127.0.0.1): after the next
// synchronisation the shop's database holds each of its products in a category, another of the
// product's own where it had one, else the parent category, as default category and as link.
#include "CategoryRemoval.h"
#include "DanglingRows.h"
#include "DemoShopOnHost.h"
#include "ShopServerFixture.h"
#include "TestRegistry.h"

#include "ConnexionWalletManager.h"
#include "NetSqlTable.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Used both to install the shop and to answer the client's sign-ins, so the two cannot drift
// apart.
const QString HOST_PASSWORD = QStringLiteral("Categories-adm1n-of-the-shop");
// Names the shop's folder and also its database: shopRows passes it as the schema to query.
const QString HOST_FOLDER = QStringLiteral("catshop");

} // namespace

class TestCategoryRemovalOnHost : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void productsKeepTheirPlaceOnTheShop();

private:
    const LocalSqlDatabase* db() const { return ProjectShop::instance()->activeLocalDB(); }
    // The unique id of a local row of `table`.
    QString unid(const NetSqlTable* table, long long id) const;
    // Rows of a query on the shop's database, "{p}" standing for its tables' prefix.
    QStringList shopRows(const QString& sql);

    QTemporaryDir mDir;
    ShopServerFixture mServers;
    ServerSettings mSettings;
};

void TestCategoryRemovalOnHost::initTestCase()
{
    TM_VERIFY_ON_HOST(installDemoShopOnHost(mServers, mDir, HOST_FOLDER, HOST_PASSWORD, &mSettings));
    answerSignInsWith(HOST_PASSWORD);
    // The wallet is given a copy, so mSettings stays as the installation filled it.
    ServerSettings connexion = mSettings;
    QVERIFY(ConnexionWalletManager().save(connexion));
}

void TestCategoryRemovalOnHost::cleanupTestCase()
{
    // There is no local database when the installation failed before a project was opened. The
    // check needs the project, so it comes before the shop is left.
    if (db())
        verifyNoDanglingRows();
    leaveDemoShopOnHost(mServers);
}

// The unique id is what identifies a row in both the local and the shop's database, so the test
// compares by it and not by numeric row ids. Gives an empty string when the query fails or finds
// no row, which callers have to check.
QString TestCategoryRemovalOnHost::unid(const NetSqlTable* table, long long id) const
{
    QSqlQuery query(db()->database());
    // Table and column names are put into the text because SQL placeholders can only stand for
    // values; the id itself is bound.
    query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                      .arg(table->getField(NetSqlTable::FIELD_UNID_CREATION)->sqlName(), table->sqlName(),
                           table->fieldId()->sqlName()));
    query.addBindValue(id);
    return query.exec() && query.next() ? query.value(0).toString() : QString();
}

QStringList TestCategoryRemovalOnHost::shopRows(const QString& sql)
{
    const QString links = categoryLinkTableOf(db())->sqlName();
    // Finds the link table under its full name on the shop to learn the prefix. The backslash
    // makes the underscore literal, since a bare one in LIKE matches any character.
    const QString table = mServers.database()
                              .rows(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE "
                                                   "table_schema = '%1' AND table_name LIKE '%\\_%2'")
                                        .arg(HOST_FOLDER, links))
                              .value(0);
    // Cuts the known name off the end and keeps the underscore: a table "abc_links" with the local
    // name "links" leaves 9 - 5 = 4 characters, "abc_", which replaces each "{p}".
    return mServers.database().rows(QString(sql).replace("{p}", table.left(table.size() - links.size())), HOST_FOLDER);
}

void TestCategoryRemovalOnHost::productsKeepTheirPlaceOnTheShop()
{
    // A dress that is an accessory too; the other dress is in its dresses' category only.
    const long long accessories = categoryNamed(db(), QStringLiteral("Accessoires"));
    const long long women = categoryNamed(db(), QStringLiteral("Femme"));
    const long long dresses = categoryNamed(db(), QStringLiteral("Robes"));
    const long long onlyDress = productWithReference(db(), QStringLiteral("FW-DR-01"));
    const long long alsoAccessory = productWithReference(db(), QStringLiteral("FW-DR-02"));
    for (long long id : {accessories, women, dresses, onlyDress, alsoAccessory})
        QVERIFY(id > 0);
    // Gives this dress a second category before the removal, so the two products cover both cases:
    // one has another category to fall back on, the other only the parent.
    QVERIFY(linkProductToCategory(db(), alsoAccessory, accessories));
    const NetSqlTable* categories = db()->base_modele()->getNsTable(TableCategory::TABLE_NAME);
    // Read now because the local row goes with the removal, and the last check still needs the id
    // to look for the category on the shop.
    const QString dressesUnid = unid(categories, dresses);

    const CategoryRemovalRun run = removeCategoriesAsMerchant({dresses}, Qt::Key_Y);
    QVERIFY2(run.problem.isEmpty(), qPrintable(run.problem));
    QCOMPARE(run.questions.size(), 1);
    QCOMPARE(run.result, int(QDialog::Accepted));

    QString why;
    // The removal has so far been made on the client only; this carries it to the shop's database,
    // which the checks below read.
    QVERIFY2(synchroniseAsDashboard(mServers, &why), qPrintable(why));

    const TableProduct* products = productTableOf(db());
    const TableRelation* links = categoryLinkTableOf(db());
    const QString unidColumn = products->getField(NetSqlTable::FIELD_UNID_CREATION)->sqlName();
    // Stands for the id column of products and categories alike in the queries below, so both
    // tables must name that column the same.
    const QString idColumn = products->fieldId()->sqlName();
    // The five arguments fill %1 to %5, leaving %6 for the product's unique id, which the loop
    // supplies. linksOf does the same with seven arguments and %8.
    const QString defaultOf = QStringLiteral("SELECT c.%1 FROM {p}%2 p JOIN {p}%3 c ON c.%4 = p.%5 WHERE p.%1 = '%6'")
                                  .arg(unidColumn, products->sqlName(), categories->sqlName(), idColumn,
                                       products->fieldDefaultCategory()->sqlName());
    const QString linksOf = QStringLiteral("SELECT c.%1 FROM {p}%2 r JOIN {p}%3 p ON p.%4 = r.%5 "
                                           "JOIN {p}%6 c ON c.%4 = r.%7 WHERE p.%1 = '%8' ORDER BY c.%1")
                                .arg(unidColumn, links->sqlName(), products->sqlName(), idColumn,
                                     links->fieldLinkTable(products)->sqlName(), categories->sqlName(),
                                     links->fieldLinkTable(categories)->sqlName());
    // Each product with the category it must end up in: the parent for the dress that had no
    // other, its own second category for the accessory.
    const QList<QPair<long long, long long>> expected{{onlyDress, women}, {alsoAccessory, accessories}};
    for (const auto& product : expected) {
        const QString productUnid = unid(products, product.first);
        const QString categoryUnid = unid(categories, product.second);
        // An empty id would match no real row and make the comparisons below misleading, so it is
        // ruled out first.
        QVERIFY(!productUnid.isEmpty() && !categoryUnid.isEmpty());
        QCOMPARE(shopRows(defaultOf.arg(productUnid)), QStringList{categoryUnid});
        // The whole list is compared, so a leftover link to another category or a duplicate link
        // fails as well as a missing one.
        QCOMPARE(shopRows(linksOf.arg(productUnid)), QStringList{categoryUnid});
    }
    // No product of the shop is left outside every category, and the category is gone.
    QCOMPARE(shopRows(QStringLiteral("SELECT COUNT(*) FROM {p}%1 p WHERE p.%2 IS NULL OR NOT EXISTS "
                                     "(SELECT 1 FROM {p}%3 r WHERE r.%4 = p.%5)")
                          .arg(products->sqlName(), products->fieldDefaultCategory()->sqlName(), links->sqlName(),
                               links->fieldLinkTable(products)->sqlName(), idColumn)),
             QStringList{"0"});
    // Counts rows by the id saved before the removal, so the category's row must really be gone
    // from the shop, not merely unused.
    QCOMPARE(shopRows(QStringLiteral("SELECT COUNT(*) FROM {p}%1 WHERE %2 = '%3'")
                          .arg(categories->sqlName(), unidColumn, dressesUnid)),
             QStringList{"0"});
}

TM_REGISTER_TEST(TestCategoryRemovalOnHost);
#include "tst_category_removal_on_host.moc"
