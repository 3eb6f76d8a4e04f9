// Removing categories that hold products in the categories window, on copies of the demo
// projects: the question names how many products go, and once OK is pressed every product still
// has a default category and a category link (another of its own, else the nearest parent that
// stays); cancelling the question removes nothing.
#include "CategoryRemoval.h"
#include "DanglingRows.h"
#include "MissingPart.h"
#include "TestFiles.h"
#include "TestMain.h"

#include "CategoryManager.h"
#include "DocumentCategory.h"
#include "DocumentInfos.h"
#include "FileUtils.h"
#include "GenericDocumentManager.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "MarketDatabaseModel.h"
#include "NetSqlDatabase.h"
#include "NetSqlRecord.h"
#include "ProjectShop.h"
#include "RelationRecord.h"
#include "TableCategory.h"
#include "TableProduct.h"
#include "TableRelation.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// The database of the project open now, asked for at each call because every data row opens
// another copy; cleanup() tests it for null before it checks any rows.
const LocalSqlDatabase* openDb()
{
    return ProjectShop::instance()->activeLocalDB();
}

const TableProduct* openProducts()
{
    return productTableOf(openDb());
}

// The id is looked up by name in the open copy; the tests take an id above 0 as found.
long long openCategoryId(const QString& name)
{
    return categoryNamed(openDb(), name);
}

long long openProductId(const QString& reference)
{
    return productWithReference(openDb(), reference);
}

// "default|link,link" of a product, the categories as ids.
QString placeOf(long long product)
{
    // A row that doesn't load gives a text without "|", which placeNamed() can't return, so
    // comparing the two then fails instead of passing by chance.
    NetSqlRecord record(openProducts(), openDb());
    if (!record.load(product))
        return QStringLiteral("no product");
    QList<RelationRecord> links;
    GenericDocumentManager(openDb()).getRelationsToDoc(DocumentID(MarketDatabaseModel::DOCUMENT_PRODUCT, product),
                                                   DocumentInfos::DOCUMENT_CATEGORY, links);
    QList<long long> ids;
    for (const RelationRecord& link : qAsConst(links))
        ids << link.link_idToDoc(DocumentInfos::DOCUMENT_CATEGORY);
    // The ids are sorted here and in placeNamed(), so that the two texts compare equal whatever
    // order the links come in.
    std::sort(ids.begin(), ids.end());
    QStringList texts;
    for (long long id : qAsConst(ids))
        texts << QString::number(id);
    // A null default category becomes "none", while placeNamed() puts a number there: a product
    // left without a default never matches an expected place.
    const QVariant fk = record.value(openProducts()->fieldDefaultCategory()->name());
    return (fk.isNull() ? QStringLiteral("none") : fk.toString()) + QLatin1Char('|') + texts.join(QLatin1Char(','));
}

// The same from names: "default|link,link".
QString placeNamed(const QString& place)
{
    // Names become ids of the open copy, in the form placeOf() gives. Were "Logiciels" category 7,
    // "Logiciels|Logiciels" would give "7|7".
    const QString fk = place.section(QLatin1Char('|'), 0, 0);
    QList<long long> ids;
    for (const QString& name : place.section(QLatin1Char('|'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids << openCategoryId(name);
    std::sort(ids.begin(), ids.end());
    QStringList texts;
    for (long long id : qAsConst(ids))
        texts << QString::number(id);
    return QString::number(openCategoryId(fk)) + QLatin1Char('|') + texts.join(QLatin1Char(','));
}

// Products without a default category or without a category link.
int uncategorisedProducts()
{
    const TableProduct* products = openProducts();
    const TableRelation* links = categoryLinkTableOf(openDb());
    QSqlQuery query(openDb()->database());
    // One query covers both halves of the rule: the default category is set, and at least one row
    // of the link table points at the product. A failing query gives -1, which can't pass for the
    // 0 the tests expect.
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 p WHERE p.%2 IS NULL OR NOT EXISTS "
                                       "(SELECT 1 FROM %3 r WHERE r.%4 = p.%5)")
                            .arg(products->sqlName(), products->fieldDefaultCategory()->sqlName(), links->sqlName(),
                                 links->fieldLinkTable(products)->sqlName(), products->fieldId()->sqlName());
    return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
}

} // namespace

class TestCategoryRemoval : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void productsKeepACategory_data();
    void productsKeepACategory();
    void failedMoveRemovesNothing();
    void questionNamesTheRoot_data();
    void questionNamesTheRoot();

private:
    // One folder for the whole class; each data row copies a demo project into a subfolder of its
    // own, so no row sees what another one changed.
    std::unique_ptr<QTemporaryDir> mDir;
};

void TestCategoryRemoval::initTestCase()
{
#ifndef TM_DEMO_PROJECTS_DIR
    // Without the demo projects the bodies of the tests below are compiled out and would pass
    // without checking anything; this reports it.
    TM_MISSING("the build makes no demo projects");
#endif
    mDir.reset(new QTemporaryDir());
    QVERIFY(mDir->isValid());
    useTestFolders(mDir->path());
    MarketDatabaseModel::initSettingsNexaDBForShop();
}

// Nothing points at a missing row; the project of the row is closed.
void TestCategoryRemoval::cleanup()
{
    // Qt Test calls this after each data row, a failed one too, so there may be no open project
    // when opening it was what failed. The rows are checked before the project is closed, while
    // its database can still be read.
    if (openDb())
        verifyNoDanglingRows();
    ProjectShop::instance()->closeProject();
}

void TestCategoryRemoval::productsKeepACategory_data()
{
    QTest::addColumn<QString>("demo");
    // Links added before, "reference>category".
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("removed");
    // The key pressed on each question, kept as an int for the data table and turned back into a
    // Qt::Key for the run.
    QTest::addColumn<int>("answer");
    // The number of products each question names.
    QTest::addColumn<QList<int>>("counts");
    // "reference>default|link,link" afterwards.
    QTest::addColumn<QStringList>("places");

    const QString digital = QStringLiteral("demo_numeric_products");
    // The three products have no other category, so both their default and their link go to the
    // root. SW-001, in a category that stays, shows that the others are left alone.
    QTest::newRow("only category: the parent") << digital << QStringList() << QStringList{"Musique"} << int(Qt::Key_Y)
                                               << QList<int>{3}
                                               << QStringList{"MU-001><root>|<root>", "MU-002><root>|<root>",
                                                              "MU-003><root>|<root>", "SW-001>Logiciels|Logiciels"};
    // MU-001 has a second link beforehand: that category becomes its default and it gets no link
    // to the root. MU-002, without one, still goes to the root.
    QTest::newRow("another own category") << digital << QStringList{"MU-001>Logiciels"} << QStringList{"Musique"}
                                          << int(Qt::Key_Y) << QList<int>{3}
                                          << QStringList{"MU-001>Logiciels|Logiciels", "MU-002><root>|<root>"};
    // Three questions, the last naming 4 products, as many as the two sub-categories' 2 + 2. The
    // parent goes as well, so the products end at the root and not in "Livres numériques".
    QTest::newRow("sub-categories removed first")
        << digital << QStringList() << QStringList{"Romans", "Guides pratiques", "Livres numériques"} << int(Qt::Key_Y)
        << QList<int>{2, 2, 4}
        << QStringList{"EB-001><root>|<root>", "EB-003><root>|<root>", "EB-004><root>|<root>"};
    // The parent that stays is not the root here: FW-DR-01 moves up one level to "Femme", while
    // FW-DR-02 keeps to the link added for it. FA-BE-01 was never in "Robes" and must not change.
    QTest::newRow("nested: the parent that stays")
        << QStringLiteral("DEMO_SHOP_FASHION") << QStringList{"FW-DR-02>Accessoires"} << QStringList{"Robes"}
        << int(Qt::Key_Y) << QList<int>{2}
        << QStringList{"FW-DR-01>Femme|Femme", "FW-DR-02>Accessoires|Accessoires", "FA-BE-01>Accessoires|Accessoires"};
    // The question is still asked and still names 3 products, but the places afterwards are those
    // of before.
    QTest::newRow("question cancelled") << digital << QStringList() << QStringList{"Musique"} << int(Qt::Key_Escape)
                                        << QList<int>{3} << QStringList{"MU-001>Musique|Musique", "MU-003>Musique|Musique"};
}

void TestCategoryRemoval::productsKeepACategory()
{
    QFETCH(QString, demo);
    QFETCH(QStringList, added);
    QFETCH(QStringList, removed);
    QFETCH(int, answer);
    QFETCH(QList<int>, counts);
    QFETCH(QStringList, places);
#ifdef TM_DEMO_PROJECTS_DIR
    // The row's name, with its spaces replaced, names the folder, so each row needs a name of its
    // own.
    const QString folder = mDir->filePath(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), '_'));
    QVERIFY(FileUtils::copyDir(QStringLiteral(TM_DEMO_PROJECTS_DIR "/") + demo, folder));
    QVERIFY2(ProjectShop::instance()->openProject(folder, false, nullptr),
             qPrintable(ProjectShop::instance()->errorMessage()));
    ProjectShop::instance()->loadLangObjects();
    // The demo must start with every product categorised, else the same check after the removal
    // would say nothing about the removal.
    QCOMPARE(uncategorisedProducts(), 0);
    for (const QString& link : added)
        QVERIFY(linkProductToCategory(openDb(), openProductId(link.section('>', 0, 0)), openCategoryId(link.section('>', 1))));
    // The ids are taken while the names can still be found; after the removal they serve to check
    // that the categories are gone.
    QList<long long> ids;
    for (const QString& name : removed) {
        ids << openCategoryId(name);
        QVERIFY2(ids.last() > 0, qPrintable(name));
    }
    // The place of every product in the shop, not just those in the row: comparing it with the
    // places afterwards tells which products really moved.
    QHash<long long, QString> placesBefore;
    {
        QSqlQuery all(openDb()->database());
        QVERIFY(all.exec(QStringLiteral("SELECT %1 FROM %2").arg(openProducts()->fieldId()->sqlName(), openProducts()->sqlName())));
        while (all.next())
            placesBefore.insert(all.value(0).toLongLong(), placeOf(all.value(0).toLongLong()));
    }
    // Made after the links are added, so that it records only what is emitted from the removal on.
    QSignalSpy notices(GlobalNexaDBEventDispatcher::instance(), &GlobalNexaDBEventDispatcher::tableDatasChanged);

    const CategoryRemovalRun run = removeCategoriesAsMerchant(ids, Qt::Key(answer));
    QVERIFY2(run.problem.isEmpty(), qPrintable(run.problem));
    // The sizes are compared first, which keeps at(i) below within the list of questions.
    QCOMPARE(run.questions.size(), counts.size());
    for (int i = 0; i < counts.size(); ++i)
        QVERIFY2(run.questions.at(i).contains(QStringLiteral("holds %1 product").arg(counts.at(i))),
                 qPrintable(run.questions.at(i)));
    // Accepted in the cancelled row too: Escape answers the question, and the window itself still
    // closes with OK.
    QCOMPARE(run.result, int(QDialog::Accepted));

    for (const QString& place : places) {
        // Only the first ">" separates, since "<root>" has one of its own: "MU-001><root>|<root>"
        // gives the reference "MU-001" and the place "<root>|<root>".
        const long long product = openProductId(place.section('>', 0, 0));
        QVERIFY2(product > 0, qPrintable(place));
        QCOMPARE(placeOf(product), placeNamed(place.section('>', 1)));
    }
    QCOMPARE(uncategorisedProducts(), 0);
    for (long long id : qAsConst(ids)) {
        DocumentCategory category(openDb(), -1);
        // Loading must fail for each removed category, and succeed when the question was
        // cancelled.
        QCOMPARE(category.load(id), answer != Qt::Key_Y);
    }
    // The lists of products hear of the products moved, named.
    QSet<long long> moved;
    // What moved is worked out from the database and not from the expected places, so a product
    // that the row doesn't mention counts as well.
    for (auto it = placesBefore.cbegin(); it != placesBefore.cend(); ++it) {
        if (placeOf(it.key()) != it.value())
            moved.insert(it.key());
    }
    QSet<long long> named;
    int productNotices = 0;
    for (const QList<QVariant>& notice : qAsConst(notices)) {
        // Argument 0 of a notice is the table's name and argument 1 the ids concerned; notices for
        // other tables don't matter here.
        if (notice.at(0).toString() != TableProduct::TABLE_NAME)
            continue;
        ++productNotices;
        for (long long id : notice.at(1).value<QVector<long long>>())
            named.insert(id);
    }
    // A single notice for all the products moved, and none when the question was cancelled. The
    // sets must be equal: no moved product left out, no unmoved one named.
    QCOMPARE(productNotices, moved.isEmpty() ? 0 : 1);
    QCOMPARE(named, moved);
#endif
}

// A product that can't be moved keeps the window open, says which categories are concerned and
// removes nothing.
void TestCategoryRemoval::failedMoveRemovesNothing()
{
#ifdef TM_DEMO_PROJECTS_DIR
    const QString folder = mDir->filePath(QStringLiteral("failed_move"));
    QVERIFY(FileUtils::copyDir(QStringLiteral(TM_DEMO_PROJECTS_DIR "/demo_numeric_products"), folder));
    QVERIFY2(ProjectShop::instance()->openProject(folder, false, nullptr),
             qPrintable(ProjectShop::instance()->errorMessage()));
    ProjectShop::instance()->loadLangObjects();
    const long long music = openCategoryId(QStringLiteral("Musique"));
    const long long product = openProductId(QStringLiteral("MU-002"));
    const QString before = placeOf(product);
    QSqlQuery query(openDb()->database());
    // MU-002 has no other category, so moving it takes a new link to the root, which this trigger
    // refuses. A TEMP trigger belongs to this connection and isn't stored in the project's file:
    // it acts only on inserts made through the same connection.
    QVERIFY(query.exec(QStringLiteral("CREATE TEMP TRIGGER refuse_link BEFORE INSERT ON %1 "
                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                           .arg(categoryLinkTableOf(openDb())->sqlName())));

    QStringList warnings;
    const CategoryRemovalRun run = removeCategoriesAsMerchant({music}, Qt::Key_Y, &warnings);
    // Dropped before the checks, which leave the function at the first failure.
    QVERIFY(query.exec(QStringLiteral("DROP TRIGGER refuse_link")));
    QVERIFY2(run.problem.isEmpty(), qPrintable(run.problem));
    QCOMPARE(run.result, int(QDialog::Rejected));
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.first().contains(QStringLiteral("Musique")), qPrintable(warnings.first()));
    DocumentCategory category(openDb(), -1);
    // The category is still there and the product has its old default and links: neither half of
    // the refused move was kept.
    QVERIFY(category.load(music));
    QCOMPARE(placeOf(product), before);
    QCOMPARE(uncategorisedProducts(), 0);
#endif
}

void TestCategoryRemoval::questionNamesTheRoot_data()
{
    // The root's French name (empty: none in any language); the name the question gives it.
    QTest::addColumn<QString>("frenchName");
    QTest::addColumn<QString>("named");
    QTest::newRow("named in another language") << "Accueil" << "Accueil";
    // Translated with the context and text given here, so the expected name follows the language
    // the tests run in; without a translation it is "Home category" itself.
    QTest::newRow("named in no language") << "" << QCoreApplication::translate("TreeCategoriesWidget", "Home category");
}

// Edited in English, where the demo's root has no name, the question names where the products go
// by the root's name in another language, else as "Home".
void TestCategoryRemoval::questionNamesTheRoot()
{
    QFETCH(QString, frenchName);
    QFETCH(QString, named);
#ifdef TM_DEMO_PROJECTS_DIR
    const QString folder = mDir->filePath(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), '_'));
    QVERIFY(FileUtils::copyDir(QStringLiteral(TM_DEMO_PROJECTS_DIR "/demo_numeric_products"), folder));
    QVERIFY2(ProjectShop::instance()->openProject(folder, false, nullptr),
             qPrintable(ProjectShop::instance()->errorMessage()));
    ProjectShop::instance()->loadLangObjects();
    const QList<long long> languages = ProjectShop::instance()->langIds();
    // The first language is taken as French and the last as English, which holds only while the
    // demo has exactly these two.
    QCOMPARE(languages.size(), 2);
    DocumentCategory root(openDb(), languages.first());
    QVERIFY(root.load(openCategoryId(rootCategoryName())));
    // In the second row the name is emptied, which leaves the root without a name in either
    // language.
    root.setLocalizedName(frenchName);
    QVERIFY(root.saveAndMarkAsUpdated());
    DocumentCategory english(openDb(), languages.last());
    QVERIFY(english.load(root.sqlId()));
    // With an English name the question would have no need to look further, and neither row would
    // test anything.
    QVERIFY(english.localizedName().isEmpty());
    // The current language is shared by the whole process. It is set back right after the run,
    // before any check can leave the function.
    GlobalNexaDBEventDispatcher::setCurrentIdLang(languages.last());

    const CategoryRemovalRun run = removeCategoriesAsMerchant({openCategoryId(QStringLiteral("Musique"))}, Qt::Key_Y);
    GlobalNexaDBEventDispatcher::setCurrentIdLang(languages.first());
    QVERIFY2(run.problem.isEmpty(), qPrintable(run.problem));
    QCOMPARE(run.questions.size(), 1);
    QVERIFY2(run.questions.first().contains(QStringLiteral("goes to \"%1\".").arg(named)), qPrintable(run.questions.first()));
    QCOMPARE(run.result, int(QDialog::Accepted));
    // The name only changes the question's text: the product goes to the root in both rows.
    QCOMPARE(placeOf(openProductId(QStringLiteral("MU-001"))), placeNamed(QStringLiteral("<root>|<root>")));
#endif
}

TM_REGISTER_TEST(TestCategoryRemoval);

#include "tst_category_removal.moc"
