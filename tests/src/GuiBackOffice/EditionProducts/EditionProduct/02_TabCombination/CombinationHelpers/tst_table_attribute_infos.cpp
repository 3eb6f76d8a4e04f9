// The attribute items of a combinations table cell carried as text: written and read back
// whole, and a colour element without value leaving the colour as it was.
#include "TestMain.h"

#include "TableAttributeInfos.h"

#include <QDomDocument>
#include <QtTest>

namespace {

// Builds an item in one expression so the data rows below can list them inline. An invalid
// QColor() stands for an item without colour.
TableAttributeInfoItem item(int type, const QString& label, const QString& extra, const QColor& color)
{
    TableAttributeInfoItem result;
    result.mType = type;
    result.mLabel = label;
    result.mExtra = extra;
    result.mColor = color;
    return result;
}

} // namespace

using Items = QList<TableAttributeInfoItem>;
// QTest::addColumn and QFETCH carry their values through the meta-type system, so the list type
// must be declared to it, and this has to happen outside any namespace.
Q_DECLARE_METATYPE(Items)

class TestTableAttributeInfos : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void listForm();
    void colourWithoutValue_data();
    void colourWithoutValue();
};

void TestTableAttributeInfos::roundTrip_data()
{
    QTest::addColumn<Items>("items");
    QTest::newRow("empty") << Items{};
    QTest::newRow("text") << Items{item(3, QStringLiteral("XL"), QString(), QColor())};
    QTest::newRow("colour and number")
        << Items{item(1, QStringLiteral("#ff0000"), QStringLiteral("Red"), QColor(Qt::red)),
                 item(2, QStringLiteral("2.5 Kg"), QString(), QColor())};
    // The alpha of 40 matters: a colour written as plain #rrggbb would come back opaque and fail
    // the mColor comparison.
    QTest::newRow("translucent colour") << Items{item(1, QStringLiteral("x"), QString(), QColor(10, 20, 30, 40))};
    // These texts hold characters that XML must escape as well as separators a naive list format
    // would split on. The second label even looks like an element of the written form.
    QTest::newRow("markup, quotes, commas, accents")
        << Items{item(3, QStringLiteral("<b>\"a\" & 'b', c</b>"), QStringLiteral("été , ]["), QColor()),
                 item(3, QStringLiteral("ITEM val=\"1\""), QString(), QColor())};
}

void TestTableAttributeInfos::roundTrip()
{
    QFETCH(Items, items);
    TableAttributeInfos written;
    written.mItems = items;
    TableAttributeInfos read;
    // The stale item proves that fromString replaces the list. If it appended, the "empty" row
    // would read back one item where none is expected.
    read.mItems.append(item(3, QStringLiteral("stale"), QString(), QColor()));
    QVERIFY(read.fromString(written.toString(QString())));
    const Items back = read.items();
    QCOMPARE(back.count(), items.count());
    for (int i = 0; i < items.count(); ++i) {
        QCOMPARE(back.at(i).mType, items.at(i).mType);
        QCOMPARE(back.at(i).mLabel, items.at(i).mLabel);
        QCOMPARE(back.at(i).mExtra, items.at(i).mExtra);
        QCOMPARE(back.at(i).mColor, items.at(i).mColor);
        // The expectation comes from the item's own type, so type 1 must report a texture while
        // the rows with types 2 and 3 must not.
        QCOMPARE(back.at(i).isTexture(), items.at(i).mType == 1);
        QCOMPARE(back.at(i).hasExtraInfo(), !items.at(i).mExtra.isEmpty());
    }
    // An empty text (a cell not filled yet) reads as no item.
    TableAttributeInfos none;
    // The return value is left unchecked here; what counts is that the list ends up empty.
    none.fromString(QString());
    QVERIFY(none.items().isEmpty());
}

void TestTableAttributeInfos::listForm()
{
    TableAttributeInfos infos;
    infos.mItems = {item(3, QStringLiteral("S"), QString(), QColor()), item(3, QStringLiteral("M"), QString(), QColor())};
    QDomDocument document;
    QVERIFY(document.setContent(infos.toString(QString())));
    const QDomElement list = document.documentElement().firstChildElement(QStringLiteral("items"));
    QCOMPARE(list.attribute(QStringLiteral("type")), QStringLiteral("List[TableAttributeInfoItem]"));
    // elementsByTagName searches at every depth, so this count alone would accept nested items.
    // The next check adds that the first direct child is already an ITEM.
    QCOMPARE(list.elementsByTagName(QStringLiteral("ITEM")).count(), 2);
    QCOMPARE(list.firstChildElement().tagName(), QStringLiteral("ITEM"));
}

void TestTableAttributeInfos::colourWithoutValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    // Blue is what the item holds before reading, so expecting blue means the text left the colour
    // alone.
    QTest::newRow("no val") << "<Serializable><color/></Serializable>" << QColor(Qt::blue);
    QTest::newRow("no element") << "<Serializable><label val=\"x\"/></Serializable>" << QColor(Qt::blue);
    QTest::newRow("val") << "<Serializable><color val=\"#00ff00\"/></Serializable>" << QColor(Qt::green);
    // An attribute that is present but empty is a value: it resets the colour to an invalid one,
    // unlike a missing val.
    QTest::newRow("empty val") << "<Serializable><color val=\"\"/></Serializable>" << QColor();
}

void TestTableAttributeInfos::colourWithoutValue()
{
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    // Starting from blue rather than from no colour lets the test tell a colour left alone from
    // one that was reset.
    TableAttributeInfoItem read = item(1, QString(), QString(), QColor(Qt::blue));
    QVERIFY(read.fromString(text));
    QCOMPARE(read.mColor, colour);
}

TM_REGISTER_TEST(TestTableAttributeInfos);
#include "tst_table_attribute_infos.moc"
