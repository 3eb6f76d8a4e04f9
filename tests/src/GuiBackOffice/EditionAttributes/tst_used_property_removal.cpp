// Removing, in the attribute and characteristic windows, what products use: the question names
// how many products (and combinations) use it; Yes removes the combinations made with a removed
// attribute and the product lines naming a removed characteristic or value, in the same
// removal; No changes nothing. No combination is left without one of its attributes and no row
// points at a removed one.
#include "ConditionWait.h"
#include "DanglingRows.h"
#include "MerchantClicks.h"
#include "DialogDriving.h"
#include "DocumentTiles.h"
#include "FreshShop.h"
#include "MessageBoxAnswer.h"
#include "TestMain.h"

#include "ChildItemDocView.h"
#include "Dialog.h"
#include "DocumentAttribute.h"
#include "DocumentAttributeGroup.h"
#include "DocumentCaracteristic.h"
#include "DocumentCaracteristicValue.h"
#include "DocumentDeclinaison.h"
#include "DocumentProduct.h"
#include "DocumentProductCaracteristic.h"
#include "Field.h"
#include "FormProduct.h"
#include "GenericDocumentManager.h"
#include "LocalSqlDatabase.h"
#include "MainIconItem.h"
#include "NetSqlDatabase.h"
#include "NetSqlTable.h"
#include "StockDataRecord.h"
#include "TableAttributeLocalized.h"
#include "TableProduct.h"
#include "ViewCaracteristiques.h"
#include "ViewGroupAttributes.h"
#include "WidgetManagementAttributes.h"
#include "WidgetManagementCaracteristiques.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Props = AttributeCaracteristicProperties;

const LocalSqlDatabase* removalDb()
{
    return ProjectShop::instance()->activeLocalDB();
}

long long removalLang()
{
    return GlobalNexaDBEventDispatcher::currentIdLang();
}

// Rows of any table whose key holds the id of a row that does not exist, as "table.key" texts.
QStringList rowsPointingNowhere()
{
    // Walks the foreign keys that the database model declares, so a table or key added to the
    // model is covered without a change here.
    QStringList dangling;
    const NetSqlDatabase* model = removalDb()->base_modele();
    for (const Table* table : model->tables()) {
        for (const Field* key : table->foreignKeys()) {
            const Table* target = model->getTable(key->foreignTableName());
            // A key whose target table is not in the model has nothing to be compared with and is
            // skipped.
            if (!target)
                continue;
            QSqlQuery query(removalDb()->database());
            // Only keys above 0 count as references: a key of 7 with no row 7 is reported, while
            // 0, a negative number or NULL reads as "points at nothing".
            const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 > 0 AND %2 NOT IN (SELECT %3 FROM %4)")
                                    .arg(table->sqlName(), key->sqlName(), target->fieldId()->sqlName(), target->sqlName());
            // A query that fails adds a text too, so the comparison with an empty list fails
            // instead of passing over a table that was not read.
            if (!query.exec(sql) || !query.next())
                dangling << table->name() + QStringLiteral(" unreadable");
            else if (query.value(0).toInt() > 0)
                dangling << table->name() + QLatin1Char('.') + key->name();
        }
    }
    return dangling;
}

// The products' combinations as "product:attribute names" texts (names sorted), and the
// number of each combination's attribute links.
QStringList storedCombinationTexts(const QMap<long long, QString>& products, QList<int>& linkCounts)
{
    // Goes from each product to its combinations and from each combination to its attributes,
    // reading the stored relations and not what the window shows.
    QStringList texts;
    GenericDocumentManager manager(removalDb());
    for (auto product = products.cbegin(); product != products.cend(); ++product) {
        QList<Document> combinations;
        manager.getDocsRelyToDoc(DocumentID(MarketDatabaseModel::DOCUMENT_PRODUCT, product.key()),
                                 MarketDatabaseModel::DOCUMENT_PROD_DECLINAISON, combinations, removalLang());
        for (const Document& combination : qAsConst(combinations)) {
            QList<Document> attributes;
            manager.getDocsRelyToDoc(combination.id(), MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE, attributes,
                                     removalLang());
            QStringList names;
            for (const Document& attribute : qAsConst(attributes))
                names << attribute.valueString(TableAttributeLocalized::FIELD_LOCAL_NAME);
            // The order in which attributes come back does not matter once sorted: Red and M give
            // "M/Red" whichever was linked first.
            names.sort();
            // One count per combination is appended here, before the texts are sorted, so the two
            // lists do not match index by index. A combination that lost all its attributes would
            // give "Shirt:" and a count of 0.
            linkCounts << names.count();
            texts << product.value() + QLatin1Char(':') + names.join(QLatin1Char('/'));
        }
    }
    // Sorted so that the expected lists can be written alphabetically, whatever order the
    // combinations are read in.
    texts.sort();
    return texts;
}

// The products' characteristic lines as "product:characteristic=value" texts.
QStringList storedFeatureLineTexts(const QMap<long long, QString>& products)
{
    QStringList texts;
    GenericDocumentManager manager(removalDb());
    for (auto product = products.cbegin(); product != products.cend(); ++product) {
        QList<Document> lines;
        manager.getDocsRelyToDoc(DocumentID(MarketDatabaseModel::DOCUMENT_PRODUCT, product.key()),
                                 MarketDatabaseModel::DOCUMENT_PRODUCT_CARACTERISTIC, lines, removalLang());
        for (const Document& line : qAsConst(lines)) {
            // The line itself holds only two ids, so both documents are loaded to get their texts.
            // The value's text is asked for together with its characteristic.
            DocumentCaracteristic caract(removalDb(), removalLang());
            caract.load(line.getIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC));
            DocumentCaracteristicValue value(removalDb(), removalLang());
            value.load(line.getIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC_VALUE));
            texts << product.value() + QLatin1Char(':') + caract.localizedName() + QLatin1Char('=')
                    + Props::getTextCaracteristique(&caract, &value);
        }
    }
    texts.sort();
    return texts;
}

} // namespace

// Each data row of removal() opens a project of its own in a temporary folder, fills it with
// seed(), removes one thing through the real window, then reads the database back as sorted texts.
// The helpers share mIds and mProducts, which seed() fills and the checks read. cleanup() closes
// the project after each row, so no removal carries over to the next.
class TestUsedPropertyRemoval : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void removal_data();
    void removal();

private:
    // The attribute groups, characteristics and two products that use them.
    void seed();
    // Returns the id of the new attribute and also records it in mIds under its name, or returns
    // -1 when the save fails.
    qint64 addAttribute(qint64 group, const QString& name);
    void addCombination(qint64 product, const QList<qint64>& attributes, int stockDelta);
    void addFeatureLine(qint64 product, qint64 caract, qint64 value);

    // Ids by displayed name, shared by groups, attributes, characteristics, values and products,
    // so a name can be used only once across all of them. Reading an unknown name with [] inserts
    // it with the id 0 and raises no error.
    QMap<QString, qint64> mIds;
    // Product names by id, in the form that storedCombinationTexts() and storedFeatureLineTexts()
    // take to label their texts.
    QMap<long long, QString> mProducts;
};

void TestUsedPropertyRemoval::cleanup()
{
    // Done before the project is closed, while its database can still be read.
    verifyNoDanglingRows();
    ProjectShop::instance()->closeProject();
}

qint64 TestUsedPropertyRemoval::addAttribute(qint64 group, const QString& name)
{
    DocumentAttribute attribute(removalDb(), removalLang());
    attribute.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP, group);
    attribute.setValue(TableAttributeLocalized::FIELD_LOCAL_NAME, name);
    // The assignment inside the conditional both records the id and yields it as the return value.
    // A failure leaves mIds without the name.
    return attribute.saveAndMarkAsUpdated() ? mIds[name] = attribute.sqlId() : -1;
}

void TestUsedPropertyRemoval::addCombination(qint64 product, const QList<qint64>& attributes, int stockDelta)
{
    DocumentDeclinaison combination(removalDb(), removalLang());
    combination.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_PRODUCT, product);
    // Saved first, because the links and the stock below refer to the combination by the id it
    // gets here.
    QVERIFY(combination.saveAndMarkAsUpdated());
    for (qint64 attribute : attributes) {
        RelationRecord link(removalDb());
        QVERIFY(link.linkDocToDoc(combination.id(), DocumentID(MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE, attribute)));
        QVERIFY(link.saveAndMarkAsUpdated());
    }
    StockDataRecord stock;
    // The record is set up for the stock of a combination, filled with what is stored for it, then
    // changed by the delta. It is saved under the combination's main record id, not under an id of
    // its own.
    stock.init(removalDb(), StockDataRecord::TYPE_STOCK_DECLINAISON);
    stock.retrieveValues(combination.mainRecordId());
    stock.computeDeltaStock(stockDelta);
    QVERIFY(stock.saveAndMarkAsUpdated(combination.mainRecordId()));
}

void TestUsedPropertyRemoval::addFeatureLine(qint64 product, qint64 caract, qint64 value)
{
    DocumentProductCaracteristic line(removalDb(), removalLang());
    line.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_PRODUCT, product);
    line.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC, caract);
    line.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC_VALUE, value);
    QVERIFY(line.saveAndMarkAsUpdated());
}

void TestUsedPropertyRemoval::seed()
{
    // Qt Test runs all the rows on one object, so the ids of the previous row's project would
    // still be here.
    mIds.clear();
    mProducts.clear();
    // One counter runs on through both loops: the groups get positions 0, 1 and 2, the
    // characteristics 3 and 4.
    int position = 0;
    for (const QString& name : {QStringLiteral("Colour"), QStringLiteral("Size"), QStringLiteral("Material")}) {
        DocumentAttributeGroup group(removalDb(), removalLang());
        group.setLocalizedName(name);
        group.setTypeCaracteristicValue(Props::TYPE_TEXTE_VALUE);
        group.setPosition(position++);
        QVERIFY(group.saveAndMarkAsUpdated());
        mIds[name] = group.sqlId();
    }
    for (const QString& name : {QStringLiteral("Red"), QStringLiteral("Blue")})
        QVERIFY(addAttribute(mIds["Colour"], name) > 0);
    for (const QString& name : {QStringLiteral("S"), QStringLiteral("M")})
        QVERIFY(addAttribute(mIds["Size"], name) > 0);
    QVERIFY(addAttribute(mIds["Material"], QStringLiteral("Wool")) > 0);

    for (const QString& name : {QStringLiteral("Fabric"), QStringLiteral("Season")}) {
        DocumentCaracteristic caract(removalDb(), removalLang());
        caract.setLocalizedName(name);
        caract.setTypeCaracteristicValue(Props::TYPE_TEXTE_VALUE);
        caract.setPosition(position++);
        QVERIFY(caract.saveAndMarkAsUpdated());
        mIds[name] = caract.sqlId();
    }
    // Fabric has two values so that one can be removed while the other stays. Summer is never
    // given to a product, which keeps Season unused.
    const QList<QPair<QString, QString>> values{{"Fabric", "Cotton"}, {"Fabric", "Linen"}, {"Season", "Summer"}};
    for (const auto& pair : values) {
        // Loaded again for each value, because writing the value's text takes the characteristic,
        // with its type, as well as the value.
        DocumentCaracteristic caract(removalDb(), removalLang());
        QVERIFY(caract.load(mIds[pair.first]));
        DocumentCaracteristicValue value(removalDb(), removalLang());
        value.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC, caract.sqlId());
        Props::setTextCaracteristique(&caract, &value, pair.second);
        QVERIFY(value.saveAndMarkAsUpdated());
        mIds[pair.second] = value.sqlId();
    }

    for (const QString& name : {QStringLiteral("Shirt"), QStringLiteral("Dress")}) {
        DocumentProduct product(removalDb(), removalLang());
        product.setValue(FormProduct::F_LOC_NAME, name);
        product.setValue(TableProduct::F_VAL_STOCK_ENABLED, true);
        QVERIFY(product.saveAndMarkAsUpdated());
        // Material is left out on purpose: with neither a product nor a combination using it,
        // removing Wool must bring up the plain question.
        for (const QString& group : {QStringLiteral("Colour"), QStringLiteral("Size")}) {
            RelationRecord link(removalDb());
            QVERIFY(link.linkDocToDoc(product.id(), DocumentID(MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP, mIds[group])));
            QVERIFY(link.saveAndMarkAsUpdated());
        }
        mIds[name] = product.sqlId();
        mProducts.insert(product.sqlId(), name);
    }
    // Red is in three of these four combinations and in both products, while each of the four has
    // a size. The counts expected in removal_data() come from here, so adding a combination means
    // changing them too.
    addCombination(mIds["Shirt"], {mIds["Red"], mIds["S"]}, 3);
    addCombination(mIds["Shirt"], {mIds["Red"], mIds["M"]}, 4);
    addCombination(mIds["Shirt"], {mIds["Blue"], mIds["S"]}, 5);
    addCombination(mIds["Dress"], {mIds["Red"], mIds["M"]}, 6);
    // Cotton is used by both products and Linen by Dress alone, so removing Cotton must leave
    // exactly one line.
    addFeatureLine(mIds["Shirt"], mIds["Fabric"], mIds["Cotton"]);
    addFeatureLine(mIds["Dress"], mIds["Fabric"], mIds["Cotton"]);
    addFeatureLine(mIds["Dress"], mIds["Fabric"], mIds["Linen"]);
}

void TestUsedPropertyRemoval::removal_data()
{
    QTest::addColumn<bool>("attributesWindow");
    QTest::addColumn<QString>("tile");
    QTest::addColumn<QString>("valueTile"); // empty: the tile itself is removed
    QTest::addColumn<int>("answer");
    // The noun is in the singular and is searched for inside the message, so "2 product" also
    // matches "2 products".
    QTest::addColumn<QStringList>("named"); // what the question names; empty: the plain question
    QTest::addColumn<QStringList>("combinations");
    QTest::addColumn<QStringList>("featureLines");

    const QStringList allCombinations{"Dress:M/Red", "Shirt:Blue/S", "Shirt:M/Red", "Shirt:Red/S"};
    const QStringList allLines{"Dress:Fabric=Cotton", "Dress:Fabric=Linen", "Shirt:Fabric=Cotton"};
    // Red takes away Shirt Red/S, Shirt Red/M and Dress Red/M: three combinations in two products.
    // Only Shirt Blue/S is left, and the characteristic lines are untouched.
    QTest::newRow("attribute") << true << "Colour" << "Red" << int(QMessageBox::Yes)
                               << QStringList{"2 product", "3 combination"} << QStringList{"Shirt:Blue/S"} << allLines;
    // The same question with the same counts is expected, but the answer must leave all four
    // combinations and three lines in place.
    QTest::newRow("attribute, answered no") << true << "Colour" << "Red" << int(QMessageBox::No)
                                            << QStringList{"2 product", "3 combination"} << allCombinations << allLines;
    // All four combinations have a size, so all of them go. None may stay behind with its colour
    // alone.
    QTest::newRow("attribute group") << true << "Size" << "" << int(QMessageBox::Yes)
                                     << QStringList{"2 product", "4 combination"} << QStringList{} << allLines;
    QTest::newRow("unused attribute") << true << "Material" << "Wool" << int(QMessageBox::Yes) << QStringList{}
                                      << allCombinations << allLines;
    QTest::newRow("characteristic value") << false << "Fabric" << "Cotton" << int(QMessageBox::Yes)
                                          << QStringList{"2 product"} << allCombinations
                                          << QStringList{"Dress:Fabric=Linen"};
    // Three lines disappear but the question says 2, because it counts the products and not their
    // lines: Dress has two of the three.
    QTest::newRow("characteristic") << false << "Fabric" << "" << int(QMessageBox::Yes) << QStringList{"2 product"}
                                    << allCombinations << QStringList{};
    QTest::newRow("unused characteristic") << false << "Season" << "" << int(QMessageBox::Yes) << QStringList{}
                                           << allCombinations << allLines;
}

void TestUsedPropertyRemoval::removal()
{
    QFETCH(bool, attributesWindow);
    QFETCH(QString, tile);
    QFETCH(QString, valueTile);
    QFETCH(int, answer);
    QFETCH(QStringList, named);
    QFETCH(QStringList, combinations);
    QFETCH(QStringList, featureLines);

    QTemporaryDir dir;
    QVERIFY(openFreshShop(dir));
    seed();
    // A failed QVERIFY inside seed() only returns from seed(), so the failure has to be looked up
    // here to stop the row before it works on half the data.
    if (QTest::currentTestFailed())
        return;

    // Owns whichever window is made below and deletes it on every way out, a failed check
    // included. Being declared after the folder, it is destroyed before it.
    QScopedPointer<Dialog> window;
    MainItemDocView* view = nullptr;
    if (attributesWindow) {
        auto* attributes = new WidgetManagementAttributes;
        // Both windows give a view of the same base type, so from here on one path serves
        // attributes and characteristics alike.
        view = attributes->groupView();
        window.reset(attributes);
    } else {
        auto* caracteristics = new WidgetManagementCaracteristiques;
        view = caracteristics->view();
        window.reset(caracteristics);
    }
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.data()));
    DocumentMoveableIconItem* main = tileNamed(view, tile);
    QVERIFY(main);
    // Selects the tile: the Remove button and the child view used below both work on the selected
    // one.
    merchantClick(main, Qt::LeftButton);

    // Must exist before the click that asks the question, since the message box is modal and holds
    // that click until it is answered. The extra parentheses are needed too: without them the line
    // would declare a function taking a parameter named answer.
    MessageBoxAnswer question((QMessageBox::StandardButton(answer)));
    if (valueTile.isEmpty()) {
        QPushButton* remove = visibleButtonNamed(window.data(), QStringLiteral("Remove"));
        QVERIFY(remove && remove->isEnabled());
        merchantClick(remove, Qt::LeftButton);
    } else {
        ChildItemDocView* values = view->childView();
        QVERIFY(values);
        // The values of the clicked tile may not be on screen at once, so the check is repeated
        // for a while before it fails.
        TM_TRY_VERIFY(values->isVisible());
        DocumentMoveableIconItem* value = tileNamed(values, valueTile);
        QVERIFY(value);
        merchantClick(value, Qt::LeftButton);
        // Values are removed with the Delete key, sent to the child view, and not with the
        // window's Remove button.
        QTest::keyClick(values, Qt::Key_Delete);
    }
    QCOMPARE(question.count, 1);

    QList<int> linkCounts;
    QCOMPARE(storedCombinationTexts(mProducts, linkCounts), combinations);
    // A remaining combination must still have both its colour and its size, that is two links.
    // After removing Red the counts are {2}, one match for one expected combination; after
    // removing Size both sides are 0.
    QCOMPARE(linkCounts.count(2), combinations.count());
    QCOMPARE(storedFeatureLineTexts(mProducts), featureLines);
    QCOMPARE(rowsPointingNowhere(), QStringList());
    const bool removed = answer == QMessageBox::Yes;
    // The tile has to be gone after Yes and still there after No, so one comparison covers both
    // answers.
    if (valueTile.isEmpty())
        QCOMPARE(tileNamed(view, tile) == nullptr, removed);
    else
        QCOMPARE(tileNamed(view->childView(), valueTile) == nullptr, removed);
    for (const QString& text : named)
        QVERIFY2(question.texts.first().contains(text), qPrintable(question.texts.first()));
    // When nothing uses the removed item, the question must not speak of products at all.
    if (named.isEmpty())
        QVERIFY2(!question.texts.first().contains(QStringLiteral("product")), qPrintable(question.texts.first()));
}

TM_REGISTER_TEST(TestUsedPropertyRemoval);
#include "tst_used_property_removal.moc"
