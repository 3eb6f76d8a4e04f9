#include "TestFiles.h"
#include "CaracteristicLineWidget.h"
#include "CaracteristicsProductWidget.h"
#include "CategoryDisplayWidget.h"
#include "CategoryDisplayWidgetItem.h"
#include "CategoryManager.h"
#include "DocumentCategory.h"
#include "DocumentComputation.h"
#include "DocumentInfos.h"
#include "DocumentProduct.h"
#include "FormProduct.h"
#include "GenericDocumentManager.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LocalSqlDatabase.h"
#include "MarketDatabaseModel.h"
#include "ProjectShop.h"
#include "TableCaracteristicLocalized.h"
#include "TableCaracteristicValueLocalized.h"
#include "TableCommonProductProperty.h"
#include "TableRelationProductCaracteristic.h"
#include "TestMain.h"
#include "TreeCategoriesWidget.h"
#include "TreeCategoryItem.h"

#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <QLineEdit>

#include <memory>

namespace {

// Closes the first message box that shows, remembering its text.
void closeMessageBoxSoon(QString* text)
{
    QTimer::singleShot(0, [text]() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        *text = box->text();
        box->done(QMessageBox::Ok);
    });
}

// The user presses Space on the category's row (toggles its check box).
void toggleByKeyboard(TreeCategoriesWidget* tree, long long id)
{
    TreeCategoryItem* item = tree->findItem(id);
    QVERIFY(item);
    tree->setCurrentItem(item);
    QTest::keyClick(tree->viewport(), Qt::Key_Space);
}

QList<RelationRecord> linksTo(const Document& product, const QList<long long>& categoryIds)
{
    QList<RelationRecord> links;
    for (long long id : categoryIds) {
        RelationRecord link(product.activeSqlDatabase());
        link.linkDocToDoc(product.typeDocument(), product.sqlId(), DocumentInfos::DOCUMENT_CATEGORY, id);
        links << link;
    }
    return links;
}

} // namespace

// The category tree, its chips and the product characteristics block on a real project.
class TestCategoryWidgets : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void treeFollowsCategoryTable();
    void userChecksGiveIdsInTreeOrderAndLinkRecords();
    void setCheckedCategoriesFromLinks_data();
    void setCheckedCategoriesFromLinks();
    void chipsDefaultMarkAndRemoval();

    void caracteristicsValidate_data();
    void caracteristicsValidate();
    void caracteristicsSaveRoundTrip();

private:
    long long addCategory(const QString& name, long long parent, int position);
    long long addCaracteristic(const QString& name, AttributeCaracteristicProperties::TypeValue type,
                               const QStringList& values);
    Document productCaracteristic(long long caract, long long value, const QVariant& customNumber) const;
    const LocalSqlDatabase* db() const { return ProjectShop::instance()->activeLocalDB(); }

    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<DocumentProduct> mProduct;
    long long mRoot = -1, mClothes = -1, mShirts = -1, mShoes = -1;
    long long mWeight = -1, mColour = -1, mColourRed = -1;
    long long mColourBlue = -1;
};

void TestCategoryWidgets::initTestCase()
{
    mDir.reset(new QTemporaryDir());
    QVERIFY(mDir->isValid());
    useTestFolders(mDir->path());
    MarketDatabaseModel::initSettingsNexaDBForShop();
    const QString path = mDir->path() + QStringLiteral("/shop/");
    QDir().mkpath(path);
    QVERIFY(ProjectShop::instance()->openProject(path, true, nullptr));

    QVERIFY(CategoryManager(db()).retrieveRootCategoryItemId(mRoot));
    QVERIFY(mRoot >= 0);
    // Stored out of position order on purpose.
    mShoes = addCategory(QStringLiteral("Shoes"), mRoot, 1);
    mClothes = addCategory(QStringLiteral("Clothes"), mRoot, 0);
    mShirts = addCategory(QStringLiteral("Shirts"), mClothes, 0);

    mWeight = addCaracteristic(QStringLiteral("Weight"), AttributeCaracteristicProperties::TYPE_NUMERIC_VALUE, {});
    mColour = addCaracteristic(QStringLiteral("Colour name"), AttributeCaracteristicProperties::TYPE_TEXTE_VALUE,
                               {QStringLiteral("Red"), QStringLiteral("Blue")});

    mProduct.reset(new DocumentProduct(db(), GlobalNexaDBEventDispatcher::currentIdLang()));
    QVERIFY(mProduct->saveAndMarkAsUpdated());
}

// Leaves the process as the other test classes of this executable expect it.
void TestCategoryWidgets::cleanupTestCase()
{
    mProduct.reset();
    QVERIFY(ProjectShop::instance()->closeProject());
    FormProduct::setDefaultCurrency(QString());
}

long long TestCategoryWidgets::addCategory(const QString& name, long long parent, int position)
{
    DocumentCategory category(db(), GlobalNexaDBEventDispatcher::currentIdLang());
    category.setLocalizedName(name);
    category.setParentCategoryId(parent);
    category.setPosition(position);
    return category.saveAndMarkAsUpdated() ? category.sqlId() : -1;
}

long long TestCategoryWidgets::addCaracteristic(const QString& name, AttributeCaracteristicProperties::TypeValue type,
                                                const QStringList& values)
{
    const long long lang = GlobalNexaDBEventDispatcher::currentIdLang();
    Document caract(db(), MarketDatabaseModel::DOCUMENT_CARACTERISTIC, lang);
    caract.setValue(TableCaracteristicLocalized::FIELD_LOCAL_NAME, name);
    caract.setValue(TableCommonProductProperty::F_VAL_PROPERTY_TYPE, int(type));
    if (!caract.saveAndMarkAsUpdated())
        return -1;
    for (int i = 0; i < values.size(); ++i) {
        Document value(db(), MarketDatabaseModel::DOCUMENT_CARACTERISTIC_VALUE, lang);
        value.setValue(TableCaracteristicValueLocalized::FIELD_LOCAL_VALUE, values.at(i));
        value.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC, caract.sqlId());
        // Reverse positions: the block must show them by position.
        value.setPosition(values.size() - 1 - i);
        value.saveAndMarkAsUpdated();
        if (i == 0)
            mColourRed = value.sqlId();
        else
            mColourBlue = value.sqlId();
    }
    return caract.sqlId();
}

Document TestCategoryWidgets::productCaracteristic(long long caract, long long value, const QVariant& customNumber) const
{
    Document row(db(), MarketDatabaseModel::DOCUMENT_PRODUCT_CARACTERISTIC, GlobalNexaDBEventDispatcher::currentIdLang());
    row.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC, caract);
    row.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC_VALUE, value);
    row.setValue(TableRelationProductCaracteristic::F_PROP_CUSTOM_NUM_VALUE, customNumber);
    return row;
}

void TestCategoryWidgets::treeFollowsCategoryTable()
{
    TreeCategoriesWidget tree;
    QVERIFY(!tree.rootItem());
    QVERIFY(tree.checkedCategories().isEmpty());
    tree.refresh();

    TreeCategoryItem* root = tree.rootItem();
    QVERIFY(root);
    QCOMPARE(root->idCategory(), mRoot);
    QCOMPARE(root->childCount(), 2);
    QCOMPARE(root->child(0)->text(0), QStringLiteral("Clothes"));
    QCOMPARE(root->child(1)->text(0), QStringLiteral("Shoes"));
    QCOMPARE(root->child(0)->child(0)->text(0), QStringLiteral("Shirts"));
    QCOMPARE(tree.filDarianeCategory(mShirts),
             QStringList({root->text(0), QStringLiteral("Clothes"), QStringLiteral("Shirts")}));
    // Not checkable: no check boxes, nothing checked.
    QVERIFY(!(root->flags() & Qt::ItemIsUserCheckable));
    QVERIFY(tree.checkedCategories().isEmpty());
}

void TestCategoryWidgets::userChecksGiveIdsInTreeOrderAndLinkRecords()
{
    TreeCategoriesWidget tree;
    tree.setCheckable(true);
    tree.refresh();
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    QSignalSpy modified(&tree, &TreeCategoriesWidget::modified);
    QSignalSpy checkedChanged(&tree, &TreeCategoriesWidget::checkedElementChanged);

    toggleByKeyboard(&tree, mShirts);
    toggleByKeyboard(&tree, mShoes);
    toggleByKeyboard(&tree, mClothes);
    toggleByKeyboard(&tree, mShoes); // unchecked again
    QCOMPARE(modified.count(), 4);
    QCOMPARE(checkedChanged.count(), 4);
    QCOMPARE(checkedChanged.last().at(0).toInt(), 2);
    // Pre-order from the root, whatever the order of the clicks.
    QCOMPARE(tree.checkedCategories(), QList<long long>({mClothes, mShirts}));

    // A refresh keeps the checks.
    tree.refresh();
    QCOMPARE(tree.checkedCategories(), QList<long long>({mClothes, mShirts}));

    const QList<RelationRecord> links = tree.checkedCategoriesToLinkRecords(mProduct.get());
    QCOMPARE(links.size(), 2);
    for (const RelationRecord& link : links)
        QCOMPARE(link.link_idToDoc(MarketDatabaseModel::DOCUMENT_PRODUCT), mProduct->sqlId());
    QCOMPARE(links.at(0).link_idToDoc(DocumentInfos::DOCUMENT_CATEGORY), mClothes);
    QCOMPARE(links.at(1).link_idToDoc(DocumentInfos::DOCUMENT_CATEGORY), mShirts);

    // Written and read back, the links check the same categories in another tree.
    GenericDocumentManager manager(db());
    QVERIFY(manager.commitChangements(RelationRecordComputation({}, links)));
    QList<RelationRecord> stored;
    QVERIFY(manager.getRelationsToDoc(mProduct->id(), DocumentInfos::DOCUMENT_CATEGORY, stored));
    QCOMPARE(stored.size(), 2);
    TreeCategoriesWidget other;
    other.setCheckable(true);
    other.refresh();
    other.setCheckedCategories(stored);
    QCOMPARE(other.checkedCategories(), QList<long long>({mClothes, mShirts}));
    QVERIFY(manager.commitChangements(RelationRecordComputation(stored, {})));
}

void TestCategoryWidgets::setCheckedCategoriesFromLinks_data()
{
    QTest::addColumn<QList<long long>>("linked");
    QTest::addColumn<QList<long long>>("checked");
    QTest::addColumn<int>("count");
    // Before each row Shoes is checked: the links replace it.
    QTest::newRow("one leaf") << QList<long long>{mShirts} << QList<long long>{mShirts} << 1;
    QTest::newRow("root and leaf") << QList<long long>{mShirts, mRoot} << QList<long long>{mRoot, mShirts} << 2;
    QTest::newRow("duplicate link") << QList<long long>{mShirts, mShirts} << QList<long long>{mShirts} << 1;
    QTest::newRow("unknown id counted") << QList<long long>{mClothes, 999999} << QList<long long>{mClothes} << 2;
    QTest::newRow("none") << QList<long long>{} << QList<long long>{} << 0;
}

void TestCategoryWidgets::setCheckedCategoriesFromLinks()
{
    QFETCH(QList<long long>, linked);
    QFETCH(QList<long long>, checked);
    QFETCH(int, count);
    TreeCategoriesWidget tree;
    tree.setCheckable(true);
    tree.refresh();
    tree.setCheckedCategories(QList<long long>{mShoes});
    QSignalSpy modified(&tree, &TreeCategoriesWidget::modified);
    QSignalSpy checkedChanged(&tree, &TreeCategoriesWidget::checkedElementChanged);

    tree.setCheckedCategories(linksTo(*mProduct, linked));
    QCOMPARE(tree.checkedCategories(), checked);
    QCOMPARE(checkedChanged.count(), 1);
    QCOMPARE(checkedChanged.at(0).at(0).toInt(), count);
    QCOMPARE(modified.count(), 0);
}

void TestCategoryWidgets::chipsDefaultMarkAndRemoval()
{
    TreeCategoriesWidget tree;
    tree.setCheckable(true);
    tree.refresh();
    CategoryDisplayWidget chips;
    chips.connectTreeView(&tree);
    tree.setCheckedCategories(linksTo(*mProduct, {mShoes, mShirts}));

    QList<CategoryDisplayWidgetItem*> items = chips.items();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0)->text(), QStringLiteral("Shirts"));
    QCOMPARE(items.at(0)->toolTip(), tree.filDarianeCategory(mShirts).join(QStringLiteral(" / ")));
    QCOMPARE(items.at(1)->data().toLongLong(), mShoes);

    QStringList events;
    connect(&chips, &CategoryDisplayWidget::defaultCategoryChanged, &chips,
            [&events](const QVariant& id) { events << QStringLiteral("default %1").arg(id.toLongLong()); });
    connect(&chips, &CategoryDisplayWidget::modified, &chips, [&events] { events << QStringLiteral("modified"); });
    QSignalSpy treeModified(&tree, &TreeCategoriesWidget::modified);

    // Set by the owner: marked, nothing emitted.
    chips.setDefaultCategory(QVariant(int(mShirts)));
    QVERIFY(items.at(0)->isDefaultCategory());
    QVERIFY(events.isEmpty());

    // The user marks Shoes: the signal with its id, then modified.
    QTest::mouseClick(items.at(1)->defaultButton(), Qt::LeftButton);
    QCOMPARE(events, QStringList({QStringLiteral("default %1").arg(mShoes), QStringLiteral("modified")}));
    QVERIFY(items.at(1)->isDefaultCategory());
    QVERIFY(!items.at(0)->isDefaultCategory());
    QCOMPARE(chips.defaultCategory().toLongLong(), mShoes);
    // Marking the default chip again changes nothing.
    events.clear();
    QTest::mouseClick(items.at(1)->defaultButton(), Qt::LeftButton);
    QVERIFY(events.isEmpty());

    // Removing the default chip unchecks it and clears the default silently; a second click is ignored.
    QAbstractButton* remove = items.at(1)->removeButton();
    QTest::mouseClick(remove, Qt::LeftButton);
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(events, QStringList({QStringLiteral("modified")}));
    QCOMPARE(treeModified.count(), 1);
    QCOMPARE(tree.checkedCategories(), QList<long long>({mShirts}));
    QVERIFY(!chips.defaultCategory().isValid());
    QTRY_COMPARE(chips.items().size(), 1);
}

void TestCategoryWidgets::caracteristicsValidate_data()
{
    QTest::addColumn<QList<long long>>("caracts");
    QTest::addColumn<QString>("message");
    QTest::newRow("same numeric twice") << QList<long long>{mWeight, mColour, mWeight}
                                        << QStringLiteral("You have several identical caracteristics !");
    QTest::newRow("same text twice") << QList<long long>{mColour, mColour, mWeight} << QString();
    QTest::newRow("no characteristic") << QList<long long>{mColour, -1} << QStringLiteral("Undefined caracteristic !");
}

void TestCategoryWidgets::caracteristicsValidate()
{
    QFETCH(QList<long long>, caracts);
    QFETCH(QString, message);
    CaracteristicsProductWidget block;
    block.initDocument(mProduct.get());
    QList<Document> rows;
    for (long long caract : caracts)
        rows << productCaracteristic(caract, caract == mColour ? mColourRed : -1, caract == mWeight ? QVariant(2.5) : QVariant());
    QCOMPARE(block.retrieveDocuments(rows), caracts.size());

    QString shown;
    if (!message.isEmpty())
        closeMessageBoxSoon(&shown);
    QCOMPARE(block.validate(), message.isEmpty());
    QCOMPARE(shown, message);
}

void TestCategoryWidgets::caracteristicsSaveRoundTrip()
{
    CaracteristicsProductWidget block;
    block.initDocument(mProduct.get());
    QList<Document> none;
    block.retrieveDocuments(none);
    QSignalSpy modified(&block, &CaracteristicsProductWidget::modified);

    // The merchant adds a text line, picks the characteristic (its first value by position comes
    // with it), and a numeric line with a typed value.
    QTest::mouseClick(block.addButton(), Qt::LeftButton);
    QTest::mouseClick(block.addButton(), Qt::LeftButton);
    QCOMPARE(block.lines().size(), 2);
    CaracteristicLineWidget* text = block.lines().at(0);
    CaracteristicLineWidget* number = block.lines().at(1);
    text->comboCaracteristic()->setCurrentIndex(text->comboCaracteristic()->findData(QVariant(mColour)));
    emit text->comboCaracteristic()->activated(text->comboCaracteristic()->currentIndex());
    QCOMPARE(text->comboValue()->currentText(), QStringLiteral("Blue"));
    number->comboCaracteristic()->setCurrentIndex(number->comboCaracteristic()->findData(QVariant(mWeight)));
    emit number->comboCaracteristic()->activated(number->comboCaracteristic()->currentIndex());
    QVERIFY(!number->editCustomValue()->isHidden());
    QTest::keyClicks(number->editCustomValue(), QStringLiteral("12,5"));
    QVERIFY(modified.count() >= 3);
    QVERIFY(block.validate());

    QList<Document> saved;
    block.saveDocuments(saved);
    QCOMPARE(saved.size(), 2);
    QVERIFY(GenericDocumentManager(db()).commitChangements(DocumentComputation({}, saved)));

    QList<Document> stored;
    QVERIFY(GenericDocumentManager(db()).getDocsRelyToDoc(mProduct->id(), MarketDatabaseModel::DOCUMENT_PRODUCT_CARACTERISTIC,
                                                          stored, GlobalNexaDBEventDispatcher::currentIdLang()));
    std::sort(stored.begin(), stored.end(), GenericDocumentManager::compareDocByPositionField);
    QCOMPARE(stored.size(), 2);
    QCOMPARE(stored.at(0).position(), 0);
    QCOMPARE(stored.at(0).getIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC_VALUE), mColourBlue);
    QCOMPARE(stored.at(1).position(), 1);
    QCOMPARE(stored.at(1).getIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC), mWeight);
    QCOMPARE(stored.at(1).getIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC_VALUE), -1LL);
    QCOMPARE(stored.at(1).value(TableRelationProductCaracteristic::F_PROP_CUSTOM_NUM_VALUE).toDouble(), 12.5);
    QCOMPARE(stored.at(1).getIdToForeignKey(MarketDatabaseModel::DOCUMENT_PRODUCT), mProduct->sqlId());

    // Loaded again, the lines show the stored choices.
    CaracteristicsProductWidget reloaded;
    reloaded.initDocument(mProduct.get());
    QCOMPARE(reloaded.retrieveDocuments(stored), 2);
    QCOMPARE(reloaded.lines().at(0)->comboValue()->currentText(), QStringLiteral("Blue"));
    QCOMPARE(reloaded.lines().at(1)->editCustomValue()->text(), QStringLiteral("12.5"));
    QVERIFY(!reloaded.lines().at(1)->comboValue()->isVisibleTo(&reloaded));
}

TM_REGISTER_TEST(TestCategoryWidgets);
#include "tst_category_widgets.moc"
