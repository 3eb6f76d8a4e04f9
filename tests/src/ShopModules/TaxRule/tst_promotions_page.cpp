// The promotions frame on a real project with four products: cart and catalogue rules made,
// edited, cancelled and removed through the page's buttons and dialogs (products picked in the
// product picker), what the promotions record then holds, a reopened page, the saves counted by
// a trigger, a save forced to fail, and the checks of the rule dialogs. The clock is fixed.
#include "ConditionWait.h"
#include "DanglingRows.h"
#include "MerchantClicks.h"
#include "TestMain.h"

#include "FreshShop.h"
#include "HeldWriteLock.h"
#include "LocalRows.h"
#include "MerchantTyping.h"
#include "MessageBoxAnswer.h"
#include "ModalWidgets.h"
#include "ShopDb.h"
#include "ShopProducts.h"

#include "ColorUtils.h"
#include "DBView.h"
#include "DBViewModel.h"
#include "DBViewProductsSelection.h"
#include "DateEdit.h"
#include "DocumentProduct.h"
#include "DocumentPromotionSerializableWrapper.h"
#include "EditPromoCartRuleDialog.h"
#include "EditPromoCatalogRuleDialog.h"
#include "FormProduct.h"
#include "FrameEditOneProduct.h"
#include "FrameEditionReglesPromotion.h"
#include "LineEdit.h"
#include "MarketDatabaseModel.h"
#include "ModulePromotionSerializableSettings.h"
#include "ProductSelectionWidget.h"
#include "ProductsSelectorDialog.h"
#include "PromotionCart.h"
#include "TabGeneralWidget.h"
#include "TablePromoRulesWidget.h"
#include "TransactionSqlToken.h"
#include "ToolbarFrame.h"
#include "WidgetGlobalPromotion.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QToolButton>
#include <QToolTip>

namespace {

// The tests share one project and one promotions record. init() empties the rules and the write
// counter before each test or data row, after which a test either drives the whole page through
// its frame or opens a rule dialog directly on a rule of its own. Actions go through the widgets,
// and results are read back with promoStored(), which builds a new wrapper on the database, while
// promoWrites() tells how many saves reached it. The fixed clock decides which intervals are
// running or past.
const QDateTime PROMO_PAGE_NOW(QDate(2024, 3, 10), QTime(12, 0));
// The temp schema belongs to the database connection, so the counter is kept out of the project
// file and goes away when the connection closes.
const QString PROMO_WRITES = QStringLiteral("temp.promo_writes");

int promoWrites()
{
    // Anything but one result row gives -1, so a query that failed cannot pass for "nothing
    // written".
    const QStringList rows = localRows(db(), QStringLiteral("SELECT COUNT(*) FROM ") + PROMO_WRITES);
    return rows.size() == 1 ? rows.first().toInt() : -1;
}

// The stored promotions, read as a new page would.
std::unique_ptr<DocumentPromotionSerializableWrapper> promoStored()
{
    // The wrapper belongs to the caller. Used as a temporary, as in
    // promoStored()->settings()->cartRules, it lives to the end of that statement, so a pointer
    // into its settings must not be kept; tests that need one keep the wrapper in a variable.
    return std::unique_ptr<DocumentPromotionSerializableWrapper>(new DocumentPromotionSerializableWrapper(db()));
}

void promoClickBox(QWidget* dialog, QDialogButtonBox::StandardButton which)
{
    auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    // A dialog whose button box goes by another name is still served, by taking any button box
    // found in it.
    if (!box)
        box = dialog->findChild<QDialogButtonBox*>();
    QVERIFY(box && box->button(which) && box->button(which)->isVisible());
    merchantClick(box->button(which), Qt::LeftButton);
}

// Replaces a field's text by typing, as a merchant does (the field's checks apply).
void promoRetype(QLineEdit* edit, const QString& text)
{
    QVERIFY(edit->isVisible() && edit->isEnabled());
    edit->setFocus();
    edit->selectAll();
    // Deleting is a step of its own because an empty `text` sends no key at all: the rows that
    // type nothing would otherwise leave the old value in the field.
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// A day clicked in the date editor's calendar.
void promoPickDate(DateEdit* edit, const QDate& date)
{
    QVERIFY(edit->isVisible());
    // The calendar's signal is emitted directly, without showing the popup. The comparison after
    // it proves that the editor took the date.
    emit edit->calendarWidget()->clicked(date);
    QCOMPARE(edit->date(), date);
}

void promoChooseType(QComboBox* combo, int type)
{
    const int index = combo->findData(type);
    QVERIFY(index >= 0);
    combo->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so it is emitted by hand for code that listens to that signal.
    emit combo->activated(index);
}

// Clicks a row of a list view (with Ctrl to add it to the selection).
void promoClickRow(QTableView* view, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Stops a negative row, such as a failed lookup of a document, before it becomes an invalid
    // index and a click at a meaningless place.
    QVERIFY(row >= 0);
    const QRect cell = view->visualRect(view->model()->index(row, 0));
    merchantClick(view->viewport(), Qt::LeftButton, modifiers, cell.center());
}

// How much a button shows over its background: the grey-level distance of each pixel from the
// corner's, summed.
double buttonInk(QWidget* button)
{
    const QImage image = button->grab().toImage();
    // The corner pixel stands for the background, so the corner must be free of icon. An even
    // image gives 0; two pixels of grey 40 on a background of 240 give 400. The result grows with
    // the size of the button, so it compares states of one button, not different buttons.
    const int background = qGray(image.pixel(0, 0));
    double ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ink += qAbs(qGray(image.pixel(x, y)) - background);
    }
    return ink;
}

QToolButton* promoPageButton(WidgetGlobalPromotion* page, const char* rules, int role)
{
    // Builds the object name, so "cart" with 3 gives button_cart_3. In these tests 1 adds a rule,
    // 2 removes the selected one and 3 edits it. The result is null if the page has no such
    // button.
    return page->findChild<QToolButton*>(QStringLiteral("button_%1_%2").arg(QLatin1String(rules)).arg(role));
}

// Runs `action` in the next dialog of class T, opened by clicking `button`.
template <typename T>
void promoInDialog(QAbstractButton* button, std::function<void(T*)> action)
{
    // The handler is registered before the click that opens the dialog, and `missed` stays alive
    // until that click has returned. Calls can be nested: an action may itself open a further
    // dialog, as the catalogue rule does with its product picker. A check that fails in here
    // returns to the test, which carries on.
    QVERIFY(button && button->isVisible() && button->isEnabled());
    bool missed = false;
    // A dialog the action left open (a failed check) is closed, so that the test goes on.
    onNextModal<T>([action](T* dialog) {
        action(dialog);
        if (dialog->isVisible())
            dialog->reject();
    }, &missed);
    merchantClick(button, Qt::LeftButton);
    // The class name in the failure text tells which dialog did not turn up, which matters when
    // calls are nested.
    QVERIFY2(!missed, T::staticMetaObject.className());
}

QStringList promoTableTexts(const QTableWidget* table)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList cells;
        // Each cell must have an item, as a null one would be dereferenced here. A row becomes one
        // string with its cells joined by " | ", so that two tables can be compared as lists.
        for (int column = 0; column < table->columnCount(); ++column)
            cells << table->item(row, column)->text();
        texts << cells.join(QStringLiteral(" | "));
    }
    return texts;
}

} // namespace

class TestPromotionsPage : public QObject
{
    Q_OBJECT

private slots:

    void cleanup() { verifyNoDanglingRows(); }
    void initTestCase();
    void cleanupTestCase();
    void init();

    void openingAndLeavingWritesNothing();
    void rulesMadeEditedRemovedAndReopened();
    void durationAndCodeBoxSaveEachChange();
    void failedSaveShownAndKept_data();
    void failedSaveShownAndKept();
    void valueRefusals_data();
    void valueRefusals();
    void promoCodes_data();
    void promoCodes();
    void reopenedRuleShowsWhatWasStored();
    void intervalsChecksAndTint();
    void pickerChoice();
    void ruleControlsFollowTheSelection();
    void outOfRangeDaysRefused_data();
    void outOfRangeDaysRefused();

private:
    // The ids of the shop's products by name.
    QMap<QString, long long> mProducts;
    // Holds the project for the whole class; cleanupTestCase() closes the project before this
    // member deletes the folder.
    QTemporaryDir mDir;
};

void TestPromotionsPage::initTestCase()
{
    QVERIFY(openFreshShop(mDir));
    FormProduct::setDefaultCurrency(QStringLiteral("EUR"));
    PromotionRule::setClock([] { return PROMO_PAGE_NOW; });
    mProducts = addStandardProducts({"Dress", "Shirt", "Jeans", "Scarf"}, 30.0);
    QCOMPARE(mProducts.size(), 4);
    // The record exists before the tests: the first opening of a page makes it.
    QVERIFY(promoStored()->settings());
    // Set up after the record has been made, so that making it is not counted. The trigger adds
    // one row for each updated row of system_gencode, and the tests count on one save being one
    // such update. It sees updates alone: an insert would go unnoticed.
    QVERIFY(sqlExec(QStringLiteral("CREATE TEMP TABLE promo_writes (n INTEGER)")));
    QVERIFY(sqlExec(QStringLiteral("CREATE TEMP TRIGGER promo_writes_update AFTER UPDATE ON main.system_gencode "
                                   "BEGIN INSERT INTO promo_writes VALUES (1); END")));
}

void TestPromotionsPage::cleanupTestCase()
{
    // The clock is set through a static function, so it would otherwise keep telling 10 March 2024
    // to code run later in the process.
    PromotionRule::setClock(nullptr);
    ProjectShop::instance()->closeProject();
}

void TestPromotionsPage::init()
{
    // Only the rules are reset here. The days for new products and the promo code box keep what an
    // earlier test stored, so a test that changes them affects those declared after it.
    std::unique_ptr<DocumentPromotionSerializableWrapper> stored = promoStored();
    QVERIFY(stored->settings());
    stored->settings()->cartRules.clear();
    stored->settings()->catalogRules.clear();
    QVERIFY(stored->save());
    // Comes last because the save just above fires the counting trigger itself.
    QVERIFY(sqlExec(QStringLiteral("DELETE FROM ") + PROMO_WRITES));
}

void TestPromotionsPage::openingAndLeavingWritesNothing()
{
    // Taken after init() has done its own save, so any difference found at the end comes from the
    // page.
    const QStringList before = allDatabaseRows(db());
    {
        // The inner block destroys the frame before the rows are compared, so a write made while
        // it is torn down would be caught too.
        FrameEditionReglesPromotion frame;
        frame.show();
        WidgetGlobalPromotion* page = frame.page();
        auto* duration = page->findChild<QLineEdit*>(QStringLiteral("edit_duration_new_product"));
        // Days that were never set show as an empty field with the default as its placeholder.
        // This holds because this test is declared first, before others store a number of days.
        QVERIFY(duration->text().isEmpty());
        QCOMPARE(duration->placeholderText(), QStringLiteral("7"));
        QVERIFY(page->findChild<QCheckBox*>(QStringLiteral("cb_display_promo_code_input"))->isChecked());
        QCOMPARE(page->tableCartRules()->columnCount(), 0);
        // Edit and remove wait for a selected rule.
        QVERIFY(!promoPageButton(page, "cart", 3)->isEnabled());
        QVERIFY(!promoPageButton(page, "catalog", 2)->isEnabled());
        merchantClick(frame.toolbar()->backButton(), Qt::LeftButton);
        QVERIFY(!frame.isVisible());
    }
    QCOMPARE(allDatabaseRows(db()), before);
}

void TestPromotionsPage::rulesMadeEditedRemovedAndReopened()
{
    MessageBoxAnswer answers(QMessageBox::No);
    // Held by pointer so that it can be destroyed halfway through, before a second frame reads the
    // record.
    auto frame = std::make_unique<FrameEditionReglesPromotion>();
    frame->show();
    WidgetGlobalPromotion* page = frame->page();
    TablePromoRulesWidget* carts = page->tableCartRules();
    TablePromoRulesWidget* catalogs = page->tableCatalogRules();

    // A cart rule with a generated code: 10 % from 49.90, free shipping, in March.
    QString code;
    promoInDialog<EditPromoCartRuleDialog>(promoPageButton(page, "cart", 1), [&](EditPromoCartRuleDialog* dialog) {
        merchantClick(dialog->findChild<QPushButton*>(QStringLiteral("bt_generate_code")), Qt::LeftButton);
        code = dialog->findChild<QLineEdit*>(QStringLiteral("edit_code"))->text();
        promoRetype(dialog->findChild<LineEdit*>(QStringLiteral("edit_discount_value")), QStringLiteral("10"));
        promoRetype(dialog->findChild<LineEdit*>(QStringLiteral("edit_minimum_cart_amount_ht")), QStringLiteral("49.90"));
        // Clicks the tick box at the left edge: the widget can be wider than its label, and a
        // click in its middle could then land beyond the part that reacts.
        merchantClick(dialog->findChild<QCheckBox*>(QStringLiteral("cb_free_shipping")), Qt::LeftButton,
                          Qt::NoModifier, QPoint(5, 5));
        promoPickDate(dialog->dateStartEdit(), QDate(2024, 3, 1));
        promoPickDate(dialog->dateEndEdit(), QDate(2024, 3, 31));
        promoClickBox(dialog, QDialogButtonBox::Ok);
    });
    QCOMPARE(code.size(), 12);
    QCOMPARE(promoWrites(), 1);

    // A catalogue rule of 15 % on three products picked in the picker.
    promoInDialog<EditPromoCatalogRuleDialog>(promoPageButton(page, "catalog", 1), [&](EditPromoCatalogRuleDialog* dialog) {
        // The outer dialog stays open while the picker runs inside its action, and `chosen` is
        // read again afterwards to see what the picker brought back.
        DBViewProductsSelection* chosen = dialog->selectionWidget()->view();
        QCOMPARE(chosen->rowCount(), 0);
        promoInDialog<ProductsSelectorDialog>(
            dialog->selectionWidget()->findChild<QToolButton*>(QStringLiteral("button_role_1")),
            [&](ProductsSelectorDialog* picker) {
                QTableView* list = picker->view()->dbView()->tableView();
                DBViewModel* model = picker->view()->dbView()->model();
                QCOMPARE(model->totalRowCount(), 4);
                // Ctrl adds to the selection instead of replacing it. The names are in neither
                // alphabetical nor creation order, and the stored ids are later expected in this
                // very order of clicks.
                for (const char* name : {"Jeans", "Dress", "Shirt"})
                    promoClickRow(list, model->rowOfDocument(DocumentID(MarketDatabaseModel::DOCUMENT_PRODUCT,
                                                                        mProducts.value(name))),
                                  Qt::ControlModifier);
                promoClickBox(picker, QDialogButtonBox::Ok);
            });
        QCOMPARE(chosen->rowCount(), 3);
        promoRetype(dialog->findChild<LineEdit*>(QStringLiteral("edit_discount_value")), QStringLiteral("15"));
        promoPickDate(dialog->dateStartEdit(), QDate(2024, 3, 5));
        promoPickDate(dialog->dateEndEdit(), QDate(2024, 4, 5));
        promoClickBox(dialog, QDialogButtonBox::Ok);
    });
    QCOMPARE(promoWrites(), 2);

    // A cart rule without code: 5.50 EUR off.
    promoInDialog<EditPromoCartRuleDialog>(promoPageButton(page, "cart", 1), [&](EditPromoCartRuleDialog* dialog) {
        // Type 2 is the fixed amount: the 5.5 typed below is read back with discountAmount().
        promoChooseType(dialog->findChild<QComboBox*>(QStringLiteral("cb_discount_type")), 2);
        promoRetype(dialog->findChild<LineEdit*>(QStringLiteral("edit_discount_value")), QStringLiteral("5.5"));
        promoPickDate(dialog->dateStartEdit(), QDate(2024, 3, 1));
        promoPickDate(dialog->dateEndEdit(), QDate(2024, 6, 1));
        promoClickBox(dialog, QDialogButtonBox::Ok);
    });
    QCOMPARE(promoWrites(), 3);
    QCOMPARE(carts->rowCount(), 2);
    // Rules are listed in the order they were added, and amounts are shown with two decimals, so
    // 5.5 typed reads "5.50 EUR".
    QCOMPARE(carts->item(0, 0)->text(), QStringLiteral("Promo code %1").arg(code));
    QCOMPARE(carts->item(0, 1)->text(), QStringLiteral("Discount of 10% from 49.90 EUR in cart + Free shipping"));
    QCOMPARE(carts->item(1, 1)->text(), QStringLiteral("5.50 EUR"));

    std::unique_ptr<DocumentPromotionSerializableWrapper> stored = promoStored();
    QCOMPARE(stored->settings()->cartRules.size(), 2);
    const PromotionCart* coded = stored->settings()->cartRules.at(0);
    QCOMPARE(coded->codePromo(), code);
    QCOMPARE(coded->discountPercent(), 10.0);
    QCOMPARE(coded->discountCart_minimum_amount(), 49.9);
    QVERIFY(coded->hasFreeShipping());
    // Only the days were picked; the times are those a new rule starts with, 00:00 for the start
    // and 23:59 for the end, so the last day counts in full.
    QCOMPARE(coded->dateStart(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    QCOMPARE(coded->dateEnd(), QDateTime(QDate(2024, 3, 31), QTime(23, 59)));
    // Kept to prove further down that an edit changes the rule in place rather than replacing it
    // with a new one.
    const QString plainUnid = stored->settings()->cartRules.at(1)->ruleUnid();
    QCOMPARE(stored->settings()->cartRules.at(1)->discountAmount(), 5.5);
    QCOMPARE(stored->settings()->catalogRules.size(), 1);
    QCOMPARE(stored->settings()->catalogRules.at(0)->productIds(),
             (QList<qint64>{mProducts.value("Jeans"), mProducts.value("Dress"), mProducts.value("Shirt")}));
    QCOMPARE(stored->settings()->catalogRules.at(0)->discountPercent(), 15.0);

    // The rule without code edited: it shows no code part, and keeps its identity.
    promoClickRow(carts, 1);
    promoInDialog<EditPromoCartRuleDialog>(promoPageButton(page, "cart", 3), [&](EditPromoCartRuleDialog* dialog) {
        QVERIFY(!dialog->findChild<QGroupBox*>(QStringLiteral("groupBox_discount_code"))->isVisible());
        auto* value = dialog->findChild<LineEdit*>(QStringLiteral("edit_discount_value"));
        QCOMPARE(value->text(), QStringLiteral("5.50"));
        promoRetype(value, QStringLiteral("7.25"));
        promoClickBox(dialog, QDialogButtonBox::Ok);
    });
    QCOMPARE(promoWrites(), 4);
    stored = promoStored();
    QCOMPARE(stored->settings()->cartRules.at(1)->ruleUnid(), plainUnid);
    QCOMPARE(stored->settings()->cartRules.at(1)->discountAmount(), 7.25);

    // An edit of the coded rule cancelled: its code shown read-only, nothing written.
    promoClickRow(carts, 0);
    promoInDialog<EditPromoCartRuleDialog>(promoPageButton(page, "cart", 3), [&](EditPromoCartRuleDialog* dialog) {
        auto* codeEdit = dialog->findChild<QLineEdit*>(QStringLiteral("edit_code"));
        QVERIFY(codeEdit->isVisible() && codeEdit->isReadOnly());
        QCOMPARE(codeEdit->text(), code);
        QVERIFY(!dialog->findChild<QPushButton*>(QStringLiteral("bt_generate_code"))->isVisible());
        promoRetype(dialog->findChild<LineEdit*>(QStringLiteral("edit_discount_value")), QStringLiteral("50"));
        promoClickBox(dialog, QDialogButtonBox::Cancel);
    });
    // The count is still that of the previous edit, so the 50 typed was dropped with the dialog
    // and the record was not even rewritten with its old contents.
    QCOMPARE(promoWrites(), 4);
    QCOMPARE(promoStored()->settings()->cartRules.at(0)->discountPercent(), 10.0);

    // Removing: No keeps the rule, Yes removes it with one save.
    promoClickRow(carts, 1);
    merchantClick(promoPageButton(page, "cart", 2), Qt::LeftButton);
    QCOMPARE(carts->rowCount(), 2);
    QCOMPARE(promoWrites(), 4);
    QCOMPARE(answers.count, 1);
    // The question can be built from the cells at this point because the No has left the row in
    // the table.
    QCOMPARE(answers.texts.first(), QStringLiteral("Remove the rule \"%1 (%2)\"?").arg(carts->item(1, 0)->text(),
                                                                                     carts->item(1, 1)->text()));
    answers.setButton(QMessageBox::Yes);
    promoClickRow(carts, 1);
    merchantClick(promoPageButton(page, "cart", 2), Qt::LeftButton);
    QCOMPARE(carts->rowCount(), 1);
    QCOMPARE(promoWrites(), 5);
    QCOMPARE(answers.count, 2);

    // Reopened, the page shows every rule as saved, in the same order.
    const QStringList cartTexts = promoTableTexts(carts);
    const QStringList catalogTexts = promoTableTexts(catalogs);
    merchantClick(frame->toolbar()->backButton(), Qt::LeftButton);
    frame.reset();
    // Leaving with nothing left to save adds no write to the five already counted.
    QCOMPARE(promoWrites(), 5);
    FrameEditionReglesPromotion reopened;
    reopened.show();
    QCOMPARE(promoTableTexts(reopened.page()->tableCartRules()), cartTexts);
    QCOMPARE(promoTableTexts(reopened.page()->tableCatalogRules()), catalogTexts);
    QCOMPARE(catalogTexts.size(), 1);
    QVERIFY2(catalogTexts.first().startsWith(QCoreApplication::translate("TablePromoRulesWidget", "Discount on %n product(s)", nullptr, 3)
                                                     + QStringLiteral(" | Discount of 15% in products")),
             qPrintable(catalogTexts.first()));
    QCOMPARE(answers.count, 2); // no warning on the way
}

void TestPromotionsPage::durationAndCodeBoxSaveEachChange()
{
    {
        FrameEditionReglesPromotion frame;
        frame.show();
        auto* duration = frame.page()->findChild<QLineEdit*>(QStringLiteral("edit_duration_new_product"));
        promoRetype(duration, QStringLiteral("12"));
        QCOMPARE(promoStored()->settings()->durationForNewProducts(), 12);
        const int writes = promoWrites();
        QVERIFY(writes >= 2); // each keystroke saves: "1", then "12"
        // Cleared, the field saves the default.
        duration->selectAll();
        QTest::keyClick(duration, Qt::Key_Delete);
        // An emptied field reads back as the default of 7 days, not as 0.
        QCOMPARE(promoStored()->settings()->durationForNewProducts(), 7);
        auto* box = frame.page()->findChild<QCheckBox*>(QStringLiteral("cb_display_promo_code_input"));
        const int before = promoWrites();
        merchantClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(!promoStored()->settings()->displayPromoCodeBox());
        merchantClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(promoStored()->settings()->displayPromoCodeBox());
        // One save for each click, with none added for a state that came back to where it began.
        QCOMPARE(promoWrites(), before + 2);
    }
    // The product editor counts new products with the stored duration.
    std::unique_ptr<DocumentPromotionSerializableWrapper> stored = promoStored();
    // Stored without the page, so the product editor's figure can only come from the record.
    stored->settings()->setDurationForNewProducts(30);
    QVERIFY(stored->save());
    QCOMPARE(TabGeneralWidget::durationNewProduct(), 30);
    // The marker for "not set" must lead the product editor to the same default as the page, and
    // it also leaves the setting unset for the tests that follow.
    stored->settings()->setDurationForNewProducts(ModulePromotionSerializableSettings::DURATION_NOT_SET);
    QVERIFY(stored->save());
    QCOMPARE(TabGeneralWidget::durationNewProduct(), WidgetGlobalPromotion::defaultDurationNewProduct());
}

void TestPromotionsPage::failedSaveShownAndKept_data()
{
    QTest::addColumn<bool>("lockedElsewhere");
    QTest::newRow("refused by the database") << false;
    // The merchant is told why.
    QTest::newRow("the file's write lock held by another program") << true;
}

void TestPromotionsPage::failedSaveShownAndKept()
{
    QFETCH(bool, lockedElsewhere);
    const int waitBefore = TransactionSqlToken::lockWaitMs();
    // The wait is set through static functions, and a failed check returns early from the test, so
    // a scope guard puts the old value back on every way out.
    const auto restoreWait = qScopeGuard([waitBefore] { TransactionSqlToken::setLockWaitMs(waitBefore); });
    // A short wait keeps the locked row from holding up the run, since each save tried under the
    // lock may use it up.
    TransactionSqlToken::setLockWaitMs(300);
    // Builds the text expected for each row: when another program holds the lock, the reason
    // follows the usual message after a blank line; a refusal by the database gets the message
    // alone.
    const auto told = [lockedElsewhere](const QString& message) {
        return lockedElsewhere ? message + QStringLiteral("\n\n") + TransactionSqlToken::lockedElsewhereMessage() : message;
    };
    MessageBoxAnswer answers(QMessageBox::No);
    FrameEditionReglesPromotion frame;
    frame.show();
    WidgetGlobalPromotion* page = frame.page();
    std::unique_ptr<HeldWriteLock> otherProgram;
    if (lockedElsewhere) {
        // Opened on the project's own file, it stands for a second program writing to it. The page
        // is already open by now, so the lock meets its first save and not its loading.
        otherProgram.reset(new HeldWriteLock(db()->filePath()));
        QVERIFY(otherProgram->isHeld());
    } else {
        // RAISE(ABORT) makes the update fail and undoes what that statement did. Reading is not
        // affected, which lets the test look at the record while saves are refused.
        QVERIFY(sqlExec(QStringLiteral("CREATE TEMP TRIGGER promo_refuse BEFORE UPDATE ON main.system_gencode "
                                       "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")));
    }
    promoInDialog<EditPromoCartRuleDialog>(promoPageButton(page, "cart", 1), [&](EditPromoCartRuleDialog* dialog) {
        promoRetype(dialog->findChild<QLineEdit*>(QStringLiteral("edit_code")), QStringLiteral("kept"));
        promoRetype(dialog->findChild<LineEdit*>(QStringLiteral("edit_discount_value")), QStringLiteral("12.5"));
        promoPickDate(dialog->dateStartEdit(), QDate(2024, 3, 1));
        promoPickDate(dialog->dateEndEdit(), QDate(2024, 3, 2));
        promoClickBox(dialog, QDialogButtonBox::Ok);
    });
    TM_TRY_COMPARE(answers.count, 1);
    QCOMPARE(answers.texts.last(), told(WidgetGlobalPromotion::messageSaveFailed()));
    // The rule stays on screen as typed; nothing reached the database.
    QCOMPARE(page->tableCartRules()->rowCount(), 1);
    QCOMPARE(page->tableCartRules()->item(0, 0)->text(), QStringLiteral("Promo code KEPT"));
    // The rule on screen and the record now differ: the page keeps in memory what it could not
    // store, and the rest of the test depends on it.
    QVERIFY(promoStored()->settings()->cartRules.isEmpty());

    // Leaving asks; No keeps the frame open.
    merchantClick(frame.toolbar()->backButton(), Qt::LeftButton);
    QCOMPARE(answers.count, 2);
    QCOMPARE(answers.texts.last(), told(FrameEditionReglesPromotion::messageLeaveUnsaved()));
    QVERIFY(frame.isVisible());
    QVERIFY(promoStored()->settings()->cartRules.isEmpty());

    // Once the database takes it again, leaving saves what was kept.
    if (lockedElsewhere)
        otherProgram->letGo();
    else
        QVERIFY(sqlExec(QStringLiteral("DROP TRIGGER temp.promo_refuse")));
    // Leaving tries the save again by itself. As it succeeds this time, no question is asked and
    // the count of messages stays at 2.
    merchantClick(frame.toolbar()->backButton(), Qt::LeftButton);
    QVERIFY(!frame.isVisible());
    QCOMPARE(answers.count, 2);
    std::unique_ptr<DocumentPromotionSerializableWrapper> stored = promoStored();
    // One rule, though its save was tried more than once: a new try stores the list as it stands
    // and does not add the rule again.
    QCOMPARE(stored->settings()->cartRules.size(), 1);
    QCOMPARE(stored->settings()->cartRules.at(0)->codePromo(), QStringLiteral("KEPT"));
    QCOMPARE(stored->settings()->cartRules.at(0)->discountPercent(), 12.5);
}

void TestPromotionsPage::valueRefusals_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("stored");
    // Type 1 is a percentage and type 2 an amount. The `stored` column is read for accepted rows
    // alone, so the 0.0 of a refused row stands for nothing.
    QTest::newRow("percentage with decimals") << "edit_discount_value" << 1 << "12.5" << true << 12.5;
    QTest::newRow("percentage above 100") << "edit_discount_value" << 1 << "150" << false << 0.0;
    // An empty discount is refused, whereas an empty minimum amount, further down, is accepted and
    // means 0.
    QTest::newRow("no percentage") << "edit_discount_value" << 1 << "" << false << 0.0;
    QTest::newRow("a minus is refused") << "edit_discount_value" << 1 << "-5" << false << 0.0;
    QTest::newRow("letters are refused") << "edit_discount_value" << 2 << "abc" << false << 0.0;
    // A general number parser would read this as 1000; the field has to refuse the notation.
    QTest::newRow("an exponent is refused") << "edit_discount_value" << 2 << "1e3" << false << 0.0;
    QTest::newRow("amount to the cent") << "edit_discount_value" << 2 << "19.99" << true << 19.99;
    QTest::newRow("amount in double precision") << "edit_discount_value" << 2 << "0.1" << true << 0.1;
    QTest::newRow("a point alone") << "edit_discount_value" << 2 << "." << false << 0.0;
    QTest::newRow("minimum amount") << "edit_minimum_cart_amount_ht" << 1 << "1234.56" << true << 1234.56;
    QTest::newRow("no minimum amount") << "edit_minimum_cart_amount_ht" << 1 << "" << true << 0.0;
    QTest::newRow("minimum, a point alone") << "edit_minimum_cart_amount_ht" << 1 << "." << false << 0.0;
    QTest::newRow("minimum below zero") << "edit_minimum_cart_amount_ht" << 1 << "-20" << false << 0.0;
}

void TestPromotionsPage::valueRefusals()
{
    QFETCH(QString, field);
    QFETCH(int, type);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(double, stored);
    MessageBoxAnswer answers(QMessageBox::Ok);
    // The dialog works on this rule through a pointer, with no page and no database involved, so
    // the rule must outlive the dialog. Declared first, it is destroyed last.
    PromotionCart rule;
    // The text form covers the rule as a whole, so a refused OK that had already copied the type
    // or the dates into it would show up below.
    const QString before = rule.toString();
    EditPromoCartRuleDialog dialog(nullptr, &rule, true);
    dialog.show();
    promoChooseType(dialog.findChild<QComboBox*>(QStringLiteral("cb_discount_type")), type);
    // A valid interval is set in each row, so that a refusal can only come from the value typed.
    promoPickDate(dialog.dateStartEdit(), QDate(2024, 3, 1));
    promoPickDate(dialog.dateEndEdit(), QDate(2024, 3, 2));
    promoRetype(dialog.findChild<LineEdit*>(field), typed);
    promoClickBox(&dialog, QDialogButtonBox::Ok);
    QCOMPARE(!dialog.isVisible(), accepted);
    QCOMPARE(answers.count, accepted ? 0 : 1);
    if (!accepted) {
        // The field named, what was typed kept in it.
        const QString name = field == QLatin1String("edit_minimum_cart_amount_ht") ? QStringLiteral("Minimum cart amount")
                                                                                 : EditPromoCommonDialog::labelDiscountValue();
        // An amount is said in the shop currency's decimals; a percentage as a number.
        const bool amount = field == QLatin1String("edit_minimum_cart_amount_ht") || type == 2;
        const QString refusal = amount ? QStringLiteral(": enter an amount from 0 to") : QStringLiteral(": enter a number from 0 to");
        QVERIFY2(answers.texts.first().startsWith(name + refusal), qPrintable(answers.texts.first()));
        QCOMPARE(dialog.findChild<LineEdit*>(field)->text(), typed);
        QCOMPARE(rule.toString(), before);
        return;
    }
    // The field is looked at before the type, because the minimum amount rows use type 1 and would
    // otherwise be compared with the percentage.
    if (field == QLatin1String("edit_minimum_cart_amount_ht"))
        QCOMPARE(rule.discountCart_minimum_amount(), stored);
    else if (type == PromotionRule::TYPE_DISCOUNT_AMOUNT)
        QCOMPARE(rule.discountAmount(), stored);
    else
        QCOMPARE(rule.discountPercent(), stored);
}

void TestPromotionsPage::promoCodes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("stored");
    // Outer spaces go, inner runs shrink to one space and letters become capitals, giving "SUMMER
    // SALE".
    QTest::newRow("simplified and upper-cased") << "  summer   sale " << true << "SUMMER SALE";
    QTest::newRow("three characters") << "abc" << false << "";
    // Nine characters are typed, but "a b" is what remains, and three are too few as in the row
    // above. The length is therefore judged after simplifying.
    QTest::newRow("short once simplified") << "  a   b  " << false << "";
    // A code is optional: an empty field is accepted and gives a rule without one.
    QTest::newRow("no code") << "" << true << "";
    QTest::newRow("another rule's code, case aside") << "Spring24" << false << "";
}

void TestPromotionsPage::promoCodes()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    MessageBoxAnswer answers(QMessageBox::Ok);
    PromotionCart rule;
    EditPromoCartRuleDialog dialog(nullptr, &rule, true);
    // The dialog does not look up the other rules' codes here; it is handed the list. "Spring24"
    // has to match the SPRING24 in it, so the comparison follows the change to capitals.
    dialog.setCodesInUse({QStringLiteral("SPRING24")});
    dialog.show();
    promoPickDate(dialog.dateStartEdit(), QDate(2024, 3, 1));
    promoPickDate(dialog.dateEndEdit(), QDate(2024, 3, 2));
    promoRetype(dialog.findChild<QLineEdit*>(QStringLiteral("edit_code")), typed);
    promoClickBox(&dialog, QDialogButtonBox::Ok);
    QCOMPARE(!dialog.isVisible(), accepted);
    QCOMPARE(answers.count, accepted ? 0 : 1);
    // Compares with the row's `stored` column, which is empty for refused rows: a refused code
    // must not reach the rule.
    QTEST(rule.codePromo(), "stored");
    if (QTest::currentDataTag() == QByteArray("another rule's code, case aside"))
        QCOMPARE(answers.texts.first(), EditPromoCartRuleDialog::messageCodeInUse());

    // A generated code is none of the shop's codes.
    if (accepted)
        return;
    // Reached for refused rows, whose dialog is still open. The generated code replaces the wrong
    // one, and the same dialog must then accept it.
    merchantClick(dialog.findChild<QPushButton*>(QStringLiteral("bt_generate_code")), Qt::LeftButton);
    const QString generated = dialog.findChild<QLineEdit*>(QStringLiteral("edit_code"))->text();
    // Twelve capitals or digits, without the letters O and W and without the digit 0.
    QVERIFY(QRegularExpression(QStringLiteral("^[A-NP-VX-Z1-9]{12}$")).match(generated).hasMatch());
    promoClickBox(&dialog, QDialogButtonBox::Ok);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(rule.codePromo(), generated);
}

// Remove and Edit act on a selected rule only: disabled, and looking it, on a page just opened,
// after a removal and after the selection is cleared; the removal question names the rule.
void TestPromotionsPage::ruleControlsFollowTheSelection()
{
    std::unique_ptr<DocumentPromotionSerializableWrapper> stored = promoStored();
    // Two rules with different amounts are stored directly, so that the page opens with a filled
    // table, nothing selected, and one rule still there after a removal.
    for (double amount : {5.5, 8.0}) {
        auto* rule = new PromotionCart;
        rule->setTypeDiscount(PromotionRule::TYPE_DISCOUNT_AMOUNT);
        rule->setDiscountAmount(amount);
        rule->setDateStart(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        rule->setDateEnd(QDateTime(QDate(2024, 6, 1), QTime(0, 0)));
        stored->settings()->cartRules.append(rule);
    }
    QVERIFY(stored->save());
    MessageBoxAnswer answers(QMessageBox::No);
    FrameEditionReglesPromotion frame;
    QVERIFY(showOnScreen(&frame));
    WidgetGlobalPromotion* page = frame.page();
    TablePromoRulesWidget* carts = page->tableCartRules();
    QToolButton* remove = promoPageButton(page, "cart", 2);
    QToolButton* edit = promoPageButton(page, "cart", 3);
    // Puts the three facts into one string, so that a failed comparison shows them together; true
    // and false print as 1 and 0.
    const auto enabledState = [&] {
        return QStringLiteral("%1 selected, remove %2, edit %3")
            .arg(carts->selectionModel()->selectedRows().size())
            .arg(remove->isEnabled())
            .arg(edit->isEnabled());
    };
    QCOMPARE(carts->rowCount(), 2);
    QCOMPARE(enabledState(), QStringLiteral("0 selected, remove 0, edit 0"));
    // Measured now, while the button is disabled, to be compared with the same button once a row
    // is selected.
    const double disabledInk = buttonInk(remove);
    merchantClick(carts->viewport(), Qt::LeftButton, Qt::NoModifier, carts->visualItemRect(carts->item(1, 0)).center());
    QCOMPARE(enabledState(), QStringLiteral("1 selected, remove 1, edit 1"));
    // And it shows: a disabled button is clearly fainter than an enabled one.
    QVERIFY2(disabledInk < buttonInk(remove) / 2,
             qPrintable(QStringLiteral("disabled %1, enabled %2").arg(disabledInk).arg(buttonInk(remove))));
    // Ctrl+click on the selected row clears the selection.
    merchantClick(carts->viewport(), Qt::LeftButton, Qt::ControlModifier, carts->visualItemRect(carts->item(1, 0)).center());
    QCOMPARE(enabledState(), QStringLiteral("0 selected, remove 0, edit 0"));

    merchantClick(carts->viewport(), Qt::LeftButton, Qt::NoModifier, carts->visualItemRect(carts->item(1, 0)).center());
    // Built before the removal, from the two cells that the question is expected to quote.
    const QString named = carts->item(1, 0)->text() + QStringLiteral(" (") + carts->item(1, 1)->text() + QLatin1Char(')');
    merchantClick(remove, Qt::LeftButton);
    QCOMPARE(answers.texts, QStringList{QStringLiteral("Remove the rule \"%1\"?").arg(named)});
    QCOMPARE(carts->rowCount(), 2);
    answers.setButton(QMessageBox::Yes);
    // The row is not clicked again: answering No has left the selection as it was, so the button
    // still works on it.
    merchantClick(remove, Qt::LeftButton);
    QCOMPARE(carts->rowCount(), 1);
    QCOMPARE(promoStored()->settings()->cartRules.size(), 1);
    // The rule that remains is not selected in place of the one removed, so a second click on the
    // button cannot take it away by accident.
    QCOMPARE(enabledState(), QStringLiteral("0 selected, remove 0, edit 0"));
}

// "New for" takes 1 to 9999 days. What is typed stays in the field as typed; one out of range is
// never stored, and is refused with the range said however the field is left: Tab, a click
// elsewhere, Return, or the frame closed (stay to mend it, or leave with the stored days).
void TestPromotionsPage::outOfRangeDaysRefused_data()
{
    QTest::addColumn<QString>("typed");
    // The rows cover both sides of the range and text that is no number: 0 is just below 1, 99999
    // has one digit more than 9999 allows, -3 is negative and "1x" begins like a number.
    QTest::newRow("zero") << QStringLiteral("0");
    QTest::newRow("five digits") << QStringLiteral("99999");
    QTest::newRow("negative") << QStringLiteral("-3");
    QTest::newRow("not a number") << QStringLiteral("1x");
}

void TestPromotionsPage::outOfRangeDaysRefused()
{
    QFETCH(QString, typed);
    const QString range = WidgetGlobalPromotion::messageDurationRange();
    FrameEditionReglesPromotion frame;
    QVERIFY(showOnScreen(&frame));
    auto* duration = frame.page()->findChild<QLineEdit*>(QStringLiteral("edit_duration_new_product"));
    // A valid number is stored first. It is the one that must come back when the page is left at
    // the end.
    merchantTypeInto(duration, QStringLiteral("30"), true);
    QCOMPARE(promoStored()->settings()->durationForNewProducts(), 30);
    // Leaves the field with a valid value, before any answer is prepared, so no message is
    // expected here.
    merchantKey(Qt::Key_Tab);
    MessageBoxAnswer answers(QMessageBox::Ok);
    merchantTypeInto(duration, typed, true);
    QCOMPARE(duration->text(), typed);
    QCOMPARE(answers.count, 0); // nothing said while typing
    // Never stored (its first keys may be: "9999" of "99999").
    const auto notStored = [&typed] {
        bool number = false;
        const int days = typed.toInt(&number);
        return !number || promoStored()->settings()->durationForNewProducts() != days;
    };
    QVERIFY(notStored());

    // Tab, Return, a click elsewhere: refused each time, the typed text kept and the focus back
    // in the field once the message is closed (the window back in front, as the window manager
    // brings it).
    const auto refused = [&](int count) {
        TM_TRY_COMPARE(answers.count, count);
        QCOMPARE(answers.texts.last(), range);
        // focusWidget() gives the field that has focus within the frame even while the window is
        // inactive, whereas hasFocus() needs an active window. That is why the window is activated
        // between the two checks.
        TM_TRY_COMPARE(frame.focusWidget(), duration);
        frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        QVERIFY(duration->hasFocus());
        QCOMPARE(duration->text(), typed);
    };
    merchantKey(Qt::Key_Tab);
    refused(1);
    merchantKey(Qt::Key_Return);
    refused(2);
    // The click lands on another control that would normally take the focus; the refusal has to
    // bring it back to the days field.
    merchantClick(frame.page()->findChild<QCheckBox*>(QStringLiteral("cb_display_promo_code_input")), Qt::LeftButton,
                  Qt::NoModifier, QPoint(5, 5));
    refused(3);
    QVERIFY(notStored());

    // Closed: asked, staying keeps the text; leaving puts back the days stored before.
    answers.setButton(QMessageBox::No);
    merchantClick(frame.toolbar()->backButton(), Qt::LeftButton);
    TM_TRY_COMPARE(answers.count, 4);
    // The question on leaving opens with the same range text and goes on from there, so its
    // beginning alone is compared.
    QVERIFY(answers.texts.last().startsWith(range));
    QVERIFY(frame.isVisible());
    QCOMPARE(duration->text(), typed);
    answers.setButton(QMessageBox::Yes);
    merchantClick(frame.toolbar()->backButton(), Qt::LeftButton);
    TM_TRY_VERIFY(!frame.isVisible());
    // Typing "99999" may have stored 9999 on the way, a value within the range. Leaving must still
    // bring back the 30 from before this entry, not the last number that happened to be valid.
    QCOMPARE(promoStored()->settings()->durationForNewProducts(), 30);
}

void TestPromotionsPage::reopenedRuleShowsWhatWasStored()
{
    PromotionCart rule;
    rule.setTypeDiscount(PromotionRule::TYPE_DISCOUNT_AMOUNT);
    rule.setDiscountAmount(19.99);
    // The rule carries a percentage next to its amount although the amount is the type in force.
    // Its many decimals would reveal any rounding done by the dialog.
    rule.setDiscountPercent(12.345678);
    rule.setMinimumAmount(0.1);
    rule.setDateStart(QDateTime(QDate(2024, 3, 1), QTime(8, 15)));
    rule.setDateEnd(QDateTime(QDate(2024, 3, 20), QTime(18, 45)));
    // Compared after OK: showing 0.1 as "0.10" and switching the type twice must not alter any
    // stored value.
    const QString stored = rule.toString();
    EditPromoCartRuleDialog dialog(nullptr, &rule, false);
    dialog.show();
    auto* value = dialog.findChild<LineEdit*>(QStringLiteral("edit_discount_value"));
    QCOMPARE(value->text(), QStringLiteral("19.99"));
    QCOMPARE(value->suffix(), QStringLiteral("€"));
    QCOMPARE(dialog.findChild<LineEdit*>(QStringLiteral("edit_minimum_cart_amount_ht"))->text(), QStringLiteral("0.10"));
    QCOMPARE(dialog.timeStartEdit()->time(), QTime(8, 15));
    QCOMPARE(dialog.timeEndEdit()->time(), QTime(18, 45));
    // Switching to the percentage and back shows each value as it was.
    auto* type = dialog.findChild<QComboBox*>(QStringLiteral("cb_discount_type"));
    promoChooseType(type, PromotionRule::TYPE_DISCOUNT_PERCENT);
    QCOMPARE(value->text(), QStringLiteral("12.345678"));
    QCOMPARE(value->suffix(), QStringLiteral("%"));
    promoChooseType(type, PromotionRule::TYPE_DISCOUNT_AMOUNT);
    QCOMPARE(value->text(), QStringLiteral("19.99"));
    // OK writes the fields back to the rule, so this is where a value rounded for display would be
    // lost.
    promoClickBox(&dialog, QDialogButtonBox::Ok);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(rule.toString(), stored);
}

void TestPromotionsPage::intervalsChecksAndTint()
{
    MessageBoxAnswer answers(QMessageBox::Ok);
    {
        // A rule whose stored dates are empty opens on now and a week on.
        PromotionCatalog undated;
        // Empty values in the stored text give a rule without dates, which differs from a new
        // rule: it opens on the clock's 10 March 12:00 and, seven days on, 17 March 12:00.
        QVERIFY(undated.fromString(QStringLiteral("<Serializable><date_start val=\"\"/><date_end val=\"\"/></Serializable>")));
        EditPromoCatalogRuleDialog dialog(nullptr, &undated, false);
        QCOMPARE(dialog.dateStartEdit()->date(), PROMO_PAGE_NOW.date());
        QCOMPARE(dialog.timeStartEdit()->time(), PROMO_PAGE_NOW.time());
        QCOMPARE(dialog.dateEndEdit()->date(), PROMO_PAGE_NOW.date().addDays(7));
        QCOMPARE(dialog.timeEndEdit()->time(), PROMO_PAGE_NOW.time());
    }
    // The tint is expected as a brush wrapped in a variant, the form in which the table item hands
    // back its background.
    const QVariant warning = QBrush(ColorUtils::bootstrapColorBackground(2), Qt::SolidPattern);
    {
        FrameEditionReglesPromotion frame;
        frame.show();
        WidgetGlobalPromotion* page = frame.page();
        // A new rule has no dates yet: OK asks for them and keeps the dialog open.
        promoInDialog<EditPromoCartRuleDialog>(promoPageButton(page, "cart", 1), [&](EditPromoCartRuleDialog* dialog) {
            // A new rule has its times from the start but no days, so the interval is incomplete
            // until both days are picked.
            QVERIFY(!dialog->dateStartEdit()->hasDate());
            QCOMPARE(dialog->timeStartEdit()->time(), QTime(0, 0));
            QCOMPARE(dialog->timeEndEdit()->time(), QTime(23, 59));
            QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("label_remain_time"))->text(),
                     QStringLiteral("No valid interval !"));
            promoClickBox(dialog, QDialogButtonBox::Ok);
            QVERIFY(dialog->isVisible());
            // value(0) gives an empty string when no message came, so the comparison fails cleanly
            // where first() would read an empty list.
            QCOMPARE(answers.texts.value(0), EditPromoCommonDialog::messageInvalidInterval());
            // An end before the start is refused, both dates named; the dialog stays open.
            promoPickDate(dialog->dateStartEdit(), QDate(2024, 5, 1));
            promoPickDate(dialog->dateEndEdit(), QDate(2024, 4, 1));
            promoClickBox(dialog, QDialogButtonBox::Ok);
            QVERIFY(dialog->isVisible());
            QCOMPARE(answers.count, 2);
            // The expected dates join the days picked with the times a new rule starts with.
            const QDateTime start(QDate(2024, 5, 1), QTime(0, 0));
            const QDateTime end(QDate(2024, 4, 1), QTime(23, 59));
            const QString refusal = answers.texts.value(1);
            QCOMPARE(refusal, EditPromoCommonDialog::messageEndBeforeStart(start, end));
            QVERIFY2(refusal.contains(QLocale().toString(start, QLocale::ShortFormat))
                         && refusal.contains(QLocale().toString(end, QLocale::ShortFormat)),
                     qPrintable(refusal));
        });
        // promoInDialog() has rejected the dialog left open by the refusals, so no rule may have
        // been added to the table or to the record.
        QCOMPARE(page->tableCartRules()->rowCount(), 0);
        QVERIFY(promoStored()->settings()->cartRules.isEmpty());
    }

    // One stored so (an import's) is listed tinted.
    {
        std::unique_ptr<DocumentPromotionSerializableWrapper> stored = promoStored();
        // The setters take an end before the start; it is the dialog that refuses it. Such a rule
        // can therefore be in the record, and the page has to show it.
        auto* reversed = new PromotionCart;
        reversed->setDateStart(QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
        reversed->setDateEnd(QDateTime(QDate(2024, 4, 1), QTime(23, 59)));
        stored->settings()->cartRules.append(reversed);
        QVERIFY(stored->save());
    }
    FrameEditionReglesPromotion frame;
    frame.show();
    WidgetGlobalPromotion* page = frame.page();
    TablePromoRulesWidget* carts = page->tableCartRules();
    QCOMPARE(carts->rowCount(), 1);
    for (int column = 0; column < 3; ++column) {
        QCOMPARE(carts->item(0, column)->data(Qt::BackgroundRole), warning);
        QCOMPARE(carts->item(0, column)->toolTip(), carts->item(0, column)->text());
    }
    QCOMPARE(carts->item(0, 2)->text(), QStringLiteral("No valid interval !"));

    // Made valid, the row takes the table's own colours again.
    promoClickRow(carts, 0);
    promoInDialog<EditPromoCartRuleDialog>(promoPageButton(page, "cart", 3), [&](EditPromoCartRuleDialog* dialog) {
        QCOMPARE(dialog->dateStartEdit()->date(), QDate(2024, 5, 1));
        // Moving the start alone is enough: 1 March to 1 April 23:59 is in order and contains the
        // clock's 10 March, so time remains.
        promoPickDate(dialog->dateStartEdit(), QDate(2024, 3, 1));
        QVERIFY(dialog->findChild<QLabel*>(QStringLiteral("label_remain_time"))->text().startsWith(
            QStringLiteral("Remain time ")));
        promoClickBox(dialog, QDialogButtonBox::Ok);
    });
    for (int column = 0; column < 3; ++column)
        QVERIFY(!carts->item(0, column)->data(Qt::BackgroundRole).isValid());
    QVERIFY(carts->item(0, 2)->text().startsWith(QStringLiteral("Remain time ")));
    // Both messages date from the new rule above; opening and mending the reversed one raised
    // none.
    QCOMPARE(answers.count, 2);
}

void TestPromotionsPage::pickerChoice()
{
    const auto productId = [this](const char* name) {
        return DocumentID(MarketDatabaseModel::DOCUMENT_PRODUCT, mProducts.value(name));
    };
    // Nothing may open a product for editing from the picker: an editor would show up here.
    int editors = 0;
    // A modal editor would hold up the click that opened it, but timers still run in its event
    // loop. This one counts the editor and closes it, so an unexpected editor gives a failed count
    // instead of a test that hangs.
    QTimer editorWatch;
    editorWatch.setInterval(20);
    connect(&editorWatch, &QTimer::timeout, this, [&editors] {
        if (auto* editor = qobject_cast<FrameEditOneProduct*>(QApplication::activeModalWidget())) {
            ++editors;
            // The base class's reject() is named explicitly, which bypasses any override in the
            // editor's own class.
            editor->FrameMarketBaseDialog::reject();
        }
    });
    editorWatch.start();

    MessageBoxAnswer answers(QMessageBox::Ok);
    PromotionCatalog rule;
    rule.setDateStart(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    // The interval ended the day before the fixed clock. It is in order all the same, and OK
    // accepts it at the end without a message.
    rule.setDateEnd(QDateTime(QDate(2024, 3, 9), QTime(0, 0)));
    rule.setProductIds({mProducts.value("Dress")});
    EditPromoCatalogRuleDialog dialog(nullptr, &rule, false);
    dialog.show();
    ProductSelectionWidget* selection = dialog.selectionWidget();
    DBViewProductsSelection* chosen = selection->view();
    // Created after the dialog has been filled with the rule's product, so that first filling is
    // not counted.
    QSignalSpy changes(selection, &ProductSelectionWidget::selectionChanged);
    QCOMPARE(chosen->rowCount(), 1);
    QVERIFY(!chosen->centralAddButton()->isVisible());
    QVERIFY(selection->findChild<QToolButton*>(QStringLiteral("button_role_1")));
    QVERIFY(selection->findChild<QToolButton*>(QStringLiteral("button_role_2")));
    // The two buttons are add and remove; a third would mean a role such as editing, which this
    // list must not offer.
    QCOMPARE(selection->findChildren<QToolButton*>(QRegularExpression(QStringLiteral("^button_role_"))).size(), 2);
    QToolButton* add = selection->findChild<QToolButton*>(QStringLiteral("button_role_1"));

    // Picking a chosen product again leaves it there once.
    promoInDialog<ProductsSelectorDialog>(add, [&](ProductsSelectorDialog* picker) {
        QVERIFY(!picker->view()->centralAddButton()->isVisible());
        DBViewModel* model = picker->view()->dbView()->model();
        promoClickRow(picker->view()->dbView()->tableView(), model->rowOfDocument(productId("Scarf")));
        promoClickRow(picker->view()->dbView()->tableView(), model->rowOfDocument(productId("Dress")),
                      Qt::ControlModifier);
        promoClickBox(picker, QDialogButtonBox::Ok);
    });
    // The earlier choice keeps its place and new products follow: Dress, then Scarf and Dress
    // picked, gives Dress and Scarf.
    QCOMPARE(chosen->restritedIdDocs(), (QList<DocumentID>{productId("Dress"), productId("Scarf")}));
    QCOMPARE(chosen->rowCount(), 2);
    // One announcement for the whole pick, not one per product.
    QCOMPARE(changes.size(), 1);

    // Cancelled, or accepted with nothing selected, the picker changes nothing.
    promoInDialog<ProductsSelectorDialog>(add, [&](ProductsSelectorDialog* picker) {
        promoClickRow(picker->view()->dbView()->tableView(), 0);
        promoClickBox(picker, QDialogButtonBox::Cancel);
    });
    promoInDialog<ProductsSelectorDialog>(add, [&](ProductsSelectorDialog* picker) {
        picker->view()->dbView()->tableView()->clearSelection();
        promoClickBox(picker, QDialogButtonBox::Ok);
    });
    QCOMPARE(chosen->restritedIdDocs(), (QList<DocumentID>{productId("Dress"), productId("Scarf")}));
    // Cancel announces nothing, while OK with an empty selection announces the unchanged choice
    // once more, which takes the count from 1 to 2.
    QCOMPARE(changes.size(), 2);
    QCOMPARE(changes.last().first().value<QList<DocumentID>>(), chosen->restritedIdDocs());

    // A double click picks a product at once, without opening it.
    promoInDialog<ProductsSelectorDialog>(add, [&](ProductsSelectorDialog* picker) {
        QTableView* list = picker->view()->dbView()->tableView();
        const int row = picker->view()->dbView()->model()->rowOfDocument(productId("Jeans"));
        const QPoint center = list->visualRect(list->model()->index(row, 0)).center();
        merchantClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, center);
        merchantDoubleClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, center);
    });
    // The double click needed no OK: the product has joined the two chosen before.
    QCOMPARE(chosen->rowCount(), 3);
    QCOMPARE(editors, 0);
    // A double click on a chosen product opens nothing either.
    merchantDoubleClick(chosen->dbView()->tableView()->viewport(), Qt::LeftButton, Qt::NoModifier,
                       chosen->dbView()->tableView()->visualRect(chosen->dbView()->model()->index(0, 0)).center());
    QCOMPARE(editors, 0);

    // Removing with nothing selected announces the same choice; removing every product leaves
    // an empty choice that lists no product, and the rule then discounts none.
    QToolButton* remove = selection->findChild<QToolButton*>(QStringLiteral("button_role_2"));
    chosen->dbView()->tableView()->clearSelection();
    // Called by name rather than through its button, to reach the case where nothing is selected.
    QMetaObject::invokeMethod(chosen, "removeSelectedDocuments");
    QCOMPARE(changes.last().first().value<QList<DocumentID>>().size(), 3);
    chosen->dbView()->tableView()->selectAll();
    QVERIFY(remove->isEnabled());
    merchantClick(remove, Qt::LeftButton);
    QVERIFY(chosen->restritedIdDocs().isEmpty());
    QCOMPARE(chosen->rowCount(), 0);
    // Checked on the model because an empty list of ids could also be taken for "no restriction",
    // which would list the shop's four products.
    QCOMPARE(chosen->dbView()->model()->totalRowCount(), 0);
    promoClickBox(&dialog, QDialogButtonBox::Ok);
    QVERIFY(!dialog.isVisible());
    // The emptied choice must reach the rule as an empty list, replacing the Dress it started
    // with.
    QVERIFY(rule.productIds().isEmpty());
    QCOMPARE(rule.descriptionRule(), QCoreApplication::translate("TablePromoRulesWidget", "Discount on %n product(s)", nullptr, 0));
    QCOMPARE(answers.count, 0);
}

TM_REGISTER_TEST(TestPromotionsPage);
#include "tst_promotions_page.moc"
