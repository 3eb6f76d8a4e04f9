// The display cache of attribute groups and attributes on a real shop: group names, the texts of
// a combination's attributes in group order with a format, and the items the painter draws.
#include "../AttributeShop.h"
#include "TestMain.h"

#include "CombinationList.h"
#include "InfoCombinationAttributes.h"

#include <QtTest>

using Ids = QList<qint64>;

// One shop is created for the whole class and its ids are kept in members. QtTest calls
// initTestCase before the _data slots, so the rows can use those ids. The tests only read the
// cache, so their order does not matter.
class TestInfoCombinationAttributes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void groupNames_data();
    void groupNames();
    void attributeTexts_data();
    void attributeTexts();
    void painterItems();

private:
    // Deletes the folder when the test object is destroyed, so the project inside must be closed
    // before that, in cleanupTestCase.
    QTemporaryDir mDir;
    InfoCombinationAttributes mInfos;
    // Groups by position: colour (1), size (2), weight with a unit (3), volume without (4).
    qint64 mColour = -1, mSize = -1, mWeight = -1, mVolume = -1;
    // -1 is also what the add functions return on failure, so an id that was never stored cannot
    // pass the check for positive ids.
    qint64 mRed = -1, mOddColour = -1, mSmall = -1, mLarge = -1, mKilos = -1, mLitres = -1;
};

void TestInfoCombinationAttributes::initTestCase()
{
    // Must come first: the groups and attributes are written through the database and language of
    // the open project.
    QVERIFY(AttributeShop::open(mDir));
    using P = AttributeCaracteristicProperties;
    // Stored out of position order: the cache follows the positions.
    mSize = AttributeShop::addGroup(QStringLiteral("Size attr"), P::TYPE_TEXTE_VALUE, 2);
    mColour = AttributeShop::addGroup(QStringLiteral("Colour"), P::TYPE_MOTIF_COLOR_IMAGE, 1);
    mVolume = AttributeShop::addGroup(QStringLiteral("Volume"), P::TYPE_NUMERIC_VALUE, 4);
    mWeight = AttributeShop::addGroup(QStringLiteral("Weight"), P::TYPE_NUMERIC_VALUE, 3, QStringLiteral("Kg"));
    mRed = AttributeShop::addAttribute(mColour, QStringLiteral("Red"), QStringLiteral("#ff0000"));
    // A text that is not a colour name or code, for the case where the painter item gets an
    // invalid colour.
    mOddColour = AttributeShop::addAttribute(mColour, QStringLiteral("Sunset"), QStringLiteral("not a colour"));
    mSmall = AttributeShop::addAttribute(mSize, QStringLiteral("S"));
    mLarge = AttributeShop::addAttribute(mSize, QStringLiteral("XL"));
    // Numeric attributes have no name here; their text comes from the number and the unit of the
    // group, so 2.5 in a group with "Kg" gives "2.5 Kg".
    mKilos = AttributeShop::addAttribute(mWeight, QString(), QString(), 2.5);
    mLitres = AttributeShop::addAttribute(mVolume, QString(), QString(), 1234567);
    // Stops at the first row that failed to store, before the other tests compare texts against an
    // id of -1.
    for (qint64 id : {mSize, mColour, mVolume, mWeight, mRed, mOddColour, mSmall, mLarge, mKilos, mLitres})
        QVERIFY(id > 0);
    // Done after the last row is stored, so that the cache is read from the complete set of groups
    // and attributes.
    mInfos.refresh(AttributeShop::lang());
}

void TestInfoCombinationAttributes::cleanupTestCase()
{
    ProjectShop::instance()->closeProject();
}

void TestInfoCombinationAttributes::groupNames_data()
{
    QTest::addColumn<Ids>("groups");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("order given") << Ids{mWeight, mColour} << QStringList{"Weight", "Colour"};
    // An id the cache does not know leaves no gap or empty text, so the result can be shorter than
    // the input.
    QTest::newRow("unknown id skipped") << Ids{999999, mSize} << QStringList{"Size attr"};
    QTest::newRow("none") << Ids{} << QStringList{};
    QTest::newRow("none known") << Ids{999999, -1} << QStringList{};
}

void TestInfoCombinationAttributes::groupNames()
{
    QFETCH(Ids, groups);
    QFETCH(QStringList, names);
    // Names follow the order of the ids passed in, unlike the attribute texts, which follow the
    // group positions.
    QCOMPARE(mInfos.attributeGroupsDisplay(groups), names);
}

void TestInfoCombinationAttributes::attributeTexts_data()
{
    QTest::addColumn<Ids>("attributes");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("texts");
    // Colour has position 1 and size position 2, so the red comes first although the small size is
    // listed first. A colour attribute shows its colour text, not its name "Red".
    QTest::newRow("group order, not combination order")
        << Ids{mSmall, mRed} << "attr" << QStringList{"#ff0000", "S"};
    // Each group gives one text, so the second size replaces the first instead of adding to it.
    QTest::newRow("two of one group: the later wins") << Ids{mSmall, mLarge} << "attr" << QStringList{"XL"};
    QTest::newRow("group then attribute") << Ids{mRed} << "group: attr" << QStringList{"Colour: #ff0000"};
    // "group" is replaced first, so the letters attr in a group name become the attribute text.
    QTest::newRow("group name holding attr") << Ids{mLarge} << "group=attr" << QStringList{"Size XL=XL"};
    QTest::newRow("number with unit") << Ids{mKilos} << "attr" << QStringList{"2.5 Kg"};
    // 1234567 has seven digits and the number is written with six significant ones, hence the
    // rounded exponent form.
    QTest::newRow("number without unit, six digits") << Ids{mLitres} << "attr" << QStringList{"1.23457e+06"};
    QTest::newRow("unknown id skipped") << Ids{999999, mSmall} << "attr" << QStringList{"S"};
    QTest::newRow("no attribute") << Ids{} << "attr" << QStringList{};
}

void TestInfoCombinationAttributes::attributeTexts()
{
    QFETCH(Ids, attributes);
    QFETCH(QString, format);
    QFETCH(QStringList, texts);
    AttrCombination combination;
    combination.mIdsAttributes = attributes;
    QCOMPARE(mInfos.formatAttributesDisplay(combination, format), texts);
}

void TestInfoCombinationAttributes::painterItems()
{
    AttrCombination combination;
    // Four attributes from three groups. Red comes after the other colour and replaces it, which
    // leaves three items, ordered by group position: colour, size, weight.
    combination.mIdsAttributes = {mLarge, mOddColour, mRed, mKilos};
    const QList<TableAttributeInfoItem> items = mInfos.attributesInfos(combination).items();
    QCOMPARE(items.count(), 3);
    // Colour: the later of the two colours, its colour text as label and its name as extra.
    QCOMPARE(items.at(0).mType, int(AttributeCaracteristicProperties::TYPE_MOTIF_COLOR_IMAGE));
    QCOMPARE(items.at(0).mLabel, QStringLiteral("#ff0000"));
    QCOMPARE(items.at(0).mExtra, QStringLiteral("Red"));
    QCOMPARE(items.at(0).mColor, QColor(Qt::red));
    QCOMPARE(items.at(1).mType, int(AttributeCaracteristicProperties::TYPE_TEXTE_VALUE));
    QCOMPARE(items.at(1).mLabel, QStringLiteral("XL"));
    // A text attribute has its name as the label, with nothing left for the extra text and no
    // colour to draw.
    QVERIFY(items.at(1).mExtra.isEmpty());
    QVERIFY(!items.at(1).mColor.isValid());
    QCOMPARE(items.at(2).mLabel, QStringLiteral("2.5 Kg"));

    // A colour text that names no colour: the item stays, with an invalid colour.
    combination.mIdsAttributes = {mOddColour};
    const QList<TableAttributeInfoItem> odd = mInfos.attributesInfos(combination).items();
    QCOMPARE(odd.count(), 1);
    QCOMPARE(odd.at(0).mExtra, QStringLiteral("Sunset"));
    // Painting code must check isValid before using the colour, since the item is kept and still
    // carries its name.
    QVERIFY(!odd.at(0).mColor.isValid());
}

TM_REGISTER_TEST(TestInfoCombinationAttributes);
#include "tst_info_combination_attributes.moc"
