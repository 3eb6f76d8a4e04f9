// The delivery grid panel driven like a merchant: zones and ranges added, prices typed in the
// cells, a bound changed in the range box, removals confirmed or not; what lands in the grid
// record on save. Cells without price are drawn empty and saved as such.
#include "DanglingRows.h"
#include "TestRegistry.h"

#include "../GuiBackOffice/EditionProducts/MessageBoxAnswer.h"
#include "DeliveryGridFixture.h"
#include "ModalWidgets.h"
#include "TestFiles.h"

#include "EditZoneDialog.h"
#include "LineEdit.h"
#include "MondialZoneDefinition.h"
#include "TableWidgetDeliveryDelegate.h"
#include "TableWidgetDeliveryRanges.h"
#include "WidgetDeliveryZoneSetting.h"
#include "WidgetEditionZone.h"
#include "MerchantClicks.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {
// Accepts the next zone dialog with the world region `region` ticked.
void acceptRegionZoneNext(const QString& region)
{
    // Has to be called before the click that opens the dialog, since that click does not return
    // until the dialog is closed. The callback runs after this function has ended, so it holds its
    // own copy of the region.
    onNextModal<EditZoneDialog>([region](EditZoneDialog* dialog) {
        auto* type = dialog->findChild<QComboBox*>(QStringLiteral("cb_type_zone"));
        // Found by the stored type, so neither the order nor the translation of the entries
        // matters.
        type->setCurrentIndex(type->findData(DeliveryZoneIdentifier::TYPE_ZONE_MONDIAL_REGION));
        // Qt emits activated() for a user's choice only, not for setCurrentIndex(), so it is
        // emitted by hand to make the dialog react as it would to a merchant.
        emit type->activated(type->currentIndex());
        auto* regions = dialog->findChild<QListWidget*>(QStringLiteral("list_elements_checkable"));
        for (int i = 0; i < regions->count(); ++i) {
            // Compares the code kept in the item, not its translated label. The other items keep
            // their state, so a region ticked before stays ticked: editing an "asia" zone with
            // "africa" gives both.
            if (regions->item(i)->data(Qt::UserRole).toString() == region)
                regions->item(i)->setCheckState(Qt::Checked);
        }
        merchantClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
    });
}

// A column without header item gives an empty text, so positions in the list still match the
// columns.
QStringList columnHeaders(const QTableWidget* table)
{
    QStringList texts;
    for (int c = 0; c < table->columnCount(); ++c)
        texts << (table->horizontalHeaderItem(c) ? table->horizontalHeaderItem(c)->text() : QString());
    return texts;
}

// The prices of the table, row by row, -1 for a cell without price.
QList<QList<double>> tablePrices(const TableWidgetDeliveryRanges* table)
{
    // The last value of each row is the price beyond the last range: {4.5, -1, 20} reads as two
    // ranges, the second without price, then 20 for anything above.
    QList<QList<double>> prices;
    for (int r = 0; r < table->rowCount(); ++r) {
        QList<double> row;
        for (int c = 0; c < table->columnCount(); ++c)
            row << table->cellProperty(r, c).price();
        prices << row;
    }
    return prices;
}

// The buttons are told apart by their tooltip. Null when none matches, which callers check before
// clicking.
QToolButton* zoneButton(WidgetEditionZone* box, const QString& toolTip)
{
    for (QToolButton* button : box->findChildren<QToolButton*>()) {
        if (button->toolTip() == toolTip)
            return button;
    }
    return nullptr;
}

// Translated in the context of WidgetEditionZone, so that the text matches the tooltip in
// whichever language the tests run.
QToolButton* zoneDeleteButton(WidgetEditionZone* box)
{
    return zoneButton(box, WidgetEditionZone::tr("Delete zone"));
}
}

// Each test gets a new panel from init() and goes the same way: load a record with
// retrieveProperties(), act on the widgets with clicks and keys, look at the table, then save and
// look at the record.
class TstDeliveryGridEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void seededGridSavedUntouchedHasNoPrice();
    void rangesZonesAndPricesAsTyped();
    void boundChangesKeepRangesInOrder();
    void removalOnlyOnYes();
    void zoneEditedInPlace();
    void storedGridLoadsInOrder();
    void unpricedCellDrawnEmpty_data();
    void unpricedCellDrawnEmpty();

private:
    // Double-clicks the cell, types `text` and, when `finish`, presses Return.
    void typePrice(int row, int column, const QString& text, bool finish = true);
    // Belongs to the panel, so it is valid only between init() and cleanup().
    TableWidgetDeliveryRanges* table() const { return mPanel->table(); }

    QTemporaryDir mRoot;
    // Declared before the tester, so that it is destroyed after it: the tester watches the model
    // of this panel's table.
    std::unique_ptr<WidgetDeliveryZoneSetting> mPanel;
    // Qt's checks of the grid's model, through every change the tests make.
    std::unique_ptr<QAbstractItemModelTester> mTester;
};

// The test folders are set before init() builds the first panel.
void TstDeliveryGridEditor::initTestCase()
{
    QVERIFY(mRoot.isValid());
    useTestFolders(mRoot.path());
}

// Runs before each test and each data row. The tester is attached before the panel is shown or
// filled, so it sees the changes of loading too.
void TstDeliveryGridEditor::init()
{
    mPanel.reset(new WidgetDeliveryZoneSetting(nullptr, QStringLiteral("Kg")));
    // In this mode a broken model rule fails the running test instead of only being logged.
    mTester.reset(new QAbstractItemModelTester(table()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest));
    mPanel->resize(900, 500);
    mPanel->show();
    // Clicks are aimed at positions in the viewport, which need a window that is laid out and on
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(mPanel.get()));
}

// The rows are checked while the panel still exists. The tester then goes before the model it
// watches.
void TstDeliveryGridEditor::cleanup()
{
    verifyNoDanglingRows();
    mTester.reset();
    mPanel.reset();
}

// Works through mouse and keyboard rather than by setting the cell, so the delegate's editor and
// its reading of the text are tested as well.
void TstDeliveryGridEditor::typePrice(int row, int column, const QString& text, bool finish)
{
    QTableWidget* grid = table();
    // Scrolled into view first, as the rectangle read next is in viewport coordinates and a hidden
    // cell could not be clicked.
    grid->scrollTo(grid->model()->index(row, column));
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    merchantClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    merchantDoubleClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    // The editor is the widget the view has placed on the cell. The cast gives null when none
    // opened or when it is of another class.
    auto* editor = qobject_cast<TableDeliveryCellEditor*>(grid->indexWidget(grid->model()->index(row, column)));
    QVERIFY2(editor, "no cell editor opened");
    // The typed text replaces the price shown instead of being added to it.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    if (finish)
        QTest::keyClick(editor, Qt::Key_Return);
    // Lets queued work, such as committing the price and closing the editor, finish before the
    // caller reads the table.
    QCoreApplication::processEvents();
}

void TstDeliveryGridEditor::seededGridSavedUntouchedHasNoPrice()
{
    // A record without rows or columns: the panel fills the table itself with one row for the
    // whole world and one range up to 100.
    DeliveryRangeSettings empty;
    mPanel->retrieveProperties(&empty);
    QCOMPARE(table()->rowCount(), 1);
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    QCOMPARE(columnHeaders(table()), (QStringList{"0.00 Kg - 100.00 Kg", " > 100.00 Kg"}));
    QCOMPARE(table()->verticalHeaderItem(0)->text(), DeliveryZoneIdentifier::tr("All world"));
    QCOMPARE(tablePrices(table()), (QList<QList<double>>{{-1.0, -1.0}}));

    // Nothing priced: the grid would offer delivery nowhere, so it is refused with a message.
    {
        // Answers message boxes while it is in scope, hence the block, and counts them: exactly
        // one is expected.
        MessageBoxAnswer answer(QMessageBox::Ok);
        QVERIFY(!mPanel->validate(&empty));
        QCOMPARE(answer.count, 1);
    }
    // A second, empty record, so what is checked below was written by the save and not left over
    // from loading.
    DeliveryRangeSettings saved;
    mPanel->saveProperties(&saved);
    // Two columns in the table but one in the record: the price beyond the last range is no column
    // there, it is stored with the row as out_range_value.
    QCOMPARE(saved.columnCount(), 1);
    QCOMPARE(saved.columns.first()->max, 100.0);
    QCOMPARE(saved.columns.first()->index, 0);
    QCOMPARE(saved.columns.first()->items.count(), 1);
    QCOMPARE(saved.columns.first()->items.first()->price, -1.0);
    QCOMPARE(saved.columns.first()->items.first()->zone_id.typeZone(), DeliveryZoneIdentifier::TYPE_ZONE_ALL_WORLD);
    QCOMPARE(saved.rows.first()->out_range_value, -1.0);
}

// Builds a grid of two zones and two ranges cell by cell, then compares the table and the saved
// record with what was typed.
void TstDeliveryGridEditor::rangesZonesAndPricesAsTyped()
{
    DeliveryRangeSettings grid;
    mPanel->retrieveProperties(&grid);
    // Typed with a decimal comma; the table is expected to hold 4.5.
    typePrice(0, 0, QStringLiteral("4,5"));
    typePrice(0, 1, QStringLiteral("20"));
    // The price beyond the last range stays with it when a range is added; the new range has
    // no price yet.
    merchantClick(mPanel->addRangeButton(), Qt::LeftButton);
    // The new range goes before the last column, so the 20 typed in column 1 is now in column 2
    // and column 1 is empty.
    QCOMPARE(columnHeaders(table()), (QStringList{"0.00 Kg - 100.00 Kg", "100.00 Kg - 200.00 Kg", " > 200.00 Kg"}));
    QCOMPARE(tablePrices(table()), (QList<QList<double>>{{4.5, -1.0, 20.0}}));
    // The range just added is selected, which opens its box.
    QCOMPARE(table()->selectedColumn(), 1);
    QVERIFY(mPanel->rangeBox()->isVisible());

    // Prepared before the click, which opens the zone dialog and waits for it.
    acceptRegionZoneNext(MondialZoneDefinition::CODE_EUROPA_UE);
    merchantClick(mPanel->addZoneButton(), Qt::LeftButton);
    QCOMPARE(table()->rowCount(), 2);
    QCOMPARE(table()->selectedRow(), 1);
    QVERIFY(mPanel->zoneBox()->isVisible());
    // Filling the placeholder with nothing leaves the fixed start of the title, so the name of the
    // zone is not part of the check.
    QVERIFY(mPanel->zoneBox()->title().startsWith(WidgetDeliveryZoneSetting::tr("Selected zone : %1").arg(QString())));
    // Zero is a price, free delivery, and must not be confused with -1, no price.
    typePrice(1, 1, QStringLiteral("0"));
    // A price still being typed when the grid is validated is kept.
    typePrice(1, 2, QStringLiteral("35.5"), false);

    // The same zone again is refused; the grid keeps its two rows.
    {
        MessageBoxAnswer answer(QMessageBox::Ok);
        acceptRegionZoneNext(MondialZoneDefinition::CODE_EUROPA_UE);
        merchantClick(mPanel->addZoneButton(), Qt::LeftButton);
        // Comparing the whole list of texts also shows that the refusal came up once.
        QCOMPARE(answer.texts, QStringList{TableWidgetDeliveryRanges::tr("Zone already exists !")});
    }
    QCOMPARE(table()->rowCount(), 2);

    // Accepted now that there are prices. The editor of cell (1, 2) is still open here; its 35.5
    // is found in the saved record below.
    QVERIFY(mPanel->validate(&grid));
    mPanel->saveProperties(&grid);
    QCOMPARE(grid.rowCount(), 2);
    QCOMPARE(grid.rows.at(0)->out_range_value, 20.0);
    QCOMPARE(grid.rows.at(1)->out_range_value, 35.5);
    QCOMPARE(grid.columnCount(), 2);
    const QList<double> maxima{grid.columns.at(0)->max, grid.columns.at(1)->max};
    QCOMPARE(maxima, (QList<double>{100.0, 200.0}));
    const QList<int> indexes{grid.columns.at(0)->index, grid.columns.at(1)->index};
    QCOMPARE(indexes, (QList<int>{0, 1}));
    const DeliveryZoneIdentifier world = grid.rows.at(0)->zone_id;
    const DeliveryZoneIdentifier region = grid.rows.at(1)->zone_id;
    // Zones are compared by key(), which stands for their type and codes.
    QCOMPARE(region.key(), deliveryZone(3, {MondialZoneDefinition::CODE_EUROPA_UE}).key());
    // Each range holds one item per zone, in the order of the rows, including zones without price
    // there.
    for (const ColumnDeliveryRange* column : grid.columns) {
        QCOMPARE(column->items.count(), 2);
        QCOMPARE(column->items.at(0)->zone_id.key(), world.key());
        QCOMPARE(column->items.at(1)->zone_id.key(), region.key());
    }
    // As typed, the world row is 4.5, none, 20 and the region row none, 0, 35.5. The third value
    // of each was checked above as out_range_value.
    QCOMPARE(grid.columns.at(0)->itemByZone(world)->price, 4.5);
    QCOMPARE(grid.columns.at(0)->itemByZone(region)->price, -1.0);
    QCOMPARE(grid.columns.at(1)->itemByZone(world)->price, -1.0);
    QCOMPARE(grid.columns.at(1)->itemByZone(region)->price, 0.0);

    // A cell shows its price as text; the price itself is in a role of its own.
    const QString currency = qobject_cast<TableWidgetDeliveryDelegate*>(table()->itemDelegate())->currencySymbol();
    const QModelIndex priced = table()->model()->index(0, 0);
    // The text has two decimals and the currency, so it is no source for the amount: 4.5 is read
    // from the cell's own role.
    QCOMPARE(priced.data(Qt::DisplayRole).toString(), QStringLiteral("4.50 ") + currency);
    QCOMPARE(TableDeliveryCellProperty::fromVariant(priced.data(TableDeliveryCellProperty::ROLE)).price(), 4.5);
    QCOMPARE(table()->model()->index(0, 1).data(Qt::DisplayRole).toString(), QString());
}

// Starts from three ranges ending at 100, 200 and 300, and moves the middle bound, the one with a
// neighbour on both sides.
void TstDeliveryGridEditor::boundChangesKeepRangesInOrder()
{
    DeliveryRangeSettings grid;
    mPanel->retrieveProperties(&grid);
    merchantClick(mPanel->addRangeButton(), Qt::LeftButton);
    merchantClick(mPanel->addRangeButton(), Qt::LeftButton);
    QHeaderView* header = table()->horizontalHeader();
    // Selects the range as a merchant does, by a click just inside the header of column 1.
    merchantClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    QCOMPARE(table()->selectedColumn(), 1);
    WidgetEditionRange* box = mPanel->rangeBox();
    QVERIFY(box->isVisible());
    LineEdit* bound = box->boundEditor();
    QCOMPARE(bound->text(), QStringLiteral("200.00"));

    // What is typed, whether the box takes it, and the bound the grid holds afterwards. A refused
    // text leaves the bound of the entry before.
    struct Typed {
        QString text;
        bool valid;
        double max;
    };
    // Between the range's lower bound (100) and the next range's upper bound (300), exclusive.
    const QList<Typed> typed{{"150", true, 150.0}, {"100", false, 150.0}, {"300", false, 150.0},
                             {"abc", false, 150.0}, {"299.5", true, 299.5}};
    // The order matters: 150 is accepted first and has to survive three refusals. The beginnings
    // of "300", 3 and 30, are out of bounds as well, so checking at each key cannot move the bound
    // on the way.
    for (const Typed& entry : typed) {
        // Emptied first, otherwise the keys would be added to the text already there.
        bound->clear();
        QTest::keyClicks(bound, entry.text);
        QCOMPARE(box->isValidValue(), entry.valid);
        // The field is white exactly when the value is valid, so the merchant sees a refusal
        // without a message.
        QCOMPARE(bound->palette().color(QPalette::Base) == QColor(Qt::white), entry.valid);
        QCOMPARE(table()->getRangeColumn(1)->max, entry.max);
    }
    // One bound is shared by two ranges: moving the end of the second to 299.5 also moves the
    // start of the third.
    QCOMPARE(columnHeaders(table()),
             (QStringList{"0.00 Kg - 100.00 Kg", "100.00 Kg - 299.50 Kg", "299.50 Kg - 300.00 Kg", " > 300.00 Kg"}));
    // The grid checks what it is given too: no bound that overtakes a neighbour.
    table()->onCurrentRangeChange(50.0);
    // 50 is below 100, where the range starts, so the bound stays at 299.5.
    QCOMPARE(table()->getRangeColumn(1)->max, 299.5);

    // The out-of-range column is no range: it cannot be re-bounded.
    table()->selectColumn(3);
    // Three ranges take columns 0 to 2, so column 3 is the one beyond them. Selecting it reports
    // no selected range and hides the box.
    QCOMPARE(table()->selectedColumn(), -1);
    QVERIFY(!box->isVisible());

    mPanel->saveProperties(&grid);
    const QList<double> maxima{grid.columns.at(0)->max, grid.columns.at(1)->max, grid.columns.at(2)->max};
    QCOMPARE(maxima, (QList<double>{100.0, 299.5, 300.0}));
}

// Each removal is tried twice, first answered No and then Yes, so the same click shows both that
// nothing changes and that the right thing goes.
void TstDeliveryGridEditor::removalOnlyOnYes()
{
    DeliveryRangeSettings grid;
    mPanel->retrieveProperties(&grid);
    merchantClick(mPanel->addRangeButton(), Qt::LeftButton);
    acceptRegionZoneNext(QStringLiteral("asia"));
    merchantClick(mPanel->addZoneButton(), Qt::LeftButton);
    // Put in the second range, to see whether it moves along when the first one is removed.
    typePrice(0, 1, QStringLiteral("8"));
    QCOMPARE(table()->rowCount(), 2);

    table()->selectColumn(0);
    {
        MessageBoxAnswer answer(QMessageBox::No);
        merchantClick(mPanel->rangeBox()->deleteButton(), Qt::LeftButton);
        QCOMPARE(answer.texts, QStringList{TableWidgetDeliveryRanges::tr("Are you sure you remove selected range ?")});
    }
    // Answered No: both ranges are still there.
    QCOMPARE(table()->rangeCount(), 2);
    {
        MessageBoxAnswer answer(QMessageBox::Yes);
        merchantClick(mPanel->rangeBox()->deleteButton(), Qt::LeftButton);
        QCOMPARE(answer.count, 1);
    }
    // The next range now starts where the removed one did, and keeps its prices.
    QCOMPARE(columnHeaders(table()), (QStringList{"0.00 Kg - 200.00 Kg", " > 200.00 Kg"}));
    // The 8 was in column 1 and is now in column 0. The -1 is the price beyond the last range.
    QCOMPARE(tablePrices(table()).first(), (QList<double>{8.0, -1.0}));

    // Row 0 is the world row, so the region added above is the one that should be left.
    table()->selectRow(0);
    QVERIFY(mPanel->zoneBox()->isVisible());
    QToolButton* removeZone = zoneDeleteButton(mPanel->zoneBox());
    QVERIFY(removeZone);
    {
        MessageBoxAnswer answer(QMessageBox::No);
        merchantClick(removeZone, Qt::LeftButton);
        QCOMPARE(answer.texts, QStringList{TableWidgetDeliveryRanges::tr("Are you sure you remove selected zone ?")});
    }
    QCOMPARE(table()->zoneCount(), 2);
    {
        MessageBoxAnswer answer(QMessageBox::Yes);
        merchantClick(removeZone, Qt::LeftButton);
        QCOMPARE(answer.count, 1);
    }
    QCOMPARE(table()->zoneCount(), 1);
    QCOMPARE(table()->rowCount(), 1);
    // The record agrees with the table: one row, one item in its range, and the bound of the range
    // that was kept.
    mPanel->saveProperties(&grid);
    QCOMPARE(grid.rowCount(), 1);
    QCOMPARE(grid.rows.first()->zone_id.typeZone(), DeliveryZoneIdentifier::TYPE_ZONE_MONDIAL_REGION);
    QCOMPARE(grid.columns.first()->items.count(), 1);
    QCOMPARE(grid.columns.first()->max, 200.0);
}

// Edits a zone twice, once without change and once with a second region, and follows the price of
// its row through both.
void TstDeliveryGridEditor::zoneEditedInPlace()
{
    DeliveryRangeSettings grid;
    mPanel->retrieveProperties(&grid);
    acceptRegionZoneNext(QStringLiteral("asia"));
    merchantClick(mPanel->addZoneButton(), Qt::LeftButton);
    // Typed before the edits, so that losing it would show.
    typePrice(1, 0, QStringLiteral("6"));
    QToolButton* edit = zoneButton(mPanel->zoneBox(), WidgetEditionZone::tr("Edit zone"));
    QVERIFY(edit);

    // Accepted unchanged: its own row does not count as a duplicate.
    table()->selectRow(1);
    {
        MessageBoxAnswer answer(QMessageBox::Ok);
        acceptRegionZoneNext(QStringLiteral("asia"));
        merchantClick(edit, Qt::LeftButton);
        // No message at all, so the unchanged zone was accepted.
        QCOMPARE(answer.count, 0);
    }
    // Another region ticked: the row takes the new zone and keeps its prices.
    acceptRegionZoneNext(QStringLiteral("africa"));
    // The dialog opens with "asia" still ticked and "africa" is added to it, so the zone then has
    // both regions.
    merchantClick(edit, Qt::LeftButton);
    const QString both = deliveryZone(DeliveryZoneIdentifier::TYPE_ZONE_MONDIAL_REGION, {"asia", "africa"}).key();
    QCOMPARE(table()->getZoneRow(1)->zone_id.key(), both);
    // One line break means two lines in the row header, for a zone of two regions.
    QCOMPARE(table()->verticalHeaderItem(1)->text().count(QLatin1Char('\n')), 1);
    QCOMPARE(table()->cellProperty(1, 0).price(), 6.0);

    mPanel->saveProperties(&grid);
    // In the saved record the price is found under the new zone, not under the one it was typed
    // for.
    QCOMPARE(grid.columns.first()->itemByZone(grid.rows.at(1)->zone_id)->price, 6.0);
    QCOMPARE(grid.rows.at(1)->zone_id.key(), both);
}

// The record is built out of order on purpose: the range up to 10, index 1, is added before the
// range up to 2, index 0.
void TstDeliveryGridEditor::storedGridLoadsInOrder()
{
    const DeliveryZoneIdentifier france = deliveryZone(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY, {"fr"});
    DeliveryRangeSettings stored;
    appendZoneRow(stored, france, 25.0);
    appendCell(appendRange(stored, 10.0, 1), france, 7.0);
    ColumnDeliveryRange* first = appendRange(stored, 2.0, 0);
    // The code is in capitals while the row has "fr": the price 3 still has to land in that row.
    appendCell(first, deliveryZone(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY, {"FR"}), 3.0);
    // A cell of a zone that has no row is not shown, and gone after the next save.
    appendCell(first, deliveryZone(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY, {"de"}), 1.0);

    mPanel->retrieveProperties(&stored);
    QCOMPARE(columnHeaders(table()), (QStringList{"0.00 Kg - 2.00 Kg", "2.00 Kg - 10.00 Kg", " > 10.00 Kg"}));
    // Two ranges in rising order, 3 and 7, then the row's own 25 beyond them. The 1 of the zone
    // without row appears nowhere.
    QCOMPARE(tablePrices(table()), (QList<QList<double>>{{3.0, 7.0, 25.0}}));
    mPanel->saveProperties(&stored);
    QCOMPARE(stored.columns.at(0)->max, 2.0);
    QCOMPARE(stored.columns.at(0)->index, 0);
    // The range was loaded with two cells and is saved with one: the save writes what the table
    // shows.
    QCOMPARE(stored.columns.at(0)->items.count(), 1);
    QCOMPARE(stored.columns.at(1)->index, 1);
}

// For each price: whether the delegate draws anything, and what the editor shows when opened. Zero
// is there to be told apart from no price.
void TstDeliveryGridEditor::unpricedCellDrawnEmpty_data()
{
    QTest::addColumn<double>("price");
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<QString>("editorText");
    QTest::newRow("no price") << -1.0 << false << QString();
    QTest::newRow("free") << 0.0 << true << QStringLiteral("0.00");
    QTest::newRow("priced") << 12.5 << true << QStringLiteral("12.50");
}

void TstDeliveryGridEditor::unpricedCellDrawnEmpty()
{
    QFETCH(double, price);
    QFETCH(bool, drawn);
    QFETCH(QString, editorText);
    DeliveryRangeSettings grid;
    mPanel->retrieveProperties(&grid);
    // Set directly in the cell, without typing, so only drawing and editing are under test.
    table()->setCellProperty(0, 0, TableDeliveryCellProperty(price));
    const QModelIndex index = table()->model()->index(0, 0);

    // A white image and black text: any pixel that is not white was drawn by the delegate.
    QImage image(100, 25, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.palette.setColor(QPalette::Text, Qt::black);
        table()->itemDelegate()->paint(&painter, option, index);
    }
    // Both loops stop at the first such pixel.
    bool inked = false;
    for (int y = 0; y < image.height() && !inked; ++y) {
        for (int x = 0; x < image.width() && !inked; ++x)
            inked = image.pixel(x, y) != qRgb(255, 255, 255);
    }
    QCOMPARE(inked, drawn);

    // An editor outside the table, filled by the delegate as it would be for a cell, so its
    // reading of texts can be tried without keys or focus.
    TableDeliveryCellEditor editor(nullptr);
    table()->itemDelegate()->setEditorData(&editor, index);
    QCOMPARE(editor.text(), editorText);
    // Emptied: no price; not an amount the grid takes: the cell's own price.
    editor.setText(QString());
    QCOMPARE(editor.cellProperty().price(), -1.0);
    // A word and a negative amount are not taken, and the price the editor was filled with comes
    // back: 12.5 stays 12.5, and a cell without price stays at -1.
    for (const QString& typed : {QStringLiteral("free"), QStringLiteral("-3")}) {
        editor.setText(typed);
        QCOMPARE(editor.cellProperty().price(), price);
    }
}

TM_REGISTER_TEST(TstDeliveryGridEditor);
#include "tst_delivery_grid_editor.moc"
