/*
 * Checks where the flow layout puts its items and what height it reports for a width, and that the
 * add button of a list view starts hidden and can be centred again after a resize. Nothing is
 * shown: the geometry is set and read directly.
 */
#include "ButtonCentralAddItemView.h"
#include "FlowLayout.h"
#include "TestMain.h"

#include <QListWidget>
#include <QtTest>

// The flow layout of chips and the add button of empty views.
class TestFlowLayout : public QObject
{
    Q_OBJECT
private slots:
    void wrapsToWidth_data();
    void wrapsToWidth();
    void addButtonStaysCentred();
};

void TestFlowLayout::wrapsToWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("rows");
    // Three items 50 wide, 10 apart.
    QTest::newRow("wide") << 300 << QList<int>{0, 0, 0};
    // 3 x 50 plus 2 gaps of 10 is 170, which just fits; one pixel less sends the third item down.
    QTest::newRow("exactly one line") << 170 << QList<int>{0, 0, 0};
    QTest::newRow("third wraps") << 169 << QList<int>{0, 0, 1};
    QTest::newRow("one per line") << 60 << QList<int>{0, 1, 2};
    // An item too wide for the line still gets a line of its own, with no empty line before it.
    QTest::newRow("narrower than an item") << 20 << QList<int>{0, 1, 2};
}

void TestFlowLayout::wrapsToWidth()
{
    QFETCH(int, width);
    QFETCH(QList<int>, rows);
    QWidget container;
    auto* layout = new FlowLayout(&container, 10, 5);
    layout->setContentsMargins(0, 0, 0, 0);
    QList<QWidget*> items;
    for (int i = 0; i < 3; ++i) {
        auto* item = new QWidget(&container);
        item->setFixedSize(50, 20);
        layout->addWidget(item);
        items << item;
    }
    layout->setGeometry(QRect(0, 0, width, 200));
    // A line is 20 high with 5 below it, so row 2 starts at 50.
    for (int i = 0; i < items.size(); ++i)
        QCOMPARE(items.at(i)->y(), rows.at(i) * 25);
    const int lines = rows.last() + 1;
    // Three lines give 60 + 10 = 70: no gap after the last.
    QCOMPARE(layout->heightForWidth(width), lines * 20 + (lines - 1) * 5);
}

void TestFlowLayout::addButtonStaysCentred()
{
    QListWidget view;
    view.resize(300, 200);
    auto* button = new ButtonCentralAddItemView(QStringLiteral("Add new item"), &view);
    QVERIFY(button->isHidden());
    view.resize(400, 300);
    button->putInViewCenter(&view);
    // The button's geometry is in the view's coordinates, so the viewport's centre is mapped to
    // them.
    const QPoint centre = view.viewport()->mapTo(&view, view.viewport()->rect().center());
    QVERIFY(qAbs(button->geometry().center().x() - centre.x()) <= 1);
    QVERIFY(qAbs(button->geometry().center().y() - centre.y()) <= 1);
}

TM_REGISTER_TEST(TestFlowLayout);

#include "tst_flowlayout.moc"
