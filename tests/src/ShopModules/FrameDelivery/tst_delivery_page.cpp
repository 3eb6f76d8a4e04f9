// The delivery frame and its shipping-rules page on a real project: the delivery ways' tiles,
// the phone option saved when the frame closes, and a save that fails told to the merchant.
#include "DeliveryWays.h"
#include "FreshShop.h"
#include "MessageBoxAnswer.h"
#include "TestRegistry.h"

#include "DocumentModuleGlobalSerializableWrapper.h"
#include "Button.h"
#include "FrameEditionReglesFraisPort.h"
#include "LocalSqlDatabase.h"
#include "ModuleGlobalSerializableSettings.h"
#include "ProjectShop.h"
#include "WidgetEditionReglesFraisPort.h"
#include "WidgetListingDelivery.h"
#include "WidgetListingEditModule.h"
#include "MerchantClicks.h"
#include "DanglingRows.h"

#include <QCheckBox>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The wrapper is built anew on each call, so the answer does not come from a frame's widgets. A
// wrapper without settings also gives false, so `!storedPhoneMandatory()` holds in that case too.
bool storedPhoneMandatory()
{
    DocumentModuleGlobalSerializableWrapper wrapper(activeDb());
    return wrapper.settings() && wrapper.settings()->deliverySettings().phoneMandatory();
}

// The texts of the listing's tiles, in their order.
QStringList tileTexts(WidgetListingDelivery* listing)
{
    QStringList texts;
    for (int i = 0; i < listing->view()->count(); ++i) {
        // An item of another type is skipped, so the list can be shorter than the view's count and
        // a comparison with it then fails.
        if (auto* tile = qobject_cast<WidgetDeliveryItem*>(listing->view()->itemAt(i)))
            texts << tile->text();
    }
    return texts;
}

// Clicks the frame's button of language `lang`.
void clickLanguage(FrameEditionReglesFraisPort& frame, long long lang)
{
    for (auto* button : frame.toolbar()->langButtons()) {
        if (button->property("idlang").toLongLong() == lang) {
            merchantClick(button, Qt::LeftButton);
            // Clicking must move the global editing language, not just the button's state. A
            // failed check returns from this helper only; the calling test goes on with its next
            // line.
            QCOMPARE(GlobalNexaDBEventDispatcher::currentIdLang(), lang);
            return;
        }
    }
    QFAIL("no button for the language");
}

// A table name can't be a bound value in SQL, so both names are written into the statement as they
// are and must be plain identifiers. False when the database refuses the rename, for instance when
// `from` does not exist.
bool renameTable(const QString& from, const QString& to)
{
    QSqlQuery query(activeDb()->database());
    return query.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(from, to));
}

} // namespace

// The tests share one project, so what one stores the next one finds. The phone option has to be
// back to false and added ways removed by the end of a test.
class TstDeliveryPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void phoneOptionSavedOnBack();
    void failedSaveIsTold_data();
    void failedSaveIsTold();
    void tilesNameTheWays();

private:
    QTemporaryDir mDir;
    // Stays at -1 until initTestCase() has added the language; tilesNameTheWays() needs the real
    // id to find its button.
    long long mEnglish = -1;
};

void TstDeliveryPage::initTestCase()
{
    QVERIFY(openFreshShop(mDir));
    mEnglish = addProjectLanguage(QStringLiteral("en-gb"));
    QVERIFY(mEnglish >= 0);
}

void TstDeliveryPage::cleanupTestCase()
{
    ProjectShop::instance()->closeProject();
}

// Every test leaves no row pointing at a missing row.
void TstDeliveryPage::cleanup()
{
    verifyNoDanglingRows();
}

void TstDeliveryPage::phoneOptionSavedOnBack()
{
    QVERIFY(!storedPhoneMandatory());
    {
        // This frame lives in its own scope: it is destroyed before `reopened` is built, so the
        // tick found there can only come from what was stored.
        FrameEditionReglesFraisPort frame;
        frame.show();
        QCheckBox* phone = frame.page()->phoneMandatory();
        QVERIFY(!phone->isChecked());
        // On the box itself: a click past the text is no click on a check box.
        merchantClick(phone, Qt::LeftButton, {}, QPoint(5, phone->height() / 2));
        QVERIFY(phone->isChecked());
        // Nothing is written before the frame closes.
        QVERIFY(!storedPhoneMandatory());
        merchantClick(frame.toolbar()->backButton(), Qt::LeftButton);
        QVERIFY(!frame.isVisible());
    }
    QVERIFY(storedPhoneMandatory());
    // Never shown: the page already holds the stored option once the frame is constructed.
    FrameEditionReglesFraisPort reopened;
    QVERIFY(reopened.page()->phoneMandatory()->isChecked());
    // Puts the option back to false for the next tests, this time through saveProperties() itself
    // instead of the back button.
    reopened.page()->phoneMandatory()->setChecked(false);
    QVERIFY(reopened.page()->saveProperties());
    QVERIFY(!storedPhoneMandatory());
}

void TstDeliveryPage::failedSaveIsTold_data()
{
    // The answer given to the question and what it must lead to: No keeps the frame open with its
    // unsaved tick, Yes closes it and gives the tick up.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("staysOpen");
    QTest::newRow("stay") << int(QMessageBox::No) << true;
    QTest::newRow("leave") << int(QMessageBox::Yes) << false;
}

void TstDeliveryPage::failedSaveIsTold()
{
    QFETCH(int, answer);
    QFETCH(bool, staysOpen);

    FrameEditionReglesFraisPort frame;
    frame.show();
    // The stored option is false here, so a tick is a real change and a save that went through
    // would be seen.
    frame.page()->phoneMandatory()->setChecked(true);
    // The module rows' table out of reach: the global settings record can't be written.
    QVERIFY(renameTable(TableGeneratedCode::TABLE_NAME, QStringLiteral("gencode_aside")));
    {
        // The answer covers this click alone. The second click on the back button, further down,
        // must save without asking anything.
        MessageBoxAnswer boxes { QMessageBox::StandardButton(answer) };
        merchantClick(frame.toolbar()->backButton(), Qt::LeftButton);
        // Comparing the whole list also proves that the question came exactly once. The text goes
        // through translate() so that the check holds in whatever language is installed.
        QCOMPARE(boxes.texts,
                 QStringList({ QCoreApplication::translate(
                     "FrameEditionReglesFraisPort",
                     "The delivery settings could not be saved. Leave without saving them?") }));
    }
    // The table has to be back before storedPhoneMandatory() is called: without it the stored
    // settings are out of reach, and a false would prove nothing.
    QVERIFY(renameTable(QStringLiteral("gencode_aside"), TableGeneratedCode::TABLE_NAME));
    QCOMPARE(frame.isVisible(), staysOpen);
    // Holds for both answers, since neither staying nor leaving may write the option.
    QVERIFY(!storedPhoneMandatory());
    if (staysOpen) {
        // Once the database is back, leaving saves.
        merchantClick(frame.toolbar()->backButton(), Qt::LeftButton);
        QVERIFY(!frame.isVisible());
        QVERIFY(storedPhoneMandatory());
        frame.page()->phoneMandatory()->setChecked(false);
        QVERIFY(frame.page()->saveProperties());
    }
}

void TstDeliveryPage::tilesNameTheWays()
{
    // Kept to come back to after the English part, as the editing language is global and outlives
    // this test.
    const long long french = GlobalNexaDBEventDispatcher::currentIdLang();
    const long long named = storeDeliveryWay([](ClassicDeliverySettings&) {});
    QVERIFY(named >= 0);
    {
        Document row(activeDb(), DocumentInfos::DOCUMENT_GENERATED_CODE, french);
        QVERIFY(row.load(named));
        // The angle brackets are there to be escaped: the tile must show `Express &lt;24h&gt;`,
        // not take `<24h>` for a tag.
        row.setValue(TableGeneratedCodeLocalized::F_LOC_NAME, QStringLiteral("Express <24h>"));
        QVERIFY(row.saveAndMarkAsUpdated());
    }
    const long long unnamed = storeDeliveryWay([](ClassicDeliverySettings&) {});
    QVERIFY(unnamed >= 0);

    FrameEditionReglesFraisPort frame;
    frame.show();
    WidgetListingDelivery* listing = frame.page()->listing();
    const ClassicDelivery module;
    // Escaped first, line breaks turned into tags second; the other way round the `<br>` tags
    // would be escaped as well.
    const QString description =
        module.label(ModuleShop::LABEL_DESCRIPTION).toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    // What a way without a name shows: the module's own name. The description is appended after
    // arg(), so a percent sign in it is left alone.
    const QString moduleName = QStringLiteral("<b>%1</b><br>").arg(module.name().toHtmlEscaped()) + description;
    QCOMPARE(tileTexts(listing),
             QStringList({ QStringLiteral("<b>Express &lt;24h&gt;</b><br>") + description, moduleName }));

    // The names follow the editing language: the way has no English name.
    clickLanguage(frame, mEnglish);
    QCOMPARE(tileTexts(listing), QStringList({ moduleName, moduleName }));
    clickLanguage(frame, french);

    // Both ways are removed, names included, or the cleanup check and later tests would meet them.
    for (long long id : { named, unnamed }) {
        StoredWay way;
        QVERIFY(way.open(id));
        QVERIFY(way.wrapper.remove());
    }
}

TM_REGISTER_TEST(TstDeliveryPage);
#include "tst_delivery_page.moc"
