// The image selector: the selection keeps the order of choice, drops unknown keys and repeats,
// signals only real changes, and its choice dialog keeps earlier choices first.
#include "ModalWidgets.h"
#include "TestMain.h"

#include "ButtonMoveableIconSelector.h"
#include "Dialog.h"
#include "MerchantClicks.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QSignalSpy>
#include <QtTest>

class TestButtonMoveableIconSelector : public QObject
{
    Q_OBJECT
private slots:
    void setSelection_data();
    void setSelection();
    void choiceDialog_data();
    void choiceDialog();
};

void TestButtonMoveableIconSelector::setSelection_data()
{
    QTest::addColumn<QStringList>("initial");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("signalCount");
    QTest::newRow("order of the caller kept") << QStringList() << QStringList{"3", "1"} << QStringList{"3", "1"} << 1;
    // "9" was never added as an item and the second "2" is a repeat, so 9, 2, 2, 1 comes out as 2,
    // 1. The count of 1 shows that one call gives one signal, however many keys it takes or drops.
    QTest::newRow("unknown key and repeat left out")
        << QStringList() << QStringList{"9", "2", "2", "1"} << QStringList{"2", "1"} << 1;
    QTest::newRow("same selection, no signal") << QStringList{"1", "2"} << QStringList{"1", "2"} << QStringList{"1", "2"} << 0;
    QTest::newRow("emptied") << QStringList{"1"} << QStringList() << QStringList() << 1;
}

void TestButtonMoveableIconSelector::setSelection()
{
    QFETCH(QStringList, initial);
    QFETCH(QStringList, asked);
    QFETCH(QStringList, expected);
    QFETCH(int, signalCount);
    ButtonMoveableIconSelector selector;
    for (const QString& key : {"1", "2", "3"})
        selector.addItem(key, QString());
    selector.setSelection(initial);
    // The spy is attached after the initial selection is made, so the signal from that step is not
    // counted against signalCount.
    QSignalSpy changed(&selector, &ButtonMoveableIconSelector::selectionChanged);
    selector.setSelection(asked);
    QCOMPARE(selector.selection(), expected);
    QCOMPARE(changed.count(), signalCount);
}

void TestButtonMoveableIconSelector::choiceDialog_data()
{
    QTest::addColumn<QStringList>("initial");
    QTest::addColumn<QList<int>>("rowsClicked");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("new ticks after earlier choices") << QStringList{"3"} << QList<int>{0} << true << QStringList{"3", "1"};
    // Rows follow the order in which items were added, not the order of choice: row 2 is key "3",
    // so unticking it in the selection 3, 1 leaves 1.
    QTest::newRow("untick") << QStringList{"3", "1"} << QList<int>{2} << true << QStringList{"1"};
    QTest::newRow("cancel keeps the selection") << QStringList{"2"} << QList<int>{0, 1} << false << QStringList{"2"};
}

void TestButtonMoveableIconSelector::choiceDialog()
{
    QFETCH(QStringList, initial);
    QFETCH(QList<int>, rowsClicked);
    QFETCH(bool, confirm);
    QFETCH(QStringList, expected);
    ButtonMoveableIconSelector selector;
    for (const QString& key : {"1", "2", "3"})
        selector.addItem(key, QString());
    selector.setSelection(initial);
    selector.show();
    bool missed = false;
    // The handler has to be in place before the click that brings up the dialog, because the
    // checks follow straight after that click.
    onNextModal<Dialog>(
        [&](Dialog* dialog) {
            auto* list = dialog->findChild<QListWidget*>();
            for (int row : rowsClicked) {
                QListWidgetItem* item = list->item(row);
                // The state is flipped rather than set, so the same row number means a tick or an
                // untick depending on the initial selection.
                item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            }
            auto* box = dialog->findChild<QDialogButtonBox*>();
            merchantClick(box->button(confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel));
        },
        &missed);
    merchantClick(&selector, Qt::LeftButton);
    // Without this check the cancel row would pass even if no dialog came up, since its expected
    // selection equals the initial one.
    QVERIFY(!missed);
    QCOMPARE(selector.selection(), expected);
}

TM_REGISTER_TEST(TestButtonMoveableIconSelector);
#include "tst_buttonmoveableiconselector.moc"
