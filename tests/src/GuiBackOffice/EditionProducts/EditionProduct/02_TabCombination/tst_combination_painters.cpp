// The two painters of the combinations table, drawn into images: the attributes laid out
// centred with colour squares and separators, the selection fill, and the image column with
// the default product image, the default mark and the image count.
#include "TestMain.h"

#include "TableAttributeInfos.h"
#include "TableItemAttrConcatenationDelegate.h"
#include "TableItemImageDelegate.h"

#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

namespace {

const int HEIGHT = 40;

TableAttributeInfoItem textItem(const QString& label)
{
    TableAttributeInfoItem item;
    item.mType = 3;
    item.mLabel = label;
    return item;
}

TableAttributeInfoItem colourItem(const QColor& colour, const QString& extra)
{
    TableAttributeInfoItem item;
    item.mType = 1;
    item.mColor = colour;
    item.mExtra = extra;
    return item;
}

QImage blank(int width)
{
    QImage image(width, HEIGHT, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QFontMetrics metricsOf(int width)
{
    QImage image = blank(width);
    QPainter painter(&image);
    return painter.fontMetrics();
}

// Paints one cell of `width` holding `data` by role with `delegate`.
QImage paintCell(QStyledItemDelegate& delegate, const QMap<int, QVariant>& data, int width,
                 QStyle::State state = QStyle::State_Enabled)
{
    QStandardItemModel model(1, 1);
    for (auto it = data.constBegin(); it != data.constEnd(); ++it)
        model.setData(model.index(0, 0), it.value(), it.key());
    QImage image = blank(width);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, width, HEIGHT);
    option.state = state;
    option.palette.setColor(QPalette::Highlight, QColor(0, 0, 200));
    option.palette.setColor(QPalette::HighlightedText, Qt::white);
    delegate.paint(&painter, option, model.index(0, 0));
    painter.end();
    return image;
}

QImage paintAttributes(const QList<TableAttributeInfoItem>& items, int width, QStyle::State state = QStyle::State_Enabled)
{
    TableAttributeInfos infos;
    infos.mItems = items;
    TableItemAttrConcatenationDelegate delegate;
    return paintCell(delegate, {{Qt::UserRole + 5, infos.toString(QString())}}, width, state);
}

// Left and right ends of the pixels that are not white, over the whole height; (-1, -1) if none.
QPair<int, int> inkColumns(const QImage& image, int from = 0, int to = -1)
{
    int left = -1, right = -1;
    for (int x = from; x < (to < 0 ? image.width() : to); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixelColor(x, y) != QColor(Qt::white)) {
                if (left < 0)
                    left = x;
                right = x;
                break;
            }
        }
    }
    return {left, right};
}

} // namespace

class TestCombinationPainters : public QObject
{
    Q_OBJECT
private slots:
    void singleTextCentred();
    void colourThenText();
    void colourWithoutTextKeepsSeparator();
    void widerThanCellStartsLeft();
    void selectionFill_data();
    void selectionFill();
    void emptyCell();
    void imageColumn();
};

void TestCombinationPainters::singleTextCentred()
{
    const int width = 200;
    const QImage image = paintAttributes({textItem(QStringLiteral("XL"))}, width);
    const QPair<int, int> ink = inkColumns(image);
    QVERIFY(ink.first > 0);
    // Centred, and no separator after it.
    QVERIFY(qAbs((ink.first + ink.second) / 2 - width / 2) <= 2);
    QVERIFY(ink.second - ink.first <= metricsOf(width).horizontalAdvance(QStringLiteral("XL")));
}

void TestCombinationPainters::colourThenText()
{
    const int width = 300;
    const QFontMetrics metrics = metricsOf(width);
    const int colourWidth = 20 + metrics.horizontalAdvance(QStringLiteral(" Red , "));
    const int total = colourWidth + metrics.horizontalAdvance(QStringLiteral("XL"));
    const int offset = (width - total) / 2;
    const QImage image = paintAttributes({colourItem(Qt::red, QStringLiteral("Red")), textItem(QStringLiteral("XL"))}, width);
    const int centre = (HEIGHT - 1) / 2;
    // The square: outlined at the item's left edge, filled with the colour, rows centre-9 to centre+10.
    QCOMPARE(inkColumns(image).first, offset);
    QCOMPARE(image.pixelColor(offset + 5, centre), QColor(Qt::red));
    QCOMPARE(image.pixelColor(offset + 5, centre - 7), QColor(Qt::red));
    QCOMPARE(image.pixelColor(offset + 5, centre - 11), QColor(Qt::white));
    // XL is drawn in its own room after the colour item, and nothing after it.
    const QPair<int, int> xl = inkColumns(image, offset + colourWidth);
    QVERIFY(xl.first >= offset + colourWidth);
    QVERIFY(xl.second < offset + total + 1);
}

void TestCombinationPainters::colourWithoutTextKeepsSeparator()
{
    const int width = 300;
    const QFontMetrics metrics = metricsOf(width);
    const int separator = metrics.horizontalAdvance(QStringLiteral(" , "));
    const int total = 20 + separator + metrics.horizontalAdvance(QStringLiteral("XL"));
    const int offset = (width - total) / 2;
    const QImage image = paintAttributes({colourItem(Qt::blue, QString()), textItem(QStringLiteral("XL"))}, width);
    // The comma sits between the square and XL.
    const QPair<int, int> comma = inkColumns(image, offset + 21, offset + 20 + separator);
    QVERIFY(comma.first > 0);
    // The last colour item has no separator: only its square is drawn (its outline takes the
    // pen's extra pixel).
    const QImage last = paintAttributes({colourItem(Qt::blue, QString())}, width);
    QCOMPARE(inkColumns(last), qMakePair((width - 20) / 2, (width - 20) / 2 + 20));
}

void TestCombinationPainters::widerThanCellStartsLeft()
{
    QList<TableAttributeInfoItem> items{colourItem(Qt::red, QStringLiteral("Very long red name"))};
    for (int i = 0; i < 5; ++i)
        items.append(textItem(QStringLiteral("Extra large size")));
    const QImage image = paintAttributes(items, 60);
    QCOMPARE(inkColumns(image).first, 0);
    QCOMPARE(image.pixelColor(5, (HEIGHT - 1) / 2), QColor(Qt::red));
    // Cut at the right edge: the cell is full of text up to its end.
    QVERIFY(inkColumns(image).second >= 50);
}

void TestCombinationPainters::selectionFill_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("filled");
    QTest::newRow("selected, active window") << int(QStyle::State_Selected | QStyle::State_Active) << true;
    QTest::newRow("selected, inactive window") << int(QStyle::State_Selected) << false;
    QTest::newRow("active, not selected") << int(QStyle::State_Active) << false;
}

void TestCombinationPainters::selectionFill()
{
    QFETCH(int, state);
    QFETCH(bool, filled);
    const QImage image = paintAttributes({textItem(QStringLiteral("S"))}, 100, QStyle::State(state));
    QCOMPARE(image.pixelColor(1, 1), filled ? QColor(0, 0, 200) : QColor(Qt::white));
}

void TestCombinationPainters::emptyCell()
{
    TableItemAttrConcatenationDelegate delegate;
    QCOMPARE(inkColumns(paintCell(delegate, {}, 100)).first, -1);
}

void TestCombinationPainters::imageColumn()
{
    TableItemImageDelegate delegate(nullptr, 60);
    QCOMPARE(delegate.sizeHint(QStyleOptionViewItem(), QModelIndex()), QSize(60, 60));
    const QMap<int, QVariant> plain{{Qt::UserRole + 1, QString()}, {Qt::UserRole + 2, 0}, {Qt::UserRole + 3, false}};
    QMap<int, QVariant> byDefault = plain;
    byDefault[Qt::UserRole + 3] = true;

    // The default product image is loaded in the background, then painted.
    QSignalSpy loaded(delegate.imageLoader(), &ImageLoaderDelegate::requestRepaintItem);
    paintCell(delegate, plain, 60);
    QVERIFY(loaded.count() == 1 || loaded.wait());
    QCOMPARE(loaded.first().at(0).toString(), TableItemImageDelegate::DEFAULT_IMAGE);
    const QImage withoutMark = paintCell(delegate, plain, 60);
    const QImage withMark = paintCell(delegate, byDefault, 60);
    QVERIFY(inkColumns(withoutMark, 20, 40).first >= 0);

    // The check mark: a 15 x 15 square at the left, vertically centred; nothing else changes.
    const int centre = (3 + (HEIGHT - 4)) / 2;
    bool markDrawn = false;
    for (int x = 0; x < withMark.width(); ++x) {
        for (int y = 0; y < withMark.height(); ++y) {
            const bool differs = withMark.pixel(x, y) != withoutMark.pixel(x, y);
            const bool inMark = x >= 3 && x < 18 && y >= centre - 7 && y < centre + 8;
            QVERIFY2(!differs || inMark, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            markDrawn = markDrawn || differs;
        }
    }
    QVERIFY(markDrawn);

    // The count indicator sits in the bottom right corner, and shows the count.
    QMap<int, QVariant> threeImages = plain;
    threeImages[Qt::UserRole + 2] = 3;
    QVERIFY(paintCell(delegate, threeImages, 60) != withoutMark);
    QVERIFY(withoutMark.pixelColor(44, HEIGHT - 10) != QColor(Qt::white));
}

TM_REGISTER_TEST(TestCombinationPainters);
#include "tst_combination_painters.moc"
