// The attributes manager on a real shop project: groups by position, appended to what the list
// holds, the groups of a product and their ids.
#include "FreshShop.h"
#include "TestMain.h"

#include "AttributesManager.h"
#include "DocumentAttribute.h"
#include "DocumentAttributeGroup.h"
#include "DocumentProduct.h"
#include "FormProduct.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "MarketDatabaseModel.h"
#include "ProjectShop.h"
#include "RelationRecord.h"

#include <QTemporaryDir>
#include <QtTest>

// Reads attribute groups back through the manager from one project, opened once for all the tests
// and closed at the end. Before a data row runs, init() trashes the stored groups, and the row
// then stores its own through addGroup(). A group is named after its position, so comparing the
// list from names() with the expected one checks content and order at once. Products saved by
// productGroups() stay in the project, but a row only asks about the product it made itself.
class TestAttributesManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void groupsByPosition_data();
    void groupsByPosition();
    void productGroups_data();
    void productGroups();

private:
    const LocalSqlDatabase* db() const { return ProjectShop::instance()->activeLocalDB(); }
    long long lang() const { return GlobalNexaDBEventDispatcher::currentIdLang(); }
    // A stored group named after its position.
    long long addGroup(int position);

    QTemporaryDir mDir;
};

void TestAttributesManager::initTestCase()
{
    QVERIFY(openFreshShop(mDir));
}

void TestAttributesManager::cleanupTestCase()
{
    ProjectShop::instance()->closeProject();
}

// Qt Test calls this before each data row, so groups stored by an earlier row cannot turn up in
// the lists compared by the next one.
void TestAttributesManager::init()
{
    QList<DocumentAttributeGroup> groups;
    QVERIFY(AttributesManager(db()).getGroupAttributeDocuments(groups, lang()));
    for (DocumentAttributeGroup& group : groups)
        QVERIFY(group.removeAndMarkAsTrashed());
}

long long TestAttributesManager::addGroup(int position)
{
    DocumentAttributeGroup group(db(), lang());
    group.setLocalizedName(QString::number(position));
    group.setPosition(position);
    // A failed save gives -1, which the "> 0" checks of the callers turn into a failure.
    return group.saveAndMarkAsUpdated() ? group.sqlId() : -1;
}

static QStringList names(const QList<DocumentAttributeGroup>& groups)
{
    QStringList list;
    for (const DocumentAttributeGroup& group : groups)
        list << group.localizedName();
    return list;
}

void TestAttributesManager::groupsByPosition_data()
{
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<QList<int>>("held");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("no group") << QList<int>() << QList<int>() << QStringList();
    QTest::newRow("3 1 2") << QList<int>{3, 1, 2} << QList<int>() << QStringList{"1", "2", "3"};
    // Stored 4 and 0, held 5 and 2: the held groups must survive the call and be sorted among the
    // stored ones, not merely be followed by them.
    QTest::newRow("appended to held groups, sorted together")
        << QList<int>{4, 0} << QList<int>{5, 2} << QStringList{"0", "2", "4", "5"};
}

void TestAttributesManager::groupsByPosition()
{
    QFETCH(QList<int>, stored);
    QFETCH(QList<int>, held);
    QFETCH(QStringList, expected);
    for (int position : stored)
        QVERIFY(addGroup(position) > 0);
    QList<DocumentAttributeGroup> groups;
    // These groups are never saved. They exist only in the list, so finding them afterwards shows
    // that the call did not clear it.
    for (int position : held) {
        DocumentAttributeGroup group(db(), lang());
        group.setLocalizedName(QString::number(position));
        group.setPosition(position);
        groups << group;
    }
    QVERIFY(AttributesManager(db()).getGroupAttributeDocuments(groups, lang()));
    QCOMPARE(names(groups), expected);
}

void TestAttributesManager::productGroups_data()
{
    QTest::addColumn<QList<int>>("linked");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("no group attached") << QList<int>() << QStringList();
    // Linked as 2 then 1 but expected as 1 then 2, so the order of linking cannot pass for the
    // order by position.
    QTest::newRow("attached 2 then 1, one not attached") << QList<int>{2, 1} << QStringList{"1", "2"};
}

void TestAttributesManager::productGroups()
{
    QFETCH(QList<int>, linked);
    QFETCH(QStringList, expected);
    QVERIFY(addGroup(0) > 0); // never attached
    DocumentProduct product(db(), lang());
    product.setValue(FormProduct::F_LOC_NAME, QStringLiteral("Shirt"));
    QVERIFY(product.saveAndMarkAsUpdated());
    for (int position : linked) {
        RelationRecord link(db());
        QVERIFY(link.linkDocToDoc(MarketDatabaseModel::DOCUMENT_PRODUCT, product.sqlId(),
                                  MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP, addGroup(position)));
        QVERIFY(link.saveAndMarkAsUpdated());
    }
    AttributesManager manager(db());
    QList<DocumentAttributeGroup> groups;
    QVERIFY(manager.getGroupAttributeDocuments(product.id(), groups, lang()));
    QCOMPARE(names(groups), expected);

    // The list starts with an id that is not expected back, so this overload has to replace what
    // the list holds, whereas the one taking documents without a product appends.
    QList<qint64> ids{999};
    QVERIFY(manager.getGroupAttributeDocuments(product.id(), ids, lang()));
    QList<qint64> expectedIds;
    for (const DocumentAttributeGroup& group : groups)
        expectedIds << group.sqlId();
    QCOMPARE(ids, expectedIds);
}

TM_REGISTER_TEST(TestAttributesManager);
#include "tst_attributes_manager.moc"
