// The model's key walk: the parent-first order of tables and of the rows of a
// self-referencing table, cycles reported, and models with a key to an undeclared table
// refused when they are loaded.
#include "TestMain.h"
#include "ModelDatabase.h"

#include "Errorable.h"
#include "ForeignKeyWalker.h"
#include "LocalDatabaseGuiThread.h"
#include "Project.h"
#include "SqlSession.h"
#include "TableRelation.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Tables declared children first: a chain leaf -> middle -> root, categories with a parent
// category and products in a category, a relation that is not synchronised, and an optional
// cycle ring_a <-> ring_b with a table hanging on it.
class OrderModel : public NetSqlDatabase
{
public:
    explicit OrderModel(bool withCycle = false)
    {
        const int clear = ForeignKey::ON_DELETE(ForeignKey::SET_NULL);
        (new NetSqlTable("leaf", this))->addFieldForeignKeyOnTable("middle", 0);
        (new NetSqlTable("middle", this))->addFieldForeignKeyOnTable("root", 0);
        auto* product = new NetSqlTable("product", this);
        product->addFieldForeignKeyOnTable("category", clear);
        auto* category = new NetSqlTable("category", this);
        category->addFieldForeignKeyOnTable("category", clear, "fk_parent_id");
        new NetSqlTable("root", this);
        new TableRelation(this, product, getTable("leaf"), false);
        if (withCycle) {
            (new NetSqlTable("hanging", this))->addFieldForeignKeyOnTable("ring_a", 0);
            (new NetSqlTable("ring_a", this))->addFieldForeignKeyOnTable("ring_b", 0);
            (new NetSqlTable("ring_b", this))->addFieldForeignKeyOnTable("ring_a", 0);
        }
    }
};

// A model whose key names a table it does not declare.
class UndeclaredKeyModel : public NetSqlDatabase
{
public:
    UndeclaredKeyModel() { (new NetSqlTable("product", this))->addFieldForeignKeyOnTable("brand", 0, "fk_maker_id"); }
};

class UndeclaredKeyProject : public Project
{
public:
    NetSqlDatabase* newInstanceOfDatabaseModele() override { return new UndeclaredKeyModel; }
};

QStringList names(const QList<const NetSqlTable*>& tables)
{
    QStringList list;
    for (const NetSqlTable* table : tables)
        list << table->name();
    return list;
}

} // namespace

class TestForeignKeyWalker : public QObject
{
    Q_OBJECT
private slots:
    void tablesParentFirst();
    void cycleBetweenTablesReported();
    void rowsOfSelfReferencingTableParentFirst();
    void keyToUndeclaredTableRefusedAtLoad();
    void rowsPointingAtMissingRowsListed();
};

void TestForeignKeyWalker::tablesParentFirst()
{
    OrderModel model;
    QVERIFY(ForeignKeyWalker::checkKeys(&model, nullptr));
    QList<const NetSqlTable*> ordered;
    Errorable error;
    QVERIFY2(ForeignKeyWalker::synchronisedTablesParentFirst(&model, ordered, &error), qPrintable(error.errorMessage()));
    const QStringList order = names(ordered);
    for (const QString& table : {"leaf", "middle", "root", "product", "category", "system_lang"})
        QVERIFY2(order.contains(table), qPrintable(table));
    // The chain is reversed, the category's key to itself does not hold it back and the
    // unsynchronised relation is left out.
    QVERIFY2(order.indexOf("root") < order.indexOf("middle") && order.indexOf("middle") < order.indexOf("leaf"),
             qPrintable(order.join(' ')));
    QVERIFY2(order.indexOf("category") >= 0 && order.indexOf("category") < order.indexOf("product"),
             qPrintable(order.join(' ')));
    QVERIFY(!order.contains("rel_product_leaf"));
    // Every table comes after the tables its keys point at.
    for (int i = 0; i < ordered.size(); ++i) {
        for (const Field* key : ordered.at(i)->foreignKeys()) {
            if (key->foreignTableName() != ordered.at(i)->name())
                QVERIFY2(order.indexOf(key->foreignTableName()) < i, qPrintable(key->sqlNameWithTable()));
        }
    }
}

void TestForeignKeyWalker::cycleBetweenTablesReported()
{
    OrderModel model(true);
    // A cycle is a valid model: only its table order is refused.
    QVERIFY(ForeignKeyWalker::checkKeys(&model, nullptr));
    QList<const NetSqlTable*> ordered;
    Errorable error;
    QVERIFY(!ForeignKeyWalker::synchronisedTablesParentFirst(&model, ordered, &error));
    QVERIFY(ordered.isEmpty());
    const QString message = error.errorMessage();
    QVERIFY2(message.contains("cycle"), qPrintable(message));
    QVERIFY2(message.contains(QString("ring_a.fk_ring_b_id \u2192 ring_b")), qPrintable(message));
    QVERIFY2(message.contains(QString("ring_b.fk_ring_a_id \u2192 ring_a")), qPrintable(message));
    QVERIFY2(!message.contains("hanging"), qPrintable(message));
}

void TestForeignKeyWalker::rowsOfSelfReferencingTableParentFirst()
{
    QTemporaryDir dir;
    OrderModel model;
    std::unique_ptr<LocalSqlDatabase> db;
    QVERIFY(openModelDatabase(model, dir.filePath("shop.db"), db));
    // Stored children first: grandchild 1 -> child 2 -> top 3, child 4 -> top 3, top 5;
    // rows 6 and 7 name each other.
    QSqlQuery query(db->database());
    QVERIFY(query.exec("INSERT INTO category (sqlid_reserved_id, sqlid_fk_parent_id) VALUES "
                       "(1, 2), (2, 3), (3, NULL), (4, 3), (5, 99), (6, 7), (7, 6)"));
    SqlSession* session = SqlSession::get(db.get());
    QVERIFY(session);
    const NetSqlTable* category = model.getNsTable("category");

    QList<long long> ids{1, 4, 2, 5, 3, 4};
    Errorable error;
    QVERIFY2(ForeignKeyWalker::rowsParentFirst(session, category, ids, &error), qPrintable(error.errorMessage()));
    QCOMPARE(ids, (QList<long long>{5, 3, 4, 2, 1}));
    // A parent that is not among the rows does not hold its child back.
    ids = {1, 4};
    QVERIFY(ForeignKeyWalker::rowsParentFirst(session, category, ids, nullptr));
    QCOMPARE(ids, (QList<long long>{1, 4}));

    // Rows that are their own ancestors end the order, reported.
    ids = {7, 1, 6, 2};
    QVERIFY(!ForeignKeyWalker::rowsParentFirst(session, category, ids, &error));
    QCOMPARE(ids, (QList<long long>{2, 1, 7, 6}));
    QVERIFY2(error.errorMessage().contains("7, 6") && error.errorMessage().contains("category"),
             qPrintable(error.errorMessage()));

    // A table without a key to itself keeps the given order.
    ids = {3, 1, 2};
    QVERIFY(ForeignKeyWalker::rowsParentFirst(session, model.getNsTable("product"), ids, nullptr));
    QCOMPARE(ids, (QList<long long>{3, 1, 2}));
}

void TestForeignKeyWalker::keyToUndeclaredTableRefusedAtLoad()
{
    QTemporaryDir root;
    UndeclaredKeyModel model;
    Errorable error;
    QVERIFY(!ForeignKeyWalker::checkKeys(&model, &error));

    // Opening a database on the model fails before the file is made.
    LocalSqlDatabase db(root.filePath("shop.db"), &model);
    QVERIFY(!db.open(true, &error));
    QCOMPARE(error.errorCode(), int(LocalSqlDatabase::ERROR_MODEL));
    QCOMPARE(error.errorMessage(),
             QString("The table product has a key fk_maker_id on the table brand, which the model does not declare."));
    QVERIFY(!QFileInfo::exists(root.filePath("shop.db")));

    // A project on the model is not made, and its folder stays empty.
    const QString folder = root.filePath("shop");
    QVERIFY(QDir().mkpath(folder));
    UndeclaredKeyProject project;
    QVERIFY(!project.openProject(folder, true, nullptr));
    QVERIFY(project.lastError().is(Project::ERROR_MODEL));
    QVERIFY2(project.errorMessage().contains("fk_maker_id") && project.errorMessage().contains("product"),
             qPrintable(project.errorMessage()));
    QVERIFY(!project.isOpen());
    QVERIFY(!LocalDatabaseGuiThread::instance()->activeDatabase());
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

void TestForeignKeyWalker::rowsPointingAtMissingRowsListed()
{
    QTemporaryDir dir;
    OrderModel model;
    std::unique_ptr<LocalSqlDatabase> db;
    QVERIFY(openModelDatabase(model, dir.filePath("shop.db"), db));
    SqlSession* session = SqlSession::get(db.get());
    QVERIFY(session);
    QList<ForeignKeyWalker::Dangling> found;
    Errorable error;
    QVERIFY2(ForeignKeyWalker::danglingRows(session, &model, found, &error), qPrintable(error.errorMessage()));
    QVERIFY(found.isEmpty());

    // Null, 0 and -1 point at no row; 9 (self key), 42 (product) and 7 (relation) are missing,
    // and a relation row naming no product is half-made (its keys cascade: it belongs to both).
    QSqlQuery query(db->database());
    QVERIFY(query.exec("INSERT INTO category (sqlid_reserved_id, sqlid_fk_parent_id) VALUES "
                       "(1, NULL), (2, 1), (3, -1), (4, 0), (5, 9)"));
    QVERIFY(query.exec("INSERT INTO product (sqlid_reserved_id, sqlid_fk_category_id) VALUES (1, 2), (2, 42), (3, NULL)"));
    QVERIFY(query.exec("INSERT INTO leaf (sqlid_reserved_id, sqlid_fk_middle_id) VALUES (1, NULL)"));
    QVERIFY(query.exec("INSERT INTO rel_product_leaf (sqlid_fk_product_id, sqlid_fk_leaf_id) VALUES (1, 1), (7, 1), (NULL, 1)"));
    QVERIFY2(ForeignKeyWalker::danglingRows(session, &model, found, &error), qPrintable(error.errorMessage()));
    QStringList texts;
    for (const ForeignKeyWalker::Dangling& row : qAsConst(found))
        texts << row.text();
    texts.sort();
    QCOMPARE(texts.size(), 4);
    QCOMPARE(texts.at(0), QString("category 5: fk_parent_id \u2192 category 9, which does not exist"));
    QCOMPARE(texts.at(1), QString("product 2: fk_category_id \u2192 category 42, which does not exist"));
    QVERIFY2(texts.indexOf(QRegularExpression("^rel_product_leaf .*: fk_product_id \u2192 product 7, which does not exist$")) >= 0,
             qPrintable(texts.join('\n')));
    QVERIFY2(texts.indexOf(QRegularExpression("^rel_product_leaf .*: fk_product_id names no row of product, which the row belongs to$")) >= 0,
             qPrintable(texts.join('\n')));
}

TM_REGISTER_TEST(TestForeignKeyWalker);
#include "tst_foreignkeywalker.moc"
