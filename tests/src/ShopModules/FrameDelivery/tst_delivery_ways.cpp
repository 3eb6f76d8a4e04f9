// Delivery ways made by the merchant through the delivery frame, as a click would make them:
// added from the listing, named, charged by weight or by price, zones chosen in the zone
// editor, ranges re-bounded and prices typed; then found again as saved. Cancelling any of
// the dialogs leaves the database as it was.
#include "ConditionWait.h"
#include "DeliveryWays.h"
#include "FreshShop.h"
#include "MessageBoxAnswer.h"
#include "ModalWidgets.h"
#include "TestRegistry.h"

#include "ChoiceModuleDialog.h"
#include "ClassicDelivery.h"
#include "DemoDeliveryWays.h"
#include "MerchantTyping.h"
#include "ClassicDeliverySettingsWidget.h"
#include "CountryChooserDialog.h"
#include "EditModuleDialog.h"
#include "EditZoneDialog.h"
#include "FormProduct.h"
#include "FrameEditionReglesFraisPort.h"
#include "LineEdit.h"
#include "MondialZoneDefinition.h"
#include "NetSqlDatabase.h"
#include "ProjectShop.h"
#include "TableWidgetDeliveryDelegate.h"
#include "TableWidgetDeliveryRanges.h"
#include "WidgetDeliveryZoneSetting.h"
#include "WidgetEditionReglesFraisPort.h"
#include "WidgetListingDelivery.h"
#include "MerchantClicks.h"
#include "DanglingRows.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

const DeliveryZoneIdentifier FRANCE_WAYS(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY, QStringLiteral("fr"));
// A world region, not a country, so addZone() ticks it in the zone editor's list instead of
// opening the country chooser.
const DeliveryZoneIdentifier EUROPE(DeliveryZoneIdentifier::TYPE_ZONE_MONDIAL_REGION, MondialZoneDefinition::CODE_EUROPA_UE);

// Every row of `table`, all columns.
QStringList tableRows(const QString& table)
{
    QSqlQuery query(activeDb()->database());
    // Sorted by the first column, so that two snapshots of unchanged rows compare equal. A query
    // that fails gives one entry, the error's text, rather than an empty list.
    if (!query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table)))
        return { query.lastError().text() };
    QStringList rows;
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < query.record().count(); ++i)
            values << query.value(i).toString();
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

// The module rows and their names as stored.
QStringList moduleRows()
{
    // Both tables count: a dialog that changed only a name would leave its trace in the localized
    // table alone.
    return tableRows(TableGeneratedCode::TABLE_NAME)
        + tableRows(NetSqlDatabase::localizedTableName(TableGeneratedCode::TABLE_NAME));
}

void clickOk(QDialog* dialog)
{
    auto* box = dialog->findChild<QDialogButtonBox*>();
    // A failed check leaves this helper without clicking, and the dialog stays open.
    QVERIFY(box && box->button(QDialogButtonBox::Ok));
    merchantClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

void chooseData(QComboBox* combo, const QVariant& value)
{
    const int index = combo->findData(value);
    QVERIFY(index >= 0);
    combo->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so it is emitted by hand for the slots that listen to it.
    emit combo->activated(index);
}

// Adds a zone to `grid` in the zone editor: a country picked in the country chooser, or a
// world region ticked.
void addZone(WidgetDeliveryZoneSetting* grid, const DeliveryZoneIdentifier& zone)
{
    // Shared by both dialogs: whether the zone editor or the country chooser fails to appear, the
    // check at the end sees it.
    bool missed = false;
    // Has to be registered before the click on the add button below, because that click opens the
    // modal editor and the handler runs while it is open.
    onNextModal<EditZoneDialog>(
        [zone, &missed](EditZoneDialog* dialog) {
            chooseData(dialog->findChild<QComboBox*>(QStringLiteral("cb_type_zone")), zone.typeZone());
            if (zone.typeZone() == DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY) {
                // Same order one level deeper: the chooser's handler is set before the button that
                // opens the chooser is clicked.
                onNextModal<CountryChooserDialog>(
                    [zone](CountryChooserDialog* chooser) {
                        QListWidget* list = chooser->countryList();
                        for (int row = 0; row < list->count(); ++row) {
                            // Rows are matched by the code they carry, not by their label, so the
                            // language of the country names does not matter.
                            if (list->item(row)->data(Qt::UserRole).toString() == zone.firstZoneCode())
                                list->setCurrentRow(row);
                        }
                        clickOk(chooser);
                    },
                    &missed);
                merchantClick(dialog->findChild<QToolButton*>(QStringLiteral("button_add_country")), Qt::LeftButton);
            } else {
                QListWidget* regions = dialog->findChild<QListWidget*>(QStringLiteral("list_elements_checkable"));
                for (int row = 0; row < regions->count(); ++row) {
                    if (regions->item(row)->data(Qt::UserRole).toString() == zone.firstZoneCode())
                        regions->item(row)->setCheckState(Qt::Checked);
                }
            }
            clickOk(dialog);
        },
        &missed);
    merchantClick(grid->addZoneButton(), Qt::LeftButton);
    QVERIFY(!missed);
}

// Removes the seeded whole-world row, answering Yes.
void removeWorldRow(WidgetDeliveryZoneSetting* grid)
{
    TableWidgetDeliveryRanges* table = grid->table();
    // The zone added just before sits below the world row. Once this row is gone that zone becomes
    // row 0, which is where fillWay() types its prices.
    QCOMPARE(table->getZoneRow(0)->zone_id.typeZone(), DeliveryZoneIdentifier::TYPE_ZONE_ALL_WORLD);
    table->selectRow(0);
    // Must exist before removeSelectedZone(), which asks for confirmation; the count then proves
    // that it asked exactly once.
    MessageBoxAnswer yes(QMessageBox::Yes);
    table->removeSelectedZone();
    QCOMPARE(yes.count, 1);
}

// Types the price of cell (row, column) into the grid's cell editor.
void setPrice(TableWidgetDeliveryRanges* table, int row, int column, const QString& price)
{
    const QModelIndex index = table->model()->index(row, column);
    // A cell scrolled out of view has its rectangle outside the viewport, and the clicks computed
    // from it would miss.
    table->scrollTo(index);
    const QPoint centre = table->visualRect(index).center();
    // The cell is first made current by a single click, then opened by a double click, as the
    // merchant does it.
    merchantClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    merchantDoubleClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    // Null when the double click opened no editor, or one of another type; the next line then
    // reports it instead of typing into nothing.
    auto* editor = qobject_cast<TableDeliveryCellEditor*>(table->indexWidget(index));
    QVERIFY2(editor, "no cell editor opened");
    // The typed price replaces the one shown; without the selection its digits would be mixed with
    // the old ones.
    editor->selectAll();
    QTest::keyClicks(editor, price);
    QTest::keyClick(editor, Qt::Key_Return);
    // Qt's item delegates commit on Return through a queued call, so the pending events have to
    // run before the cell is read.
    QCoreApplication::processEvents();
    QCOMPARE(table->cellProperty(row, column).price(), price.toDouble());
}

// Types the upper bound of range `column`.
void typeBound(WidgetDeliveryZoneSetting* grid, int column, const QString& bound)
{
    // Selecting the column is what points the range box, and so its bound editor, at this range.
    grid->table()->selectColumn(column);
    LineEdit* editor = grid->rangeBox()->boundEditor();
    // The old bound is replaced as a whole. Typing "150" then takes the bound through 1 and 15
    // before 150, without any Return; enterConfirmsTheFieldOnly() adds that key itself.
    editor->selectAll();
    // Each key typed moves the bound.
    QTest::keyClicks(editor, bound);
}

// What fillWay() types into a new way. `prices` holds one entry more than `bounds`: bounds 2 and 5
// go with three prices, for up to 2, from 2 to 5, and beyond 5.
struct WayToMake
{
    QString name;
    int type;
    DeliveryZoneIdentifier zone;
    QStringList bounds; // typed for each range; empty to keep the proposed bound
    QStringList prices; // one per range, then beyond the last
};

// The shop's only way: by price, France 0 to 50 at 4.90 and 3.00 beyond; its id.
long long onlyFranceWay()
{
    // Ways left by earlier tests go first, so the listing's first tile is the way made here. When
    // one can't be removed the result is -1, and those already removed stay so.
    for (const long long id : deliveryWayIds()) {
        StoredWay way;
        if (!way.open(id) || !way.wrapper.remove())
            return -1;
    }
    if (storeDeliveryWay([](ClassicDeliverySettings& settings) {
            DemoDeliveryWays::fillGrid(settings.ranges_by_price, { 50.0 }, { { FRANCE_WAYS, { 4.9 }, 3.0 } });
        }) < 0)
        return -1;
    // Read back from the stored ways; -1 when there is none, which callers check as `id >= 0`.
    return deliveryWayIds().value(0, -1);
}

// Opens the only way from the listing of a shown frame, the way's dialog in front; `type` types
// into its price grid, then OK is clicked. True when the dialog stays open (then cancelled).
bool typeIntoWayThenOk(WidgetListingDelivery* listing, const std::function<void(WidgetDeliveryZoneSetting*)>& type)
{
    bool missed = false;
    bool openAfterOk = false;
    onNextModal<EditModuleDialog>(
        [&](EditModuleDialog* dialog) {
            // The callers' keys go to the widget that has the focus, so the dialog must be the
            // active window before anything is typed. The wait's result is not looked at.
            QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }, CONDITION_WAIT_MS);
            type(qobject_cast<ClassicDeliverySettingsWidget*>(dialog->moduleWidget())->priceGrid());
            clickOk(dialog);
            // The outcome of the click: a refused form leaves the dialog visible, an accepted one
            // has closed it. It must be read before the reject() below.
            openAfterOk = dialog->isVisible();
            // A dialog still open has to be closed here, or the call that opened it would not
            // return.
            if (openAfterOk)
                dialog->reject();
        },
        &missed);
    listing->view()->selectItem(listing->view()->itemAt(0));
    // Opens the dialog and comes back once it has closed, so the handler above has run by the time
    // `missed` and `openAfterOk` are read.
    listing->view()->editSelectedDocuments();
    // qFail() is called directly because the QFAIL macro contains a plain `return;`, which does
    // not compile in a function that returns a value.
    if (missed)
        QTest::qFail("the way's dialog did not open", __FILE__, __LINE__);
    return openAfterOk;
}

// Fills the new way's edit dialog as the merchant would.
void fillWay(EditModuleDialog* dialog, const WayToMake& way)
{
    auto* form = qobject_cast<ClassicDeliverySettingsWidget*>(dialog->moduleWidget());
    QVERIFY(form);
    QVERIFY(dialog->nameEdit());
    QTest::keyClicks(dialog->nameEdit(), way.name);
    // Chosen before the grid is touched: the type decides which of the two grids is visible, and
    // clicks need the visible one.
    chooseData(form->chargingTypeCombo(), way.type);
    WidgetDeliveryZoneSetting* grid =
        way.type == ClassicDeliverySettings::TYPE_CHARGING_BY_WEIGHT ? form->weightGrid() : form->priceGrid();
    QVERIFY(grid->isVisible());
    // The zone is added while the world row is still there, then that row is removed.
    // removeWorldRow() relies on this order, as it expects the world row at 0.
    addZone(grid, way.zone);
    removeWorldRow(grid);
    TableWidgetDeliveryRanges* table = grid->table();
    // With bounds "2" and "5" and one range in the grid, c = 0 retypes the bound of that range,
    // then c = 1 first clicks the add button and types 5. An empty bound still adds the range but
    // keeps the proposed value.
    for (int c = 0; c < way.bounds.size(); ++c) {
        if (c >= table->rangeCount())
            merchantClick(grid->addRangeButton(), Qt::LeftButton);
        if (!way.bounds.at(c).isEmpty())
            typeBound(grid, c, way.bounds.at(c));
    }
    // Three prices need two ranges, the last price being for what lies beyond them. A mismatch
    // stops here rather than typing into a column that isn't there.
    QCOMPARE(table->rangeCount(), way.prices.size() - 1);
    // Prices come last, when all the columns exist. Row 0 is the way's own zone by now.
    for (int c = 0; c < way.prices.size(); ++c)
        setPrice(table, 0, c, way.prices.at(c));
}

// Adds a way from the listing; `finish` fills (or cancels) its edit dialog.
void addWay(WidgetListingDelivery* listing, const std::function<void(EditModuleDialog*)>& finish)
{
    // Set when either dialog fails to appear, the module choice or the edit dialog it leads to.
    bool missed = false;
    onNextModal<ChoiceModuleDialog>(
        [&](ChoiceModuleDialog* choice) {
            QListWidget* list = choice->listWidget();
            // Only one module is on offer, so row 0 can be picked without looking at its name.
            QCOMPARE(list->count(), 1);
            list->setCurrentRow(0);
            // Registered before OK is clicked, because the edit dialog follows from that click.
            // `finish` has to close it, or the chain of calls would not return.
            onNextModal<EditModuleDialog>(finish, &missed);
            clickOk(choice);
        },
        &missed);
    // Blocks until both dialogs are closed. That is why `finish` may hold references to the
    // caller's local variables.
    listing->addNewModule();
    QVERIFY(!missed);
}

} // namespace

// One project serves all the tests, and ways stay in it from one to the next.
// waysMadeAndFoundAgain() expects to find just its own two, so it must run before any test that
// stores a way; the refusal tests start from onlyFranceWay() and don't depend on what was left.
class TstDeliveryWays : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void waysMadeAndFoundAgain();
    void cancelledDialogsChangeNothing_data();
    void cancelledDialogsChangeNothing();
    void enterConfirmsTheFieldOnly();
    void refusedFeeKeepsTheCell_data();
    void refusedFeeKeepsTheCell();
    void refusedBoundKeepsTheRange_data();
    void refusedBoundKeepsTheRange();

private:
    QTemporaryDir mDir;
};

void TstDeliveryWays::initTestCase()
{
    QVERIFY(openFreshShop(mDir));
    FormProduct::setDefaultCurrency(QStringLiteral("EUR"));
}

void TstDeliveryWays::cleanupTestCase()
{
    ProjectShop::instance()->closeProject();
}

// Every test leaves no row pointing at a missing row.
void TstDeliveryWays::cleanup()
{
    verifyNoDanglingRows();
}

void TstDeliveryWays::waysMadeAndFoundAgain()
{
    const WayToMake byWeight { QStringLiteral("France parcel"), ClassicDeliverySettings::TYPE_CHARGING_BY_WEIGHT, FRANCE_WAYS,
                               { QStringLiteral("2"), QStringLiteral("5") },
                               { QStringLiteral("6.50"), QStringLiteral("9.90"), QStringLiteral("15") } };
    // Empty bounds keep what the grid proposes, 100 and 200 as read back further down. The last
    // price is a typed 0, which must be stored as a fee of 0.
    const WayToMake byPrice { QStringLiteral("Europe"), ClassicDeliverySettings::TYPE_CHARGING_BY_PRICE, EUROPE,
                              { QString(), QString() },
                              { QStringLiteral("12"), QStringLiteral("8"), QStringLiteral("0") } };
    {
        FrameEditionReglesFraisPort frame;
        frame.show();
        WidgetListingDelivery* listing = frame.page()->listing();
        // The handler takes its own copy of the way, so it does not hang on the loop variable.
        for (const WayToMake& way : { byWeight, byPrice })
            addWay(listing, [way](EditModuleDialog* dialog) {
                fillWay(dialog, way);
                // A grid without any price would be refused with a message.
                auto* form = qobject_cast<ClassicDeliverySettingsWidget*>(dialog->moduleWidget());
                // The dialog is rejected before QFAIL, which returns from the handler at once and
                // would otherwise leave the modal dialog waiting.
                if (!form || (!form->weightGrid()->table()->hasAnyPrice() && !form->priceGrid()->table()->hasAnyPrice())) {
                    dialog->reject();
                    QFAIL("no price in the grid");
                }
                clickOk(dialog);
            });
        QCOMPARE(listing->view()->count(), 2);
        merchantClick(frame.toolbar()->backButton(), Qt::LeftButton);
    }

    // The checks below rely on the order of the ids: the way by weight was made first, then the
    // one by price.
    const QList<long long> ids = deliveryWayIds();
    QCOMPARE(ids.size(), 2);
    StoredWay first;
    QVERIFY(first.open(ids.at(0)));
    QCOMPARE(first.settings()->typeDeliveryCharging(), int(ClassicDeliverySettings::TYPE_CHARGING_BY_WEIGHT));
    QCOMPARE(first.settings()->ranges_by_weight.rowCount(), 1);
    // The world row is gone and only France remains: up to 2 at 6.50, from 2 to 5 at 9.90, beyond
    // at 15.
    QCOMPARE(maximaOf(first.settings()->ranges_by_weight), QList<double>({ 2.0, 5.0 }));
    QCOMPARE(pricesOf(first.settings()->ranges_by_weight, FRANCE_WAYS), QList<double>({ 6.5, 9.9, 15.0 }));
    // No tax rule was chosen in the form, and a new way is stored with -1 for it.
    QCOMPARE(first.settings()->tax_rule, -1LL);
    StoredWay second;
    QVERIFY(second.open(ids.at(1)));
    QCOMPARE(second.settings()->typeDeliveryCharging(), int(ClassicDeliverySettings::TYPE_CHARGING_BY_PRICE));
    QCOMPARE(maximaOf(second.settings()->ranges_by_price), QList<double>({ 100.0, 200.0 }));
    QCOMPARE(pricesOf(second.settings()->ranges_by_price, EUROPE), QList<double>({ 12.0, 8.0, 0.0 }));

    // Reopened: the tiles carry the names, the forms show what was saved.
    FrameEditionReglesFraisPort frame;
    frame.show();
    WidgetListingDelivery* listing = frame.page()->listing();
    QCOMPARE(listing->view()->count(), 2);
    auto* tile = qobject_cast<WidgetDeliveryItem*>(listing->view()->itemAt(0));
    // Only the beginning is compared, because the module's description follows the name in the
    // tile.
    QVERIFY(tile && tile->text().startsWith(QStringLiteral("<b>France parcel</b>")));
    bool missed = false;
    onNextModal<EditModuleDialog>(
        [](EditModuleDialog* dialog) {
            QCOMPARE(dialog->nameEdit()->text(), QStringLiteral("France parcel"));
            auto* form = qobject_cast<ClassicDeliverySettingsWidget*>(dialog->moduleWidget());
            QCOMPARE(form->chargingTypeCombo()->currentData().toInt(), int(ClassicDeliverySettings::TYPE_CHARGING_BY_WEIGHT));
            TableWidgetDeliveryRanges* table = form->weightGrid()->table();
            QCOMPARE(table->zoneCount(), 1);
            // Columns count the ranges from 0: column 1 is the range from 2 to 5, and column 2,
            // after the last range, holds the price beyond it.
            QCOMPARE(table->cellProperty(0, 1).price(), 9.9);
            QCOMPARE(table->cellProperty(0, 2).price(), 15.0);
            dialog->reject();
        },
        &missed);
    listing->view()->selectItem(listing->view()->itemAt(0));
    listing->view()->editSelectedDocuments();
    QVERIFY(!missed);
}

// Each word picks a branch of the test. "existing" has no comparison of its own: it is what the
// final else handles.
void TstDeliveryWays::cancelledDialogsChangeNothing_data()
{
    QTest::addColumn<QString>("cancelled");
    QTest::newRow("module choice") << "choice";
    QTest::newRow("new way") << "new";
    QTest::newRow("zone editor, then the new way") << "zone";
    QTest::newRow("existing way") << "existing";
}

void TstDeliveryWays::cancelledDialogsChangeNothing()
{
    QFETCH(QString, cancelled);
    // The "existing" row needs a way to open, even when this test is run alone. Ways left by an
    // earlier test are used as they are.
    if (deliveryWayIds().isEmpty())
        QVERIFY(storeDeliveryWay([](ClassicDeliverySettings& settings) {
                    DemoDeliveryWays::fillGrid(settings.ranges_by_price, { 50.0 }, { { FRANCE_WAYS, { 5.0 }, 3.0 } });
                }) >= 0);
    FrameEditionReglesFraisPort frame;
    frame.show();
    // Taken once the frame is shown, so that only what the dialogs do can make a difference.
    const QStringList before = moduleRows();
    WidgetListingDelivery* listing = frame.page()->listing();
    const int tiles = listing->view()->count();
    bool missed = false;
    if (cancelled == QLatin1String("choice")) {
        onNextModal<ChoiceModuleDialog>([](ChoiceModuleDialog* choice) { choice->reject(); }, &missed);
        listing->addNewModule();
    } else if (cancelled == QLatin1String("new")) {
        addWay(listing, [](EditModuleDialog* dialog) {
            // The dialog is filled completely, zone, bound and prices, so that the cancel has
            // something to discard at each step. The name must not turn up in the rows compared at
            // the end.
            fillWay(dialog, { QStringLiteral("Never"), ClassicDeliverySettings::TYPE_CHARGING_BY_WEIGHT, FRANCE_WAYS,
                              { QStringLiteral("3") }, { QStringLiteral("4"), QStringLiteral("5") } });
            dialog->reject();
        });
    } else if (cancelled == QLatin1String("zone")) {
        addWay(listing, [](EditModuleDialog* dialog) {
            auto* form = qobject_cast<ClassicDeliverySettingsWidget*>(dialog->moduleWidget());
            // A flag of its own, as addWay() keeps its `missed` to itself. It is checked inside
            // the handler, right after the click that opens the zone editor.
            bool zoneMissed = false;
            onNextModal<EditZoneDialog>([](EditZoneDialog* zone) { zone->reject(); }, &zoneMissed);
            merchantClick(form->priceGrid()->addZoneButton(), Qt::LeftButton);
            QVERIFY(!zoneMissed);
            // Still the seeded world row alone: a cancelled zone editor adds nothing to the grid.
            QCOMPARE(form->priceGrid()->table()->zoneCount(), 1);
            dialog->reject();
        });
    } else {
        onNextModal<EditModuleDialog>(
            [](EditModuleDialog* dialog) {
                // Name, charging type and a price are all changed before the cancel, so that
                // writing any one of them early would show in the stored rows.
                dialog->nameEdit()->setText(QStringLiteral("Renamed"));
                auto* form = qobject_cast<ClassicDeliverySettingsWidget*>(dialog->moduleWidget());
                chooseData(form->chargingTypeCombo(), int(ClassicDeliverySettings::TYPE_CHARGING_BY_WEIGHT));
                setPrice(form->weightGrid()->table(), 0, 0, QStringLiteral("7"));
                dialog->reject();
            },
            &missed);
        listing->view()->selectItem(listing->view()->itemAt(0));
        listing->view()->editSelectedDocuments();
    }
    QVERIFY(!missed);
    QCOMPARE(listing->view()->count(), tiles);
    // The tile count could stay the same while a row was changed or left behind, so the stored
    // rows are compared as well.
    QCOMPARE(moduleRows(), before);
}

// Enter in a range's bound or in a price cell confirms that field; the way's dialog stays
// open with the typed values, and Cancel still adds nothing.
void TstDeliveryWays::enterConfirmsTheFieldOnly()
{
    FrameEditionReglesFraisPort frame;
    QVERIFY(showOnScreen(&frame));
    WidgetListingDelivery* listing = frame.page()->listing();
    const int before = listing->view()->count();
    // Results are collected in the handler and checked after addWay() has returned: a failed check
    // inside would leave the handler with the dialog still open.
    bool openAfterBound = false;
    bool openAfterPrice = false;
    double bound = 0;
    // Starts at a value no typed price gives, so a price that was never read can't pass for 4.50.
    double price = -1;
    addWay(listing, [&](EditModuleDialog* dialog) {
        auto* form = qobject_cast<ClassicDeliverySettingsWidget*>(dialog->moduleWidget());
        QVERIFY(form);
        WidgetDeliveryZoneSetting* grid = form->priceGrid();
        TableWidgetDeliveryRanges* table = grid->table();
        typeBound(grid, 0, QStringLiteral("150"));
        // Typing alone has already set the bound to 150; this key is the one that must not reach
        // the dialog's OK button.
        QTest::keyClick(grid->rangeBox()->boundEditor(), Qt::Key_Return);
        openAfterBound = dialog->isVisible();
        bound = table->getRangeColumn(0)->max;
        // If Return closed the dialog there is no cell left to type into; the check on
        // `openAfterBound` then reports the failure.
        if (openAfterBound) {
            setPrice(table, 0, 0, QStringLiteral("4.50"));
            openAfterPrice = dialog->isVisible();
            price = table->cellProperty(0, 0).price();
        }
        if (dialog->isVisible())
            dialog->reject();
    });
    QVERIFY(openAfterBound);
    QCOMPARE(bound, 150.0);
    QVERIFY(openAfterPrice);
    QCOMPARE(price, 4.5);
    QCOMPARE(listing->view()->count(), before);
}

void TstDeliveryWays::refusedFeeKeepsTheCell_data()
{
    QTest::addColumn<QString>("typed");
    // Return in the cell, or OK clicked with the cell still open.
    QTest::addColumn<bool>("withReturn");
    QTest::newRow("below zero, Return") << "-5" << true;
    QTest::newRow("letters, Return") << "abc" << true;
    // Reads as a number, unlike the letters above, but lies far beyond the largest accepted fee.
    QTest::newRow("exponent, Return") << "1e308" << true;
    QTest::newRow("below zero, OK") << "-5" << false;
}

// A fee the grid can't take is refused with the cell and the accepted amounts named: the cell
// keeps its fee, and what is stored and sent to the shop is that fee, never "no price".
void TstDeliveryWays::refusedFeeKeepsTheCell()
{
    QFETCH(QString, typed);
    QFETCH(bool, withReturn);
    const long long id = onlyFranceWay();
    QVERIFY(id >= 0);

    FrameEditionReglesFraisPort frame;
    QVERIFY(showOnScreen(&frame));
    // Lives through the whole dialog, so it counts a refusal on Return and one on OK alike.
    MessageBoxAnswer answers(QMessageBox::Ok);
    double shown = 0;
    const bool openAfterOk = typeIntoWayThenOk(frame.page()->listing(), [&](WidgetDeliveryZoneSetting* grid) {
        TableWidgetDeliveryRanges* table = grid->table();
        const QPoint centre = table->visualRect(table->model()->index(0, 0)).center();
        merchantClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        merchantDoubleClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        // Without an open editor the keys would land elsewhere. Nothing is typed then, no message
        // comes, and the count below fails.
        if (!qobject_cast<TableDeliveryCellEditor*>(QApplication::focusWidget()))
            return;
        merchantSelectAll();
        merchantType(typed + (withReturn ? QStringLiteral("\n") : QString()));
        // The refusal is said once the cell's editor has closed (checked below).
        if (withReturn)
            QTest::qWaitFor([&answers] { return answers.count > 0; }, CONDITION_WAIT_MS);
        // Read before OK is clicked, so it shows the grid as the typing left it.
        shown = table->cellProperty(0, 0).price();
    });

    // One message in all rows: after a refusal on Return the cell has its old fee again, and OK
    // finds nothing more to refuse.
    QCOMPARE(answers.count, 1);
    QVERIFY2(answers.texts.first().startsWith(QStringLiteral("Delivery fee of France, 0.00"))
                 && answers.texts.first().contains(QStringLiteral("from 0 to 100000000")),
             qPrintable(answers.texts.first()));
    QCOMPARE(shown, 4.9);
    // With Return the refusal is over by the time OK is clicked, so OK closes the dialog. With the
    // cell still open, OK itself meets the bad fee and the dialog stays.
    QCOMPARE(openAfterOk, !withReturn);
    StoredWay stored;
    QVERIFY(stored.open(id));
    QCOMPARE(pricesOf(stored.settings()->ranges_by_price, FRANCE_WAYS), QList<double>({ 4.9, 3.0 }));
    // The PHP made from the stored settings must carry the fee of 4.9 too, and no `null` in its
    // place.
    const QString php = ClassicDelivery().computePhpFile(nullptr, stored.settings());
    QVERIFY2(php.contains(QStringLiteral("4.9")) && !php.contains(QStringLiteral("null")), qPrintable(php));
}

void TstDeliveryWays::refusedBoundKeepsTheRange_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("below zero") << "-5";
    QTest::newRow("letters") << "abc";
    // The first range starts at 0, so an upper bound of 0 would leave it empty; the bound has to
    // be strictly above.
    QTest::newRow("the lower bound") << "0";
}

// An upper bound the range can't take is refused on Return and on OK with the range named; the
// way's dialog stays open and the stored range is kept.
void TstDeliveryWays::refusedBoundKeepsTheRange()
{
    QFETCH(QString, typed);
    const long long id = onlyFranceWay();
    QVERIFY(id >= 0);
    FrameEditionReglesFraisPort frame;
    QVERIFY(showOnScreen(&frame));
    MessageBoxAnswer answers(QMessageBox::Ok);
    const bool openAfterOk = typeIntoWayThenOk(frame.page()->listing(), [&](WidgetDeliveryZoneSetting* grid) {
        QHeaderView* header = grid->table()->horizontalHeader();
        // Clicks the header of the first range to select it. The section's viewport position
        // allows for scrolling, and 5 pixels further in is past its edge.
        merchantClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
        merchantTypeInto(grid->rangeBox()->boundEditor(), typed, true);
        merchantKey(Qt::Key_Return);
        // Waits for the refusal of Return before the helper clicks OK, so that the two messages
        // come one after the other.
        QTest::qWaitFor([&answers] { return answers.count > 0; }, CONDITION_WAIT_MS);
    });

    // Two messages here, against one for a refused fee: Return refuses the bound, and OK refuses
    // it again and keeps the dialog open.
    QCOMPARE(answers.count, 2);
    for (const QString& text : answers.texts)
        QVERIFY2(text.startsWith(QStringLiteral("Upper bound of the range: enter a number above 0.00")), qPrintable(text));
    QVERIFY(openAfterOk);
    StoredWay stored;
    QVERIFY(stored.open(id));
    // The helper cancels the dialog that stayed open, so the bound of 50 set by onlyFranceWay()
    // must still be the stored one.
    QCOMPARE(maximaOf(stored.settings()->ranges_by_price), QList<double>({ 50.0 }));
}

TM_REGISTER_TEST(TstDeliveryWays);
#include "tst_delivery_ways.moc"
