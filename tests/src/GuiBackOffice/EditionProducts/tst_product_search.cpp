// The products list's search on a real project: the keyword search through the full-text
// index (fragments, case and accents of any letter in the shop languages, hostile texts), the
// index kept in step with saves, removals and copies and made again for a new folding, and the
// advanced filter (category subtree, creation dates, price) which the frame keeps from one
// opening to the next.
#include "ListPaging.h"
#include "ShopDocumentTypes.h"
#include "ShopDb.h"
#include "TestMain.h"

#include "AdvancedSearchDialog.h"
#include "AdvancedSearchDialogProducts.h"
#include "AdvancedSearchPropertiesProducts.h"
#include "DBView.h"
#include "DBViewModel.h"
#include "DBViewProducts.h"
#include "DocumentCategory.h"
#include "DocumentProduct.h"
#include "FormProduct.h"
#include "FrameEditionProducts.h"
#include "FullTextIndexerRequester.h"
#include "KeywordFolding.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LangRecord.h"
#include "LocalSqlDatabase.h"
#include "MarketDatabaseModel.h"
#include "ModalWidgets.h"
#include "NetSqlDatabase.h"
#include "NetSqlTable.h"
#include "ProjectShop.h"
#include "RelationRecord.h"
#include "TableProduct.h"
#include "TransactionSqlToken.h"
#include "TreeCategoriesWidget.h"
#include "TreeCategoryItem.h"
#include "UserApplicationSettings.h"
#include "MerchantClicks.h"
#include "MerchantTyping.h"
#include "DanglingRows.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>

// Lets criteria travel as columns of the data tables, through addColumn and QFETCH. It has to
// stand at global scope, ahead of their first use.
Q_DECLARE_METATYPE(AdvancedSearchCriteria)

namespace {

// Exists for its side effect: the initialiser runs during static initialisation, so the standard
// paths are already in test mode when the first test starts.
const bool gSearchTestPaths = [] {
    QStandardPaths::setTestModeEnabled(true);
    return true;
}();

const QString PRICE = FormProduct::F_PRICE;
const QString CREATED = NetSqlTable::RESERVED_TIME_CREATION;

// Turns a list into a set, so that results compare without regard to order. Repeated names merge,
// which is why the tests compare the number of rows as well.
QSet<QString> names(const QStringList& list)
{
    return QSet<QString>(list.begin(), list.end());
}

// Gives the names of all rows the view lists at this moment. It waits for the list to be read, has
// every row fetched and then reads the name field of each one. The order is lost, and two rows of
// the same name count as one.
QSet<QString> searchedNames(DBViewProducts& view)
{
    DBViewModel* rows = view.dbView()->model();
    listReadDone(rows);
    // The model fetches on demand, and asking for the last row brings in those before it. With an
    // empty result the index passed is -1, and the searches that expect nothing need an empty set
    // back.
    rows->ensureRowFetched(rows->totalRowCount() - 1);
    QSet<QString> found;
    for (int row = 0; row < rows->fetchedRowCount(); ++row)
        found << rows->rowValue(row, FormProduct::F_LOC_NAME).toString();
    return found;
}

// An ISO text without an offset is read as local time. The seeds and the bounds of the filter both
// come through here, so they agree in whatever time zone the test runs.
QDateTime at(const QString& text)
{
    return QDateTime::fromString(text, Qt::ISODate);
}

// Builds a criteria whose sides can each be open: an invalid QVariant switches that bound off, and
// the number passed with it then carries no meaning. interval(PRICE, KIND_NUMBER, QVariant(), 2.5)
// means "up to 2.5".
AdvancedSearchCriteria interval(const QString& field, AdvancedSearchCriteria::Kind kind, const QVariant& from,
                                const QVariant& to)
{
    AdvancedSearchCriteria criteria(field, kind);
    // Criteria hold their bounds as numbers, so dates become milliseconds since the epoch, the
    // unit in which product() writes the creation time.
    const auto number = [kind](const QVariant& value) {
        return kind == AdvancedSearchCriteria::KIND_DATE_TIME ? double(value.toDateTime().toMSecsSinceEpoch())
                                                              : value.toDouble();
    };
    criteria.setMinimum(from.isValid(), number(from));
    criteria.setMaximum(to.isValid(), number(to));
    return criteria;
}

} // namespace

// All tests share one project, one view and the twenty products made in initTestCase. Each test
// therefore has to give back what it changes: search text and filter emptied, products of its own
// removed. The selection test counts exactly twenty rows.
class TestProductSearch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void keywordSearch_data();
    void keywordSearch();
    void searchIgnoresAccentsAndCase_data();
    void searchIgnoresAccentsAndCase();
    void indexFollowsSaveRemoveDuplicate();
    void indexBuiltWhenOpened();
    void indexMadeAgainForANewFolding_data();
    void indexMadeAgainForANewFolding();
    void advancedFilter_data();
    void advancedFilter();
    void filterSurvivesReopeningFrame();
    void searchHidingTheSelectionSelectsNothing();
    void priceBoundsTypedWithACommaOrAPoint_data();
    void priceBoundsTypedWithACommaOrAPoint();
    void priceBoundsInCurrencyDecimals_data();
    void priceBoundsInCurrencyDecimals();

private:
    long long category(const QString& name, long long parent);
    long long product(const QString& name, const QString& reference, double price = 1,
                      const QList<long long>& categories = {}, const QDateTime& created = QDateTime());
    int keywordCount(const QString& text);

    QTemporaryDir mFolder;
    // Category ids by name, so that the data tables can name categories before the project gives
    // them ids.
    QMap<QString, long long> mCategories;
    // Owns the view through Qt's parent relation; releasing the window deletes it.
    std::unique_ptr<QWidget> mWindow;
    // Not owned, and not to be used once mWindow has been reset.
    DBViewProducts* mView = nullptr;
};

// Saves one category in the current language and gives its id, or -1 when the save is refused.
// Parents have to be created before their children, because the parent's id is needed here.
long long TestProductSearch::category(const QString& name, long long parent)
{
    DocumentCategory category(db(), lang());
    category.setLocalizedName(name);
    category.setParentCategoryId(parent);
    return category.saveAndMarkAsUpdated() ? category.sqlId() : -1;
}

// Saves one product and gives its id, or -1 as soon as a step fails. The first category becomes
// the default one and the others become links, so {hats} has no link at all, while {shirts,
// shirts} is both default and linked.
long long TestProductSearch::product(const QString& name, const QString& reference, double price,
                                     const QList<long long>& categories, const QDateTime& created)
{
    DocumentProduct product(db(), lang());
    product.setValue(FormProduct::F_LOC_NAME, name);
    product.setValue(TableProduct::F_REFERENCE, reference);
    product.setValue(PRICE, price);
    // With no category the foreign key is left alone; that is how "Pen" stays outside the tree.
    if (!categories.isEmpty())
        product.setIdToForeignKey(CATEGORY, categories.first());
    if (!product.saveAndMarkAsUpdated())
        return -1;
    // The first category is the default one only: found without a link.
    for (long long id : categories.mid(1)) {
        RelationRecord link(db());
        // The link runs from the category to the product, and it needs the product's id, so the
        // product must have been saved before.
        if (!link.linkDocToDoc(DocumentID(CATEGORY, id), DocumentID(PRODUCT, product.sqlId()))
            || !link.saveAndMarkAsUpdated())
            return -1;
    }
    // The creation time is set in SQL after the save, which lets the seeds have dates in the past.
    // Without a valid date the row keeps what the save gave it.
    if (created.isValid()) {
        const NetSqlTable* table = db()->base_modele()->getNsTable(TableProduct::TABLE_NAME);
        QSqlQuery query(db()->database());
        query.prepare(QStringLiteral("UPDATE ") + table->sqlName() + QStringLiteral(" SET ")
                      + table->getField(CREATED)->sqlName() + QStringLiteral(" = ? WHERE ")
                      + table->syncId()->sqlName() + QStringLiteral(" = ?"));
        // Stored in milliseconds, to match the bounds made by interval().
        query.addBindValue(created.toMSecsSinceEpoch());
        query.addBindValue(product.sqlId());
        if (!query.exec())
            return -1;
    }
    return product.sqlId();
}

// Searches as the list does and gives the number of rows in the result. The text stays in the view
// afterwards, so callers put an empty one back when they are done.
int TestProductSearch::keywordCount(const QString& text)
{
    mView->setSearchText(text);
    mView->reload();
    return mView->dbView()->model()->totalRowCount();
}

void TestProductSearch::initTestCase()
{
    QVERIFY(mFolder.isValid());
    ProjectShop* project = ProjectShop::instance();
    const QString folder = mFolder.filePath(QStringLiteral("shop"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY2(project->openProject(folder, true, nullptr), qPrintable(project->errorMessage()));
    project->loadLangObjects();
    QVERIFY(!project->langObjects().isEmpty());
    // The view and the documents of all tests work in this language.
    GlobalNexaDBEventDispatcher::setCurrentIdLang(project->langObjects().first().idlang());

    // Root > Clothes > (Shirts, Hats); Root > Mugs.
    TreeCategoriesWidget tree;
    tree.refresh();
    // The tree widget is used here only to learn the root's id: the new project shows a single
    // top-level item.
    QCOMPARE(tree.topLevelItemCount(), 1);
    const long long root = dynamic_cast<TreeCategoryItem*>(tree.topLevelItem(0))->idCategory();
    QVERIFY(root > 0);
    const long long clothes = category(QStringLiteral("Clothes"), root);
    const long long shirts = category(QStringLiteral("Shirts"), clothes);
    const long long hats = category(QStringLiteral("Hats"), clothes);
    const long long mugs = category(QStringLiteral("Mugs"), root);
    QVERIFY(clothes > 0 && shirts > 0 && hats > 0 && mugs > 0);
    // Clothes gets two children and Mugs none, so the filter can be tried on a subtree, on a leaf
    // and on two separate branches.
    mCategories = {{"Root", root}, {"Clothes", clothes}, {"Shirts", shirts}, {"Hats", hats}, {"Mugs", mugs}};

    // The names are all different, since results are compared by name. Prices and dates are picked
    // to lie on the bounds of the filter tests: 10, 15.5 and 20 for prices, Tee and Cap for the
    // dates of 2024.
    const struct
    {
        const char* name;
        const char* reference;
        double price;
        // In the order product() expects, the default category first. Jacket has Mugs as default
        // and a link to Clothes, so it must be found under both.
        QList<long long> categories;
        const char* created;
    } seeds[] = {
        {"Shirt", "S-1", 10, {shirts, shirts}, "2023-05-01T12:00:00"},
        {"Tee", "T-1", 15.5, {clothes, shirts}, "2024-02-10T08:00:00"},
        {"Hat", "H-1", 20, {hats, hats}, "2024-07-01T09:30:00"},
        {"Cap", "K-1", 25, {hats}, "2024-12-31T23:00:00"},
        {"Jacket", "J-1", 80, {mugs, clothes}, "2025-01-01T00:00:00"},
        {"Mug", "M-1", 5, {mugs, mugs}, "2024-06-15T00:00:00"},
        {"Pen", "P-1", 2, {}, "2022-01-01T00:00:00"},
        {"Éclair glacé", "ÉCL-01", 3, {}, "2020-01-01T00:00:00"},
        {"Crème brûlée", "CB-2", 3, {}, "2020-01-01T00:00:00"},
        {"50% off_sale", "PCT-1", 3, {}, "2020-01-01T00:00:00"},
        {"He said \"hi\"", "Q-1", 3, {}, "2020-01-01T00:00:00"},
        {"NEAR(x) AND y* OR z", "OP-1", 3, {}, "2020-01-01T00:00:00"},
        {"a^b:c -d", "OP-2", 3, {}, "2020-01-01T00:00:00"},
        {"O'Brien mug", "O-1", 3, {}, "2020-01-01T00:00:00"},
        {"Écharpe en soie", "FR-1", 3, {}, "2020-01-01T00:00:00"},
        {"Œuvre d'art", "FR-2", 3, {}, "2020-01-01T00:00:00"},
        {"Große Straße", "DE-1", 3, {}, "2020-01-01T00:00:00"},
        {"Müsli", "DE-2", 3, {}, "2020-01-01T00:00:00"},
        {"Camiseta niño", "ES-1", 3, {}, "2020-01-01T00:00:00"},
        {"Café latte", "EN-1", 3, {}, "2020-01-01T00:00:00"},
    };
    for (const auto& seed : seeds) {
        // The literals are read as UTF-8, which the accented names and the reference of "Éclair
        // glacé" need.
        const QString name = QString::fromUtf8(seed.name);
        QVERIFY2(product(name, QString::fromUtf8(seed.reference), seed.price, seed.categories, at(seed.created)) > 0,
                 seed.name);
    }

    mWindow.reset(new QWidget);
    auto* layout = new QVBoxLayout(mWindow.get());
    mView = new DBViewProducts(mWindow.get());
    layout->addWidget(mView);
    // The view is filled after the seeds are stored, and then shown: later tests click in its
    // table and ask whether its filter indicator is visible, which is true only in a shown window.
    mView->initializeDocView();
    mWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mWindow.get()));
}

void TestProductSearch::cleanupTestCase()
{
    // The view goes before the project it reads from is closed.
    mWindow.reset();
    Project::instance()->closeProject();
}

// Every test leaves no row pointing at a missing row.
void TestProductSearch::cleanup()
{
    verifyNoDanglingRows();
}

void TestProductSearch::keywordSearch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    const QString eclair = QString::fromUtf8("Éclair glacé");
    const QString creme = QString::fromUtf8("Crème brûlée");
    // Folded to small letters without accents, "Éclair" becomes "eclair", which contains "lai": a
    // fragment may start in the middle of a word.
    QTest::newRow("fragment of a name") << "lai" << QStringList {eclair};
    QTest::newRow("fragment of a reference") << "cl-0" << QStringList {eclair};
    // Two letters, and one in the next row, are searched like longer fragments; a short text must
    // not be ignored or find everything.
    QTest::newRow("two-letter fragment") << "ug" << QStringList {"Mug", "O'Brien mug"};
    QTest::newRow("one letter") << "j" << QStringList {"Jacket"};
    QTest::newRow("capital accent finds small") << QString::fromUtf8("ÉCLAIR") << QStringList {eclair};
    QTest::newRow("small accent finds capital") << QString::fromUtf8("écl") << QStringList {eclair};
    // Folds to a plain "u" and so finds the five names with a u, with or without an accent: Mug,
    // O'Brien mug, Crème brûlée, Œuvre d'art and Müsli.
    QTest::newRow("one accented capital") << QString::fromUtf8("Û")
                                          << QStringList {"Mug", "O'Brien mug", creme, QString::fromUtf8("Œuvre d'art"),
                                                          QString::fromUtf8("Müsli")};
    // "ÛL" becomes "ul", found only in "brulee".
    QTest::newRow("two accented capitals") << QString::fromUtf8("ÛL") << QStringList {creme};
    QTest::newRow("double quotes") << "\"hi\"" << QStringList {"He said \"hi\""};
    // Quotes also delimit phrases in a full-text query, so a single one would break a query that
    // took the typed text as it is.
    QTest::newRow("lone double quote") << "\"" << QStringList {"He said \"hi\""};
    QTest::newRow("unbalanced quote") << "said \"h" << QStringList {"He said \"hi\""};
    QTest::newRow("single quote") << "'b" << QStringList {"O'Brien mug"};
    QTest::newRow("FTS operators as text") << "NEAR(x) AND y*" << QStringList {"NEAR(x) AND y* OR z"};
    QTest::newRow("star") << "y*" << QStringList {"NEAR(x) AND y* OR z"};
    // Read as an operator this would find Mug and Pen; as plain text no product contains it.
    QTest::newRow("OR is no operator") << "Mug OR Pen" << QStringList {};
    QTest::newRow("caret, colon, minus") << "a^b:c -d" << QStringList {"a^b:c -d"};
    // In full-text syntax this would look for "mug" in one column. Here it is text, and no product
    // holds it.
    QTest::newRow("column filter") << "doc_text:mug" << QStringList {};
    QTest::newRow("percent") << "50%" << QStringList {"50% off_sale"};
    // As a LIKE wildcard this would match every product; it must find only the name that contains
    // the sign.
    QTest::newRow("lone percent") << "%" << QStringList {"50% off_sale"};
    QTest::newRow("underscore") << "f_s" << QStringList {"50% off_sale"};
    // A text made of a NUL alone finds nothing, rather than counting as an empty search that lists
    // everything.
    QTest::newRow("NUL") << QString(QChar(0)) << QStringList {};
    // The text must not be cut at the NUL: "Mu" alone would find Mug, O'Brien mug and Müsli.
    QTest::newRow("NUL inside") << QStringLiteral("Mu") + QChar(0) + QStringLiteral("g") << QStringList {};
    // The reference and the name are two values: no fragment runs from one into the other.
    QTest::newRow("values do not join") << "M-1Mug" << QStringList {};
    // 0x1f is the character that stands between reference and name in the indexed text, as the
    // folding test below writes it. Typing it must not allow a match that runs across the two.
    QTest::newRow("unit separator between values") << QStringLiteral("M-1") + QChar(0x1f) + QStringLiteral("Mug")
                                                    << QStringList {};
}

// Typed with or without accents, in capitals or not, a word finds what its accented form finds,
// and the list shows the names as stored.
void TestProductSearch::searchIgnoresAccentsAndCase_data()
{
    // Each row holds several spellings that must give the same result, so one row covers capitals,
    // small letters, accented and plain forms.
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("expected");
    // Reads each literal as UTF-8, in the order given.
    const auto utf8 = [](std::initializer_list<const char*> texts) {
        QStringList list;
        for (const char* text : texts)
            list << QString::fromUtf8(text);
        return list;
    };
    QTest::newRow("French accent") << utf8({"écharpe", "Écharpe", "ECHARPE", "echarpe", "ÉCHARPE EN"})
                                   << utf8({"Écharpe en soie"});
    // Two letters are enough to check a word being typed: "ec" begins both "echarpe" and "eclair",
    // and no other seed contains it.
    QTest::newRow("French accent typed from the start") << utf8({"éc", "ÉC", "ec", "Ec"})
                                                        << utf8({"Écharpe en soie", "Éclair glacé"});
    // The ligature folds to two letters, so "œ" and "oe" are the same search, in either direction.
    QTest::newRow("French ligature") << utf8({"œuvre", "Œuvre", "oeuvre", "OEUVRE", "œ", "oe"}) << utf8({"Œuvre d'art"});
    // "ß" folds to "ss": "Straße" becomes "strasse" and matches all six spellings.
    QTest::newRow("German sharp s") << utf8({"Straße", "strasse", "STRASSE", "straße", "ß", "ss"})
                                    << utf8({"Große Straße"});
    QTest::newRow("German umlaut") << utf8({"Müsli", "musli", "MÜSLI", "MUSLI"}) << utf8({"Müsli"});
    QTest::newRow("Spanish tilde") << utf8({"niño", "nino", "NIÑO", "Niño"}) << utf8({"Camiseta niño"});
    QTest::newRow("English loanword") << utf8({"café", "CAFE", "cafe", "Café", "CAFÉ LATTE"}) << utf8({"Café latte"});
    QTest::newRow("in a reference") << utf8({"ÉCL-0", "ecl-0", "Ecl"}) << utf8({"Éclair glacé"});
}

void TestProductSearch::searchIgnoresAccentsAndCase()
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, expected);
    for (const QString& text : typed) {
        // The count comes first because the set of names would hide a product listed twice.
        QCOMPARE(keywordCount(text), expected.size());
        QCOMPARE(searchedNames(*mView), names(expected));
    }
    // Empties the search for the next test; without this its text would still narrow the list.
    mView->setSearchText(QString());
}

void TestProductSearch::keywordSearch()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    // Count and names are both compared: the count catches a doubled row, the names catch a wrong
    // one.
    QCOMPARE(keywordCount(text), expected.size());
    QCOMPARE(searchedNames(*mView), names(expected));
    mView->setSearchText(QString());
}

void TestProductSearch::indexFollowsSaveRemoveDuplicate()
{
    // A product of its own, with words no seed contains, so the counts below concern it and its
    // copy alone. Both are removed at the end, and the twenty seeds remain.
    const long long id = product(QStringLiteral("Quokka lamp"), QStringLiteral("QL-1"));
    QVERIFY(id > 0);
    QCOMPARE(keywordCount(QStringLiteral("okka")), 1);

    DocumentProduct lamp(db(), lang());
    QVERIFY(lamp.load(id));
    lamp.setValue(FormProduct::F_LOC_NAME, QStringLiteral("Wombat lamp"));
    QVERIFY(lamp.saveAndMarkAsUpdated());
    // After the renaming the old words must be gone from the index, not only the new ones added.
    QCOMPARE(keywordCount(QStringLiteral("okka")), 0);
    QCOMPARE(keywordCount(QStringLiteral("WOMBAT")), 1);

    // A rolled-back save leaves the index as the database is.
    {
        // The token goes out of scope without a commit, which undoes the save made inside the
        // block even though that save reported success.
        TransactionSqlToken token(db());
        DocumentProduct renamed(db(), lang());
        QVERIFY(renamed.load(id));
        renamed.setValue(FormProduct::F_LOC_NAME, QStringLiteral("Platypus lamp"));
        QVERIFY(renamed.saveAndMarkAsUpdated());
    }
    QCOMPARE(keywordCount(QStringLiteral("platypus")), 0);
    QCOMPARE(keywordCount(QStringLiteral("wombat")), 1);

    QMap<QString, QVariant> args;
    // The duplication takes its ids as text in a map of arguments and puts the ids of the copies
    // into the same map under "result".
    args.insert(QStringLiteral("ids"), QVariantList {DocumentID(PRODUCT, id).toString(QString())});
    DBViewProducts::staticRunTaskDuplicationProcess(db(), args, nullptr);
    QCOMPARE(args.value(QStringLiteral("result")).toList().size(), 1);
    // The copy keeps the renamed name, so the original and the copy are both found.
    QCOMPARE(keywordCount(QStringLiteral("wombat")), 2);
    // Only the copy carries this text, and its parentheses are searched as plain characters.
    QCOMPARE(keywordCount(QStringLiteral("copy (1)")), 1);

    QVERIFY(lamp.removeAndMarkAsTrashed());
    QCOMPARE(keywordCount(QStringLiteral("wombat")), 1);
    QCOMPARE(keywordCount(QStringLiteral("QL-1")), 1);  // the copy keeps the reference

    DocumentID copyId;
    // The copy's id comes back as text and is parsed before the copy can be loaded and removed.
    QVERIFY(copyId.fromString(args.value(QStringLiteral("result")).toList().first().toString()));
    DocumentProduct copy(db(), lang());
    QVERIFY(copy.load(copyId.sqlId()));
    QVERIFY(copy.removeAndMarkAsTrashed());
    QCOMPARE(keywordCount(QStringLiteral("wombat")), 0);
    mView->setSearchText(QString());
}

void TestProductSearch::indexBuiltWhenOpened()
{
    // A project from before the index: opening it (the schema update) builds the index.
    QSqlQuery query(db()->database());
    // Drops the whole index table, so what the searches find afterwards comes from the rebuild
    // alone.
    QVERIFY(query.exec(QStringLiteral("DROP TABLE ") + FullTextIndexerRequester::TABLE_NAME));
    Errorable error;
    // db() gives a pointer to const, and updating the schema changes the database, hence the cast.
    QVERIFY2(const_cast<LocalSqlDatabase*>(db())->updateSchema(&error), qPrintable(error.errorMessage()));
    // The index table gives each kind of document its own range of row ids. The start is included
    // and the end excluded, so only the products' entries are counted.
    QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + FullTextIndexerRequester::TABLE_NAME
                       + QStringLiteral(" WHERE rowid >= %1 AND rowid < %2")
                             .arg(FullTextIndexerRequester::firstRowIdOf(PRODUCT))
                             .arg(FullTextIndexerRequester::endRowIdOf(PRODUCT))));
    QVERIFY(query.next());
    QSqlQuery products(db()->database());
    QVERIFY(products.exec(QStringLiteral("SELECT COUNT(*) FROM ")
                          + db()->base_modele()->getNsTable(TableProduct::TABLE_NAME)->sqlName()));
    QVERIFY(products.next());
    // One entry for each product row: fewer would mean products that cannot be found, more would
    // mean leftovers.
    QCOMPARE(query.value(0).toInt(), products.value(0).toInt());
    // The rebuilt index must hold folded names and references, as one kept up by saves does.
    QCOMPARE(keywordCount(QString::fromUtf8("ÉCLAIR")), 1);
    QCOMPARE(keywordCount(QStringLiteral("M-1")), 1);
    mView->setSearchText(QString());
}

// An index made by an earlier version (accents kept in its texts, its folding not recorded or
// another) is made again once, at the opening.
void TestProductSearch::indexMadeAgainForANewFolding_data()
{
    // The two ways an index can be out of date: no folding version on record, or a version other
    // than the current one.
    QTest::addColumn<bool>("recorded");
    QTest::newRow("folding not recorded") << false;
    QTest::newRow("another folding recorded") << true;
}

void TestProductSearch::indexMadeAgainForANewFolding()
{
    QFETCH(bool, recorded);
    const QSqlDatabase connection = db()->database();
    QSqlQuery query(connection);
    // Puts an old-style entry in place of the scarf's: the reference, the separator 0x1f, then the
    // name with its accent kept. The inner quotes make the MATCH a phrase, so a single row is
    // meant, which the next check confirms.
    QVERIFY(query.exec(QStringLiteral("UPDATE %1 SET %2 = 'fr-1%3%4' WHERE %1 MATCH '\"echarpe en soie\"'")
                           .arg(FullTextIndexerRequester::TABLE_NAME, FullTextIndexerRequester::COLUMN_TEXT, QChar(0x1f),
                                QString::fromUtf8("écharpe en soie"))));
    QCOMPARE(query.numRowsAffected(), 1);
    QString problem;
    if (recorded) {
        // Records the version just before the current one, so the test still holds when VERSION is
        // raised.
        QVERIFY2(LocalSqlDatabase::writeFileState(connection, FullTextIndexerRequester::FOLDING_STATE,
                                                  KeywordFolding::VERSION - 1, &problem),
                 qPrintable(problem));
    } else {
        // Removes the record altogether, the state of an index made before versions were kept.
        QVERIFY(query.exec(QStringLiteral("DELETE FROM %1 WHERE name = '%2'")
                               .arg(LocalSqlDatabase::MAKING_TABLE, FullTextIndexerRequester::FOLDING_STATE)));
    }
    const QStringList found {QString::fromUtf8("Écharpe en soie")};
    // The words searched are folded: the old text is found by none.
    QCOMPARE(keywordCount(QString::fromUtf8("écharpe")), 0);

    Errorable error;
    QVERIFY2(const_cast<LocalSqlDatabase*>(db())->updateSchema(&error), qPrintable(error.errorMessage()));
    // With and without accent, and by reference, to show that the whole entry was made again.
    for (const QString& typed : {QString::fromUtf8("écharpe"), QStringLiteral("ECHARPE"), QStringLiteral("fr-1")}) {
        QCOMPARE(keywordCount(typed), 1);
        QCOMPARE(searchedNames(*mView), names(found));
    }
    qint64 version = 0;
    // Tells a version that is not recorded from a recorded 0.
    bool known = false;
    QVERIFY2(LocalSqlDatabase::readFileState(connection, FullTextIndexerRequester::FOLDING_STATE, version, known, &problem),
             qPrintable(problem));
    QVERIFY(known);
    // The new version must be on record, or the index would be made again at every opening.
    QCOMPARE(version, qint64(KeywordFolding::VERSION));
    mView->setSearchText(QString());
}

void TestProductSearch::advancedFilter_data()
{
    QTest::addColumn<QStringList>("categories");
    QTest::addColumn<AdvancedSearchCriteria>("created");
    QTest::addColumn<AdvancedSearchCriteria>("price");
    QTest::addColumn<QStringList>("expected");
    // A null text leaves that side open.
    const auto date = [](const char* from, const char* to) {
        return interval(CREATED, AdvancedSearchCriteria::KIND_DATE_TIME, from ? QVariant(at(from)) : QVariant(),
                        to ? QVariant(at(to)) : QVariant());
    };
    const auto price = [](const QVariant& from, const QVariant& to) {
        return interval(PRICE, AdvancedSearchCriteria::KIND_NUMBER, from, to);
    };
    // Both sides open: the criteria is set, but it limits nothing.
    const AdvancedSearchCriteria anyDate = date(nullptr, nullptr);
    const AdvancedSearchCriteria anyPrice = price(QVariant(), QVariant());
    // The category and all below it: Shirt and Tee come through Shirts, Hat and Cap through Hats,
    // and Jacket through its link to Clothes.
    QTest::newRow("category subtree") << QStringList {"Clothes"} << anyDate << anyPrice
                                      << QStringList {"Shirt", "Tee", "Hat", "Cap", "Jacket"};
    QTest::newRow("leaf category") << QStringList {"Shirts"} << anyDate << anyPrice << QStringList {"Shirt", "Tee"};
    // Mug is both in Mugs by default and linked to it, and must still be listed once; the row
    // count in the test checks that.
    QTest::newRow("two categories") << QStringList {"Shirts", "Mugs"} << anyDate << anyPrice
                                    << QStringList {"Shirt", "Tee", "Mug", "Jacket"};
    // Tee was created exactly at the lower bound and Cap exactly at the upper one. Jacket, an hour
    // later, is out.
    QTest::newRow("created in 2024, bounds included")
        << QStringList {} << date("2024-02-10T08:00:00", "2024-12-31T23:00:00") << anyPrice
        << QStringList {"Tee", "Hat", "Cap", "Mug"};
    QTest::newRow("created from a date") << QStringList {} << date("2024-06-15T00:00:00", nullptr) << anyPrice
                                         << QStringList {"Hat", "Cap", "Jacket", "Mug"};
    // Pen lies exactly on the bound, and the products seeded in 2020 are below it.
    QTest::newRow("created up to a date") << QStringList {} << date(nullptr, "2022-01-01T00:00:00") << anyPrice
                                          << QStringList {"Pen", "Éclair glacé", "Crème brûlée", "50% off_sale",
                                                          "He said \"hi\"", "NEAR(x) AND y* OR z", "a^b:c -d",
                                                          "O'Brien mug", "Écharpe en soie", "Œuvre d'art",
                                                          "Große Straße", "Müsli", "Camiseta niño", "Café latte"};
    // Shirt at 10 and Hat at 20 are on the bounds and belong to the result; Cap at 25 does not.
    QTest::newRow("price range, bounds included") << QStringList {} << anyDate << price(10, 20)
                                                  << QStringList {"Shirt", "Tee", "Hat"};
    // Pen costs 2 and the next cheapest products cost 3, so 2.5 separates them.
    QTest::newRow("price up to") << QStringList {} << anyDate << price(QVariant(), 2.5) << QStringList {"Pen"};
    QTest::newRow("price from") << QStringList {} << anyDate << price(25, QVariant()) << QStringList {"Cap", "Jacket"};
    QTest::newRow("subtree and price range") << QStringList {"Clothes"} << anyDate << price(10, 20)
                                             << QStringList {"Shirt", "Tee", "Hat"};
    // All conditions must hold together: Tee is in the subtree and recent enough but costs 15.5,
    // and Shirt fails on both its date and its price.
    QTest::newRow("subtree, dates and price") << QStringList {"Clothes"} << date("2024-01-01T00:00:00", nullptr)
                                              << price(20, QVariant()) << QStringList {"Hat", "Cap", "Jacket"};
    // Ticking the root is not the same as having no filter: products without a category, like Pen,
    // are left out.
    QTest::newRow("root subtree: every categorised product")
        << QStringList {"Root"} << anyDate << anyPrice << QStringList {"Shirt", "Tee", "Hat", "Cap", "Jacket", "Mug"};
    QTest::newRow("nothing in range") << QStringList {"Mugs"} << anyDate << price(100, 200) << QStringList {};
}

void TestProductSearch::advancedFilter()
{
    QFETCH(QStringList, categories);
    QFETCH(AdvancedSearchCriteria, created);
    QFETCH(AdvancedSearchCriteria, price);
    QFETCH(QStringList, expected);
    // The filter belongs to the view and is changed in place, so the view only has to reload.
    auto* filter = dynamic_cast<AdvancedSearchPropertiesProducts*>(mView->searchProperties());
    QVERIFY(filter);
    QList<long long> ids;
    for (const QString& name : categories)
        ids << mCategories.value(name);
    // All three parts are set for each row, an open one included, so nothing is carried over from
    // the row before.
    filter->setCheckedCategories(ids);
    filter->setCriteria(created);
    filter->setCriteria(price);
    mView->reload();
    QCOMPARE(searchedNames(*mView), names(expected));
    QCOMPARE(mView->dbView()->model()->totalRowCount(), expected.size());
    // The indicator shows exactly when the filter holds something.
    QCOMPARE(mView->filterIndicator()->isVisible(), !filter->isEmpty());
    mView->clearAdvancedSearch();
    // The same filter object is emptied, not replaced, and the next row starts from it.
    QVERIFY(filter->isEmpty());
}

// The merchant's selected product hidden by a typed search: the result has nothing selected (no
// row of it stands in for the one chosen); a product the search still lists stays selected.
void TestProductSearch::searchHidingTheSelectionSelectsNothing()
{
    DBView* list = mView->dbView();
    DBViewModel* rows = list->model();
    QTableView* table = list->tableView();
    // Selects a product by clicking its row. A failed check inside leaves this lambda only, so the
    // comparisons after the call still run.
    const auto select = [&](const QString& name) {
        QVERIFY(listReadDone(rows));
        rows->ensureRowFetched(rows->totalRowCount() - 1);
        for (int row = 0; row < rows->fetchedRowCount(); ++row) {
            if (rows->rowValue(row, FormProduct::F_LOC_NAME).toString() != name)
                continue;
            const QModelIndex index = rows->index(row, 1);
            // Scrolls first, because the rectangle of a row out of sight lies outside the viewport
            // and a click there would miss.
            table->scrollTo(index);
            QVERIFY(merchantClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(index).center()));
            QCOMPARE(list->selectedDocIds().size(), 1);
            return;
        }
        QFAIL(qPrintable(name + QStringLiteral(" is not listed")));
    };
    // Reads the table's own selection, beside the ids the list reports, so that a row highlighted
    // without being reported is noticed too.
    const auto selectedNames = [&]() {
        QStringList selected;
        for (int row = 0; row < rows->fetchedRowCount(); ++row) {
            if (table->selectionModel()->isRowSelected(row, QModelIndex()))
                selected << rows->rowValue(row, FormProduct::F_LOC_NAME).toString();
        }
        return selected;
    };
    QLineEdit* search = mView->searchLineEdit();
    // Types nothing into the field, then Backspace removes its content and Return starts the
    // search, as the merchant would clear it.
    const auto clearSearch = [search]() {
        return merchantTypeInto(search, QString(), true) && merchantKey(Qt::Key_Backspace) && merchantKey(Qt::Key_Return);
    };
    QVERIFY(clearSearch());
    QVERIFY(listReadDone(rows));
    // All twenty seeds and nothing else, which holds only if the tests before have removed their
    // own products and filters.
    QCOMPARE(rows->totalRowCount(), 20);

    select(QStringLiteral("Pen"));
    // The line break at the end stands for Return, which starts the search. Pen doesn't contain
    // "ug", so the selected product leaves the list.
    QVERIFY(merchantTypeInto(search, QStringLiteral("ug\n"), true));
    QVERIFY(listReadDone(rows));
    QCOMPARE(searchedNames(*mView), names({"Mug", "O'Brien mug"}));
    QCOMPARE(selectedNames(), QStringList());
    // Without this a command on the selection could act on another product that has taken Pen's
    // row.
    QVERIFY(list->selectedDocIds().isEmpty());

    select(QStringLiteral("Mug"));
    QVERIFY(merchantTypeInto(search, QStringLiteral("mu\n"), true));
    QVERIFY(listReadDone(rows));
    // "Müsli" folds to "musli", so this wider search lists a third product while Mug stays in the
    // result and must stay selected.
    QCOMPARE(searchedNames(*mView), names({"Mug", "O'Brien mug", QString::fromUtf8("Müsli")}));
    QCOMPARE(selectedNames(), QStringList{"Mug"});

    // Leaves the whole list to the tests that follow.
    QVERIFY(clearSearch());
    QVERIFY(listReadDone(rows));
}

void TestProductSearch::filterSurvivesReopeningFrame()
{
    const QString key = QStringLiteral("FrameEditionProducts");
    UserApplicationSettings::settings()->setDialogGeometry(key, QByteArray());
    const long long clothes = mCategories.value(QStringLiteral("Clothes"));
    // Clothes with prices from 0 to 20: Shirt at 10, Tee at 15.5 and Hat at 20 remain, while Cap
    // at 25 and Jacket at 80 drop out.
    const QSet<QString> expected = names({"Shirt", "Tee", "Hat"});
    {
        FrameEditionProducts frame(nullptr);
        QSet<QString> filtered;
        bool missed = false;
        // exec() blocks until the frame closes, so the steps are queued beforehand and run once
        // its event loop has started.
        QTimer::singleShot(0, [&] {
            onNextModal<AdvancedSearchDialogProducts>(
                [&](AdvancedSearchDialogProducts* dialog) {
                    AdvancedSearchIntervalWidget* price = dialog->intervalWidget(PRICE);
                    QVERIFY(price && dialog->intervalWidget(CREATED));
                    merchantClick(price->minimumCheck(), Qt::LeftButton);
                    merchantClick(price->maximumCheck(), Qt::LeftButton);
                    // A lower bound of 0 is a bound that was set, not a missing one; the second
                    // opening checks that its box is still ticked.
                    price->minimumNumber()->setValue(0);
                    price->maximumNumber()->setValue(20);
                    dialog->treeCategories()->setItemCheck(clothes, true);
                    merchantClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                                      Qt::LeftButton);
                },
                &missed);
            frame.viewProducts()->openAdvancedSearch();
            // Results are kept in variables and compared after exec(). A failing check in here
            // would leave the lambda before reject(), and the frame would stay open.
            filtered = searchedNames(*frame.viewProducts());
            frame.reject();
        });
        frame.exec();
        QVERIFY(!missed);
        QCOMPARE(filtered, expected);
    }

    // A new frame, made after the first is destroyed, so the filter cannot come from the old
    // frame's widgets.
    FrameEditionProducts frame(nullptr);
    QSet<QString> reopened;
    bool indicator = false;
    bool minimumChecked = false;
    double minimum = 0;
    QList<long long> checked;
    QTimer::singleShot(0, [&] {
        // Read before the dialog is opened: the kept filter must already apply to the list when
        // the frame appears.
        reopened = searchedNames(*frame.viewProducts());
        indicator = frame.viewProducts()->filterIndicator()->isVisible();
        onNextModal<AdvancedSearchDialogProducts>([&](AdvancedSearchDialogProducts* dialog) {
            AdvancedSearchIntervalWidget* price = dialog->intervalWidget(PRICE);
            minimumChecked = price->minimumCheck()->isChecked();
            minimum = price->minimumNumber()->value();
            checked = dialog->treeCategories()->checkedCategories();
            // The dialog is only looked at and then cancelled, so it changes nothing.
            dialog->reject();
        });
        frame.viewProducts()->openAdvancedSearch();
        // The filter outlives the frame, so it is emptied before closing; otherwise the next
        // products frame would open with it.
        frame.viewProducts()->clearAdvancedSearch();
        frame.reject();
    });
    frame.exec();
    QCOMPARE(reopened, expected);
    QVERIFY(indicator);
    QVERIFY(minimumChecked);
    QCOMPARE(minimum, 0.0);
    QCOMPARE(checked, QList<long long> {clothes});
}

void TestProductSearch::priceBoundsTypedWithACommaOrAPoint_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QStringList>("expected");
    // 8.33 to 12.5 holds only Shirt at 10. With the comma taken as a thousands separator, "12,5"
    // would become 125 and let dearer products in.
    QTest::newRow("decimal commas") << "8,33" << "12,5" << 8.33 << 12.5 << QStringList{"Shirt"};
    QTest::newRow("a point and a comma") << "9.5" << "15,50" << 9.5 << 15.5 << QStringList{"Shirt", "Tee"};
    // Tee costs exactly 15.5, so a bound typed with a comma must match a stored price to the cent.
    QTest::newRow("bound on a price, with a comma") << "15,5" << "20" << 15.5 << 20.0 << QStringList{"Tee", "Hat"};
}

// The bounds typed into the search dialog as the merchant types them: a decimal comma is a
// decimal, as in every number field, never a thousands separator.
void TestProductSearch::priceBoundsTypedWithACommaOrAPoint()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(QStringList, expected);
    bool missed = false;
    // Set before the dialog is opened, because openAdvancedSearch() returns only once it has
    // closed.
    onNextModal<AdvancedSearchDialogProducts>(
        [&](AdvancedSearchDialogProducts* dialog) {
            AdvancedSearchIntervalWidget* price = dialog->intervalWidget(PRICE);
            QVERIFY(price);
            // The bounds are switched on first; a number beside an unticked box would not limit
            // the search.
            merchantClick(price->minimumCheck(), Qt::LeftButton);
            merchantClick(price->maximumCheck(), Qt::LeftButton);
            QVERIFY(merchantTypeInto(price->minimumNumber(), from, true));
            QVERIFY(merchantTypeInto(price->maximumNumber(), to, true));
            merchantClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        },
        &missed);
    mView->openAdvancedSearch();
    QVERIFY(!missed);
    // Read from the view's filter, not from the dialog, which shows that OK carried the typed
    // values over.
    const AdvancedSearchCriteria* bounds = mView->searchProperties()->criteria(FormProduct::F_PRICE);
    QVERIFY(bounds && bounds->hasMinimum() && bounds->hasMaximum());
    QCOMPARE(bounds->minimum(), minimum);
    QCOMPARE(bounds->maximum(), maximum);
    QCOMPARE(searchedNames(*mView), names(expected));
    mView->clearAdvancedSearch();
}

void TestProductSearch::priceBoundsInCurrencyDecimals_data()
{
    // For each currency: the empty bound as first shown, the typed text, the text shown after
    // typing, and the number that must reach the filter.
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("zero");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("bound");
    QTest::newRow("EUR") << "EUR" << "0.00" << "9.99" << "9.99" << 9.99;
    QTest::newRow("JPY: whole yen") << "JPY" << "0" << "2997" << "2997" << 2997.0;
    QTest::newRow("KWD: three decimals") << "KWD" << "0.000" << "1.234" << "1.234" << 1.234;
}

// The price bounds are typed and shown in the decimals of the shop's currency: no "2997.00" in
// a yen shop, and the third decimal of a dinar is kept.
void TestProductSearch::priceBoundsInCurrencyDecimals()
{
    QFETCH(QString, currency);
    QFETCH(QString, zero);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(double, bound);
    // Set before the dialog opens, since the decimals are checked on the field as soon as it is
    // there.
    FormProduct::setDefaultCurrency(currency);
    QString before;
    QString text;
    bool missed = false;
    onNextModal<AdvancedSearchDialogProducts>(
        [&](AdvancedSearchDialogProducts* dialog) {
            AdvancedSearchIntervalWidget* price = dialog->intervalWidget(PRICE);
            QVERIFY(price);
            merchantClick(price->minimumCheck(), Qt::LeftButton);
            // Read before typing, to see how many decimals the field gives a zero by itself.
            before = price->minimumNumber()->text();
            QVERIFY(merchantTypeInto(price->minimumNumber(), typed, true));
            text = price->minimumNumber()->text();
            merchantClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        },
        &missed);
    mView->openAdvancedSearch();
    // The currency is put back, and the filter emptied below, before the first comparison: a
    // failing one leaves the function at once, and the other tests would run in the wrong
    // currency.
    FormProduct::setDefaultCurrency(QStringLiteral("EUR"));
    const AdvancedSearchCriteria* criteria = mView->searchProperties()->criteria(FormProduct::F_PRICE);
    // -1 stands for a missing bound, so the comparison fails with a readable value instead of
    // reading through a null pointer.
    const double minimum = criteria && criteria->hasMinimum() ? criteria->minimum() : -1.0;
    mView->clearAdvancedSearch();
    QVERIFY(!missed);
    QCOMPARE(before, zero);
    QCOMPARE(text, shown);
    QCOMPARE(minimum, bound);
}

TM_REGISTER_TEST(TestProductSearch);

#include "tst_product_search.moc"
