// Removing a category that holds many products from a large catalogue, as the categories
// window saves it (its long work shown as the program shows it): the time of the save and the
// longest gap of a timer on the GUI thread meanwhile, each against its target, with the load
// average. One product in three of the category is also in another, which becomes its default;
// the others go to the root.
//
//   bench_category_removal [PRODUCTS [IN_CATEGORY]]     (default 1000000 100000)
#include "BenchProgramStart.h"
#include "BenchProject.h"
#include "BenchRounds.h"
#include "GuiStall.h"

#include "DocumentCategory.h"
#include "FormProduct.h"
#include "GenericDocumentManager.h"
#include "LocalSqlDatabase.h"
#include "LongWorkProgress.h"
#include "NetSqlDatabase.h"
#include "TableCategory.h"
#include "TableProduct.h"
#include "TableRelation.h"
#include "TreeCategoriesWidget.h"
#include "TreeCategoryItem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

namespace {

// Builds a scratch project, fills it by bulk SQL with products split between two new categories,
// then times the saving of a category tree from which one of the two was taken. The categories are
// made through the program's own documents, so their ids exist before the SQL uses them. Products
// and links go in within one transaction, outside the measured time. The tree is then reloaded,
// loses its item and is saved while a stall meter and a clock run; the exit code tells whether
// both targets were met.
const double TARGET_SECONDS = 10;
const qint64 TARGET_STALL_MS = 200;

int usage()
{
    std::fprintf(stderr, "usage: bench_category_removal [PRODUCTS [IN_CATEGORY]]   (IN_CATEGORY <= PRODUCTS)\n");
    // Bad arguments end with 2, which keeps them apart from 1, the code of a failed step or a
    // missed target.
    return 2;
}

// Gives the new category's id, or -1 when the save fails. main tests both ids together afterwards,
// so a failure here doesn't stop it at once.
long long saveCategory(const LocalSqlDatabase* database, long long lang, long long parent, const QString& name)
{
    DocumentCategory category(database, lang);
    category.setLocalizedName(name);
    category.setParentCategoryId(parent);
    return category.saveAndMarkAsUpdated() ? category.sqlId() : -1;
}

bool run(QSqlQuery& query, const QString& sql)
{
    if (query.exec(sql))
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(query.lastError().text()));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    prepareBenchRun();
    startProgramBeforeApplication();
    QApplication app(argc, argv);
    bool numbers = true;
    const long long products = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong(&numbers) : 1000000;
    bool second = true;
    // Without a second argument a tenth is taken, rounded down: 1,000,000 gives 100,000, but 5
    // gives 0, which the check below refuses.
    const long long inCategory = argc > 2 ? QString::fromLocal8Bit(argv[2]).toLongLong(&second) : products / 10;
    if (argc > 3 || !numbers || !second || products < 1 || inCategory < 1 || inCategory > products)
        return usage();
    // Holds the files of the run and is deleted with them when main returns. Locals go in reverse
    // order of declaration, so the tree and the query are destroyed before the folder.
    QTemporaryDir dir;
    startProgramAfterApplication(dir.filePath(QStringLiteral("program")));
    // Its long work shown as the program shows it, off the GUI thread.
    LongWorkProgress::install();
    ProjectShop* project = createBenchProject(dir);
    if (!project)
        return 1;
    const LocalSqlDatabase* database = project->activeLocalDB();
    const long long lang = project->langIds().value(0, -1);
    const TableProduct* productTable = dynamic_cast<const TableProduct*>(database->base_modele()->getNsTable(TableProduct::TABLE_NAME));
    const NetSqlTable* categoryTable = database->base_modele()->getNsTable(TableCategory::TABLE_NAME);
    const TableRelation* links = GenericDocumentManager::searchTableRelation(database->base_modele(), productTable, categoryTable);

    TreeCategoriesWidget tree;
    tree.setEditable(true);
    // Needed here for the root's id: the two categories made below go under it, and a second
    // refresh after the seeding takes them in.
    tree.refresh();
    const long long root = tree.rootItem() ? tree.rootItem()->idCategory() : -1;
    const long long bulk = saveCategory(database, lang, root, QStringLiteral("Bulk"));
    const long long other = saveCategory(database, lang, root, QStringLiteral("Other"));
    if (root < 0 || bulk < 0 || other < 0) {
        std::fprintf(stderr, "the categories can't be made\n");
        return 1;
    }

    QElapsedTimer seeding;
    seeding.start();
    const auto column = [](const Table* table, const QString& name) { return table->getField(name)->sqlName(); };
    const QString id = productTable->fieldId()->sqlName();
    // Placed in a SELECT, this is worked out anew for each row: 16 random bytes as 32 hexadecimal
    // digits.
    const QString unid = QStringLiteral("lower(hex(randomblob(16)))");
    QSqlQuery query(database->database());
    // The first insert counts from 1 to PRODUCTS: numbers up to IN_CATEGORY get the first category
    // as their default, the rest the second. The next links each product to its default category.
    // The last adds a link to the second category for products of the first whose id divides by 3,
    // so there ids 3 and 6 have two links while 4 has one.
    if (!run(query, QStringLiteral("BEGIN IMMEDIATE"))
        || !run(query, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                      "INSERT INTO %2 (%3, %4, %5, %6, %7) SELECT 'REF-' || i, 10 + i % 100, %8, "
                                      "CASE WHEN i <= %9 THEN %10 ELSE %11 END, 1577836800000 FROM n")
                           .arg(products)
                           .arg(productTable->sqlName(), column(productTable, TableProduct::F_REFERENCE),
                                column(productTable, FormProduct::F_PRICE), column(productTable, NetSqlTable::FIELD_UNID_CREATION),
                                productTable->fieldDefaultCategory()->sqlName(),
                                column(productTable, NetSqlTable::RESERVED_TIME_CREATION), unid)
                           .arg(inCategory)
                           .arg(bulk)
                           .arg(other))
        || !run(query, QStringLiteral("INSERT INTO %1 (%2, %3, %4) SELECT %5, %6, %7 FROM %8")
                           .arg(links->sqlName(), links->fieldLinkTable(productTable)->sqlName(),
                                links->fieldLinkTable(categoryTable)->sqlName(), column(links, NetSqlTable::FIELD_UNID_CREATION),
                                id, productTable->fieldDefaultCategory()->sqlName(), unid, productTable->sqlName()))
        || !run(query, QStringLiteral("INSERT INTO %1 (%2, %3, %4) SELECT %5, %6, %7 FROM %8 WHERE %9 = %10 AND %5 % 3 = 0")
                           .arg(links->sqlName(), links->fieldLinkTable(productTable)->sqlName(),
                                links->fieldLinkTable(categoryTable)->sqlName(), column(links, NetSqlTable::FIELD_UNID_CREATION), id)
                           .arg(other)
                           .arg(unid, productTable->sqlName(), productTable->fieldDefaultCategory()->sqlName())
                           .arg(bulk))
        || !run(query, QStringLiteral("COMMIT")))
        return 1;
    query.finish();
    std::printf("%lld products, %lld in the category, made in %.1f s\n", products, inCategory, seeding.elapsed() / 1000.0);

    // The category goes from the tree, as its Remove button takes it, and the tree is saved.
    tree.refresh();
    tree.resize(400, 600);
    tree.show();
    delete tree.findItem(bulk);
    // The meter starts before the clock and stops after the clock is read, so it covers the whole
    // save.
    GuiStall stall;
    QElapsedTimer elapsed;
    stall.start();
    elapsed.start();
    const bool saved = tree.saveCategoriesInDB();
    const double seconds = elapsed.elapsed() / 1000.0;
    stall.stop();
    // The cast drops any fraction, so 200.6 ms would count as 200 and meet the target.
    const qint64 longestStall = qint64(stall.longestMs());
    if (!saved) {
        std::fprintf(stderr, "the removal failed: %s\n", qPrintable(tree.saveFailures().join(QStringLiteral(", "))));
        return 1;
    }
    std::printf("remove a category of %lld products at %lld: %.2f s (target %.0f s) %s; longest GUI stall %lld ms (target %lld ms) "
                "%s; load average %s\n",
                inCategory, products, seconds, TARGET_SECONDS, seconds <= TARGET_SECONDS ? "met" : "MISSED", longestStall,
                TARGET_STALL_MS, longestStall <= TARGET_STALL_MS ? "met" : "MISSED", qPrintable(benchLoadAverage()));
    project->closeProject();
    // 0 needs both targets: 9 s with a stall of 250 ms still gives 1.
    return seconds <= TARGET_SECONDS && longestStall <= TARGET_STALL_MS ? 0 : 1;
}
