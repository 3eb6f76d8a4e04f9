// The design page on a real project: a preset, two colours and the products per page chosen as
// the merchant does, stored at each change (one more resources-cache raise each) and read back;
// the stock choices; a threshold typed and left by Return, Tab, Back or the close box is taken
// or refused with its message; a store the database refuses is said and the edits are kept.
#include "ConditionWait.h"
#include "ShopDb.h"
#include "MerchantClicks.h"
#include "MerchantTyping.h"
#include "MessageBoxAnswer.h"
#include "QuestionReplies.h"
#include "DanglingRows.h"
#include "TestRegistry.h"
#include "TestShop.h"

#include "ColorPickerButton.h"
#include "CustomColorWidget.h"
#include "CustomizationPreset.h"
#include "DocumentModuleGlobalSerializableWrapper.h"
#include "EditPresetDialog.h"
#include "FrameEditionPersonalisation.h"
#include "ModalWidgets.h"
#include "ModuleGlobalSerializableSettings.h"
#include "NetSqlDatabase.h"
#include "NetSqlTable.h"
#include "ProjectShop.h"
#include "SystemTables.h"
#include "WidgetCustomLevel1.h"
#include "WidgetEditionPersonalisation.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The stored global settings' design and resources counter.
struct StoredDesign
{
    ShopDesignCustomization design;
    int resources = -1;
};

StoredDesign storedDesign()
{
    DocumentModuleGlobalSerializableWrapper global(db());
    StoredDesign stored;
    if (global.settings()) {
        stored.design = global.settings()->shopDesign();
        stored.resources = global.settings()->cacheControl().toVariant().toMap().value(QStringLiteral("key_cache_resources")).toInt();
    }
    return stored;
}

bool storeDesign(const ShopDesignCustomization& design)
{
    DocumentModuleGlobalSerializableWrapper global(db());
    if (!global.settings())
        return false;
    global.settings()->shopDesign() = design;
    return global.save();
}

CustomColorWidget* colorWidget(WidgetCustomLevel1* controls, const char* key)
{
    for (CustomColorWidget* widget : controls->colorWidgets()) {
        if (widget->keyColor() == QLatin1String(key))
            return widget;
    }
    return nullptr;
}

// Clicks the picker and chooses `color` in the colour dialog it opens.
void pickDesignColor(ColorPickerButton* picker, const QColor& color)
{
    onNextModal<QColorDialog>([color](QColorDialog* dialog) {
        dialog->setCurrentColor(color);
        dialog->accept();
    });
    merchantClick(picker, Qt::LeftButton);
}

// Chooses `entry` of a combo box in its list, as the merchant does.
void chooseEntry(QComboBox* box, int entry)
{
    box->showPopup();
    QAbstractItemView* list = box->view();
    list->setCurrentIndex(list->model()->index(entry, 0));
    QTest::keyClick(list, Qt::Key_Return);
}

} // namespace

class TstDesignPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup() { verifyNoDanglingRows(); }
    void presetColoursAndListingStoredAtEachChange();
    void stockChoices_data();
    void stockChoices();
    void typedThresholdHoweverLeft_data();
    void typedThresholdHoweverLeft();
    void refusedStoreIsSaidAndTheEditsKept();

private:
    std::unique_ptr<QTemporaryDir> mDir;
};

void TstDesignPage::initTestCase()
{
    mDir.reset(new QTemporaryDir);
    QVERIFY(mDir->isValid());
    QVERIFY(openTestShop(mDir->path()));
}

void TstDesignPage::cleanupTestCase()
{
    ProjectShop::instance()->closeProject();
}

void TstDesignPage::presetColoursAndListingStoredAtEachChange()
{
    ShopDesignCustomization start;
    start.productsPerPages = 30;
    start.displayFacetsBloc = false;
    QVERIFY(storeDesign(start));
    const int counter = storedDesign().resources;
    {
        FrameEditionPersonalisation frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        WidgetCustomLevel1* controls = frame.page()->controls();
        QCOMPARE(controls->listingBox()->currentText(), QStringLiteral("36"));
        // Opening stores nothing.
        QCOMPARE(storedDesign().resources, counter);

        // Preset 4, by a click on its strip.
        onNextModal<EditPresetDialog>([](EditPresetDialog* dialog) {
            auto* list = dialog->findChild<QListWidget*>(QStringLiteral("listWidget"));
            merchantClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(4)).center());
        });
        merchantClick(controls->presetButton(), Qt::LeftButton);
        QCOMPARE(colorWidget(controls, "CC_DOMINANT_COLOR")->picker()->color(), QColor(QStringLiteral("#f39c12")));
        QCOMPARE(storedDesign().resources, counter + 1);

        pickDesignColor(colorWidget(controls, "CC_BG_LEVEL2")->picker(), QColor(QStringLiteral("#102030")));
        pickDesignColor(colorWidget(controls, "CC_COLOR_TEXT_FONCEE")->picker(), QColor(QStringLiteral("#0a0b0c")));
        chooseEntry(controls->listingBox(), controls->listingBox()->findText(QStringLiteral("60")));
        QCOMPARE(storedDesign().resources, counter + 4);
        merchantClick(frame.toolbar()->backButton(), Qt::LeftButton);
    }
    const StoredDesign stored = storedDesign();
    QCOMPARE(stored.resources, counter + 4);
    ShopDesignCustomization expected = CustomizationPreset::preset(4);
    *expected.color(QStringLiteral("CC_BG_LEVEL2")) = QColor(QStringLiteral("#102030"));
    *expected.color(QStringLiteral("CC_COLOR_TEXT_FONCEE")) = QColor(QStringLiteral("#0a0b0c"));
    expected.productsPerPages = 60;
    expected.displayFacetsBloc = false; // the switches on screen, not the preset's
    QVERIFY2(stored.design.equals(&expected), qPrintable(stored.design.toString()));

    // The page opens on what was stored.
    FrameEditionPersonalisation again;
    again.show();
    WidgetCustomLevel1* controls = again.page()->controls();
    QCOMPARE(colorWidget(controls, "CC_BG_LEVEL2")->picker()->color(), QColor(QStringLiteral("#102030")));
    QCOMPARE(controls->listingBox()->currentText(), QStringLiteral("60"));
    QVERIFY(!controls->findChild<QCheckBox*>(QStringLiteral("check_display_facets"))->isChecked());
}

void TstDesignPage::stockChoices_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");   // typed and Return; empty: an entry chosen
    QTest::addColumn<QString>("entry");   // the entry chosen
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("refused"); // said with the field named
    const QString always = WidgetCustomLevel1::tr("Always display stock");
    const QString never = WidgetCustomLevel1::tr("Never display stock");
    QTest::newRow("always") << 0 << never << QString() << always << -1 << false;
    QTest::newRow("never") << 5 << "5" << QString() << never << 0 << false;
    QTest::newRow("typed 250") << 0 << never << "250" << QString() << 250 << false;
    QTest::newRow("stored 15 kept, typed 0 refused") << 15 << "15" << "0" << QString() << 15 << true;
    QTest::newRow("stored 15 kept, typed -5 refused") << 15 << "15" << "-5" << QString() << 15 << true;
    QTest::newRow("stored 15 kept, typed 1000 refused") << 15 << "15" << "1000" << QString() << 15 << true;
}

void TstDesignPage::stockChoices()
{
    QFETCH(int, stored);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QString, entry);
    QFETCH(int, expected);
    QFETCH(bool, refused);
    ShopDesignCustomization start;
    start.limitDisplayRemainingStock = stored;
    QVERIFY(storeDesign(start));
    FrameEditionPersonalisation frame;
    QVERIFY(showOnScreen(&frame));
    QComboBox* stock = frame.page()->controls()->stockBox();
    QCOMPARE(stock->currentText(), shown);
    if (typed.isEmpty()) {
        chooseEntry(stock, stock->findText(entry));
    } else {
        // Typed in the window, as the merchant types: the box, not its line edit, has the focus.
        merchantClick(stock->lineEdit(), Qt::LeftButton);
        merchantSelectAll();
        merchantType(typed);
        // Typed as it is: no key dropped.
        QCOMPARE(stock->currentText(), typed);
        MessageBoxAnswer answers(QMessageBox::Ok);
        merchantKey(Qt::Key_Return);
        QVERIFY(frame.isVisible());
        QCOMPARE(answers.count, refused ? 1 : 0);
        if (refused)
            QVERIFY2(answers.texts.first().startsWith(WidgetCustomLevel1::tr("Display remaining stock before out of stock")
                                                      + QStringLiteral(": enter a whole number from 1 to 999")),
                     qPrintable(answers.texts.first()));
        // Typed texts that are no whole number from 1 to 999 are not taken.
        if (expected == stored)
            merchantClick(frame.page()->controls()->findChild<QCheckBox*>(QStringLiteral("check_crop_images")),
                              Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    }
    QCOMPARE(storedDesign().design.limitDisplayRemainingStock, expected);
}

namespace {

enum class Leave { Return, Tab, Backtab, Back, CloseBox };

// Leaves the stock box (Return, Tab, Shift+Tab) or the frame (Back, the close box) as the
// merchant does.
void leave(FrameEditionPersonalisation* frame, Leave how)
{
    switch (how) {
    case Leave::Return:
        merchantKey(Qt::Key_Return);
        break;
    case Leave::Tab:
        merchantKey(Qt::Key_Tab);
        break;
    case Leave::Backtab:
        merchantKey(Qt::Key_Backtab, Qt::ShiftModifier);
        break;
    case Leave::Back:
        merchantClick(frame->toolbar()->backButton(), Qt::LeftButton);
        break;
    case Leave::CloseBox: {
        QCloseEvent event;
        QCoreApplication::sendEvent(frame->windowHandle(), &event);
        break;
    }
    }
}

// The frame active again once a box over it has closed, as the window system gives it back.
bool backToFront(QWidget* frame)
{
    frame->activateWindow();
    return QTest::qWaitFor([frame] { return QGuiApplication::focusWindow() == frame->windowHandle(); }, CONDITION_WAIT_MS);
}

} // namespace

Q_DECLARE_METATYPE(Leave)

void TstDesignPage::typedThresholdHoweverLeft_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Leave>("how");
    QTest::addColumn<bool>("refused");
    QTest::newRow("-3, Return") << "-3" << Leave::Return << true;
    QTest::newRow("-3, Tab") << "-3" << Leave::Tab << true;
    QTest::newRow("12abc, Shift+Tab") << "12abc" << Leave::Backtab << true;
    QTest::newRow("12abc, Back") << "12abc" << Leave::Back << true;
    QTest::newRow("-3, close box") << "-3" << Leave::CloseBox << true;
    QTest::newRow("250, Tab") << "250" << Leave::Tab << false;
    QTest::newRow("250, Back") << "250" << Leave::Back << false;
    QTest::newRow("250, close box") << "250" << Leave::CloseBox << false;
}

// Stored 15: a threshold typed then left is stored when the shop takes it; otherwise it is
// refused with the field's message and 15 stays. Left in the box, the warning gives the focus
// back to it with the text as typed; leaving the frame asks, staying by default, and leaves
// without it on Yes.
void TstDesignPage::typedThresholdHoweverLeft()
{
    QFETCH(QString, typed);
    QFETCH(Leave, how);
    QFETCH(bool, refused);
    ShopDesignCustomization start;
    start.limitDisplayRemainingStock = 15;
    QVERIFY(storeDesign(start));
    FrameEditionPersonalisation frame;
    QVERIFY(showOnScreen(&frame));
    QComboBox* stock = frame.page()->controls()->stockBox();
    QVERIFY(merchantClick(stock->lineEdit(), Qt::LeftButton));
    merchantSelectAll();
    merchantType(typed);
    const QString message = WidgetCustomLevel1::tr("Display remaining stock before out of stock")
                            + QStringLiteral(": enter a whole number from 1 to 999");
    const bool leavesFrame = how == Leave::Back || how == Leave::CloseBox;
    if (!refused) {
        MessageBoxAnswer answers(QMessageBox::Ok);
        leave(&frame, how);
        QCOMPARE(answers.count, 0);
        QCOMPARE(storedDesign().design.limitDisplayRemainingStock, 250);
        QCOMPARE(frame.isVisible(), !leavesFrame);
        return;
    }
    if (!leavesFrame) {
        MessageBoxAnswer answers(QMessageBox::Ok);
        leave(&frame, how);
        TM_TRY_COMPARE(answers.count, 1);
        QVERIFY2(answers.texts.first().startsWith(message), qPrintable(answers.texts.first()));
        QCOMPARE(frame.focusWidget(), stock);
        QCOMPARE(stock->currentText(), typed);
        QCOMPARE(storedDesign().design.limitDisplayRemainingStock, 15);
        // Refused again the next time, never taken in silence.
        QVERIFY(backToFront(&frame));
        leave(&frame, how);
        TM_TRY_COMPARE(answers.count, 2);
        QCOMPARE(storedDesign().design.limitDisplayRemainingStock, 15);
        return;
    }
    AskedQuestion asked;
    replyToNextQuestion(&frame, QuestionReply::No, &asked);
    leave(&frame, how);
    TM_TRY_COMPARE(asked.count, 1);
    QVERIFY2(asked.text.startsWith(message), qPrintable(asked.text));
    QCOMPARE(asked.defaultButton, QMessageBox::No);
    QVERIFY(frame.isVisible());
    QCOMPARE(frame.focusWidget(), stock);
    QCOMPARE(stock->currentText(), typed);
    QVERIFY(backToFront(&frame));
    replyToNextQuestion(&frame, QuestionReply::Yes, &asked);
    leave(&frame, how);
    TM_TRY_COMPARE(asked.count, 2);
    QVERIFY(!frame.isVisible());
    QCOMPARE(storedDesign().design.limitDisplayRemainingStock, 15);
}

void TstDesignPage::refusedStoreIsSaidAndTheEditsKept()
{
    QVERIFY(storeDesign(ShopDesignCustomization()));
    const int counter = storedDesign().resources;
    FrameEditionPersonalisation frame;
    frame.show();
    WidgetCustomLevel1* controls = frame.page()->controls();

    const QString table = db()->base_modele()->getNsTable(TableGeneratedCode::TABLE_NAME)->sqlName();
    QVERIFY(sqlExec(QStringLiteral("CREATE TRIGGER refuse_design BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                        .arg(table)));
    QString said;
    onNextModal<QMessageBox>([&said](QMessageBox* box) {
        said = box->text();
        merchantClick(box->button(QMessageBox::Ok));
    });
    pickDesignColor(colorWidget(controls, "CC_DOMINANT_COLOR")->picker(), QColor(QStringLiteral("#abcdef")));
    TM_TRY_VERIFY(!said.isEmpty());
    QCOMPARE(storedDesign().resources, counter);
    QVERIFY(sqlExec(QStringLiteral("DROP TRIGGER refuse_design")));

    // The next change stores both, the cache raised once for it.
    chooseEntry(controls->listingBox(), controls->listingBox()->findText(QStringLiteral("48")));
    const StoredDesign stored = storedDesign();
    QCOMPARE(*stored.design.color(QStringLiteral("CC_DOMINANT_COLOR")), QColor(QStringLiteral("#abcdef")));
    QCOMPARE(stored.design.productsPerPages, 48);
    QCOMPARE(stored.resources, counter + 1);
}

TM_REGISTER_TEST(TstDesignPage);
#include "tst_design_page.moc"
