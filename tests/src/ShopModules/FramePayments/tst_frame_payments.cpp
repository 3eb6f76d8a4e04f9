// The payments frame driven as the merchant does, on a new shop project: adding, configuring,
// naming and removing payment methods, the showcase switch, the warning of a shop online with
// test credentials, and what reaches the database, the generation folder, a backup and the log.
#include "ConditionWait.h"
#include "TestRegistry.h"
#include "TestFiles.h"

#include "../../GuiBackOffice/EditionProducts/MessageBoxAnswer.h"
#include "ModalWidgets.h"
#include "ModulePhpFile.h"
#include "SecretKeptOut.h"

#include "ChoiceModuleDialog.h"
#include "DocumentInfos.h"
#include "DocumentModuleGlobalSerializableWrapper.h"
#include "DocumentModuleProcessor.h"
#include "EditModuleDialog.h"
#include "Errorable.h"
#include "FrameEditionPayments.h"
#include "GeneratedResourceFileManager.h"
#include "GenericDocumentManager.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "InstallContextForGeneratedFile.h"
#include "LangRecord.h"
#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "MarketDatabaseModel.h"
#include "ModuleGlobalSerializableSettings.h"
#include "ModuleShop.h"
#include "NetSqlTable.h"
#include "PaymentCredentials.h"
#include "PaymentCredentialsWidgets.h"
#include "ProjectShop.h"
#include "SecretStore.h"
#include "SqliteQueryMultiThread.h"
#include "SystemTables.h"
#include "ToolbarFrame.h"
#include "Virement.h"
#include "Cheque.h"
#include "WidgetEditionPayments.h"
#include "WidgetListingPayment.h"
#include "MerchantClicks.h"
#include "MerchantTyping.h"
#include "DanglingRows.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Asks the project for its database at each call instead of keeping the pointer, so the helpers
// below follow whichever project is open.
const LocalSqlDatabase* db()
{
    return ProjectShop::instance()->activeLocalDB();
}

// The payment rows stored in the project, in stored order.
QList<Document> paymentRows()
{
    QList<Document> all;
    QList<Document> rows;
    // A read that fails gives the same empty list as a shop without payment methods.
    if (!GenericDocumentManager(db()).getDocuments(DocumentInfos::DOCUMENT_GENERATED_CODE, all,
                                                    GlobalNexaDBEventDispatcher::currentIdLang()))
        return rows;
    for (const Document& row : qAsConst(all)) {
        // The generated-code table holds more than payments, the global settings row among them,
        // so rows are picked by their module group.
        if (row.intValue(TableGeneratedCode::F_TYPE_GROUP, -1) == ModuleShop::TYPE_MODULE_PAYMENT)
            rows << row;
    }
    return rows;
}

// The keys come in stored order, so comparing this list with an expected one checks which methods
// are stored and how they are ordered.
QStringList paymentKeys()
{
    QStringList keys;
    for (const Document& row : paymentRows())
        keys << row.valueString(TableGeneratedCode::F_KEYFILE);
    return keys;
}

// The settings stored in a row, read by its module.
std::unique_ptr<DocumentModuleProcessor> storedSettings(const QString& key)
{
    for (Document row : paymentRows()) {
        if (row.valueString(TableGeneratedCode::F_KEYFILE) != key)
            continue;
        std::unique_ptr<DocumentModuleProcessor> processor(new DocumentModuleProcessor);
        // A row with the right key that its module can't read is passed over and the search goes
        // on. Null therefore means that no row has this key or that none with it is readable, and
        // a caller has to check before it uses the result.
        if (processor->initializeModule(key) && processor->initializeModuleFromDoc(&row))
            return processor;
    }
    return nullptr;
}

// Loads the settings through a new wrapper at each call, so the answer comes from what is stored
// and not from the state of a page on screen. Settings that can't be loaded count as payments not
// disabled.
bool paymentsDisabledStored()
{
    DocumentModuleGlobalSerializableWrapper global(db());
    return global.settings() && global.settings()->payment().paymentDisabled();
}

// Answers the next message box with `button`; its text goes to `text`.
void answerNextBox(QMessageBox::StandardButton button, QString* text = nullptr)
{
    // Has to be called before the click that opens the box, because that click returns only once
    // the modal box is closed. The string behind `text` must still exist when the box appears.
    onNextModal<QMessageBox>([button, text](QMessageBox* box) {
        if (text)
            *text = box->text();
        merchantClick(box->button(button));
    });
}

// A check box or a radio button takes clicks on its box and text only.
void clickCheckBox(QAbstractButton* box)
{
    // The point is 5 pixels from the left edge at mid-height, which for a box 20 pixels high is
    // (5, 10). The centre of the widget would be the wrong place: a layout can stretch it well
    // past its text, and a click there changes nothing.
    merchantClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, box->height() / 2));
}

// Clicking OK doesn't promise that the dialog closes: one that checks its fields may refuse and
// stay open, which several tests rely on. The signature also lets it serve directly as the `fill`
// of addPayment for a module that needs no details.
void clickOk(QDialog* dialog)
{
    merchantClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
}

// Finds the button by its object name, and gives null when the listing has no button of that name.
QPushButton* listingButton(WidgetListingEditModule* listing, const char* name)
{
    return listing->findChild<QPushButton*>(QString::fromLatin1(name));
}

// Clicks Add, chooses `id` in the choice dialog and runs `fill` in the settings dialog that
// opens; `fill` ends the dialog itself. False when `id` was not offered.
bool addPayment(WidgetListingEditModule* listing, const QString& id, std::function<void(EditModuleDialog*)> fill)
{
    // The handlers below capture by reference. That works because they run while the click on Add
    // is still waiting for its dialogs, so this variable is alive and final by the time it is
    // returned.
    bool offered = false;
    onNextModal<ChoiceModuleDialog>([&](ChoiceModuleDialog* choice) {
        QListWidget* list = choice->listWidget();
        // Checks the list's model for consistency for as long as this handler runs, and reports a
        // breach as a failure of the running test.
        QAbstractItemModelTester tester(list->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->data(Qt::UserRole).value<ModuleShop*>()->idModule() == id) {
                // The loop doesn't stop at a match, so if two entries carried the same id the last
                // one would be selected.
                list->setCurrentRow(i);
                offered = true;
            }
        }
        if (!offered) {
            // Closing the choice here ends the click on Add. The settings handler isn't set yet at
            // this point, so none is left waiting to catch a dialog of a later step.
            choice->reject();
            return;
        }
        // Set before OK is clicked, since accepting the choice is what opens the settings dialog.
        onNextModal<EditModuleDialog>(fill);
        clickOk(choice);
    });
    merchantClick(listingButton(listing, "bt_add_module"), Qt::LeftButton);
    // True says that the module was offered, not that it was stored: a `fill` that rejects its
    // dialog still gives true, as in cancelledAddStoresNothing.
    return offered;
}

// The cast gives null when the item is of another type, so tests that aren't sure of the item
// check it first.
WidgetPaymentItem* paymentItem(WidgetListingEditModule* listing, int index)
{
    return qobject_cast<WidgetPaymentItem*>(listing->view()->itemAt(index));
}

// Runs `sql` on the project's database.
bool execSql(const QString& sql)
{
    // Runs beside the document classes, straight on the database. The tests use it to make the
    // database refuse writes and to damage a stored row, which the merchant's own clicks can't do.
    QSqlQuery query;
    SqliteQueryMultiThread::initQuery(query, db());
    return query.exec(sql);
}

// The name is asked from the project's own model, so the statements built by hand always address
// the table that the documents are stored in.
QString moduleTable()
{
    return db()->base_modele()->getNsTable(TableGeneratedCode::TABLE_NAME)->sqlName();
}

// Fills in both details of a cheque and accepts, so it ends the dialog itself as addPayment
// requires. Later checks compare the stored payee with "Shop Ltd", so the two must change
// together.
void fillCheque(EditModuleDialog* dialog)
{
    dialog->findChild<QPlainTextEdit*>(QStringLiteral("edit_address"))->setPlainText(QStringLiteral("1 rue du Port"));
    dialog->findChild<QLineEdit*>(QStringLiteral("edit_beneficiaire"))->setText(QStringLiteral("Shop Ltd"));
    clickOk(dialog);
}

} // namespace

// The tests share one project opened in initTestCase, and Qt Test runs init before and cleanup
// after each of them. Between tests init clears the payment rows and the online state only. A test
// that changes the showcase switch, the global settings row, the triggers or the current language
// has to put them back itself, or the tests after it start from a different shop.
class TstFramePayments : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void init();
    void showcaseSwitchKeptThroughBack();
    void failedSaveKeepsTheFrameOpen();
    void damagedGlobalSettingsNotOverwritten();
    void wireTransferRefusedUntilComplete();
    void cancelledAddStoresNothing();
    void uniqueModulesOfferedOnce();
    void merchantNameShownThenModuleName();
    void namesFollowTheEditingLanguage();
    void cardGatewayKeysMaskedAndStored();
    void gatewayNeedsTheKeysOfItsModeOnly_data();
    void gatewayNeedsTheKeysOfItsModeOnly();
    void refusedWritesAreTold();
    void unreadableSettingsAreTold();
    void onlineShopWithTestKeysIsWarned();
    void reorderIsKept();
    void removeOnlyOnYes();
    void generationWritesTheListedMethods();
    void demoPlaceholdersAreMarkedUntilReplaced();
    void chequePayeeTooShortIsNamed();

private:
    // Holds the shop, the log and the generated output, and deletes the folder when it is
    // destroyed. It must outlive the open project.
    std::unique_ptr<QTemporaryDir> mDir;
    // Read back by the tests that look for a secret or for a skipped module in the log.
    QString mLogFile;
};

// The steps depend on their order: the temporary folders and the environment are set before the
// project is opened, and the languages are loaded before one of them is made current.
void TstFramePayments::initTestCase()
{
    mDir.reset(new QTemporaryDir());
    QVERIFY(mDir->isValid());
    useTestFolders(mDir->path());
    // Set ahead of opening the project, because a change of the environment reaches only code that
    // reads it afterwards.
    qputenv(SecretStore::ENV_STORE, "file");
    mLogFile = mDir->path() + QStringLiteral("/log/tessaline.log");
    LogUtils::setLogFile(mLogFile);
    MarketDatabaseModel::initSettingsNexaDBForShop();
    const QString path = mDir->path() + QStringLiteral("/shop/");
    // Creates the missing parent folders too, and also succeeds when the folder is already there.
    QVERIFY(QDir().mkpath(path));
    QVERIFY(ProjectShop::instance()->openProject(path, true, nullptr));
    ProjectShop::instance()->loadLangObjects();
    // paymentRows reads its documents in the current language, so one must be chosen before the
    // first test. Calling first() needs at least one language in the list, which is why they are
    // loaded just above.
    GlobalNexaDBEventDispatcher::setCurrentIdLang(ProjectShop::instance()->langIds().first());
}

// The project is closed while its folder still exists, since mDir removes the folder only when the
// test object is destroyed.
void TstFramePayments::cleanupTestCase()
{
    ProjectShop::instance()->closeProject();
}

// Every test leaves no row pointing at a missing row.
void TstFramePayments::cleanup()
{
    // Qt Test calls this after a failed test as well, so rows left inconsistent are reported with
    // the test that left them and not with the next one.
    verifyNoDanglingRows();
}

// Each test starts without payment methods, on a shop that is not online.
void TstFramePayments::init()
{
    // The loop variable is a copy that isn't const, because removing a row changes the document.
    // The list itself is read once, before the first removal.
    for (Document row : paymentRows())
        QVERIFY(row.removeAndMarkAsTrashed());
    // Reads the database again, so it confirms that the removals were stored.
    QVERIFY(paymentRows().isEmpty());
    Errorable error;
    NexaDBInformation::remove(ProjectShop::instance()->currentProjectDir(), &error);
    // Reloaded after the removal so that the project's state in memory agrees with its folder.
    // Without it, the online state set by onlineShopWithTestKeysIsWarned could carry over into the
    // next test.
    ProjectShop::instance()->loadNexaDBInformation();
}

// Follows the switch from the page to the database and back. The first frame lives in its own
// block, so it is gone before the second one opens and the second can show the switch only from
// what was stored.
void TstFramePayments::showcaseSwitchKeptThroughBack()
{
    {
        FrameEditionPayments frame;
        frame.show();
        WidgetEditionPayments* page = frame.page();
        QCheckBox* box = page->checkBoxDisablePayment();
        // The page created the global settings, payments on.
        QVERIFY(box->isEnabled());
        QVERIFY(!box->isChecked());
        QVERIFY(!page->labelWarningModeVitrine()->isVisible());
        QVERIFY(!paymentsDisabledStored());

        clickCheckBox(box);
        QVERIFY(page->labelWarningModeVitrine()->isVisible());
        clickCheckBox(box);
        QVERIFY(!page->labelWarningModeVitrine()->isVisible());
        // The third click matters: on, off, on again. An odd number of clicks leaves the box
        // checked, so there is a real change for the Back button to store.
        clickCheckBox(box);
        // Stored when the frame is left, not before.
        QVERIFY(!paymentsDisabledStored());
        merchantClick(frame.toolbar()->backButton(), Qt::LeftButton);
        QVERIFY(!frame.isVisible());
    }
    QVERIFY(paymentsDisabledStored());

    FrameEditionPayments again;
    again.show();
    QVERIFY(again.page()->checkBoxDisablePayment()->isChecked());
    QVERIFY(again.page()->labelWarningModeVitrine()->isVisible());
    // Turns payments on again and leaves by Back to store it. init doesn't reset this switch, and
    // failedSaveKeepsTheFrameOpen ends by checking that payments are still on.
    clickCheckBox(again.page()->checkBoxDisablePayment());
    merchantClick(again.toolbar()->backButton(), Qt::LeftButton);
    QVERIFY(!paymentsDisabledStored());
}

// Covers both answers to the question asked when a save fails: No stays on the frame, Yes leaves
// it and drops the change.
void TstFramePayments::failedSaveKeepsTheFrameOpen()
{
    FrameEditionPayments frame;
    frame.show();
    // The switch is stored as off at this point, so one click makes a change that Back will try to
    // save.
    clickCheckBox(frame.page()->checkBoxDisablePayment());

    // The database refuses every change of the generated-code rows from now on.
    const NetSqlTable* table = db()->base_modele()->getNsTable(TableGeneratedCode::TABLE_NAME);
    QSqlQuery query;
    SqliteQueryMultiThread::initQuery(query, db());
    // RAISE(ABORT) makes SQLite fail the statement and undo what it did. The trigger concerns
    // updates only, so reading, adding and deleting rows still work.
    QVERIFY(query.exec(QStringLiteral("CREATE TRIGGER refuse_gencode BEFORE UPDATE ON %1 "
                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                           .arg(table->sqlName())));

    QString text;
    // The text is kept to prove that the question really appeared, since the frame staying visible
    // could have another cause.
    answerNextBox(QMessageBox::No, &text);
    merchantClick(frame.toolbar()->backButton(), Qt::LeftButton);
    QVERIFY(!text.isEmpty());
    QVERIFY(frame.isVisible());

    // A second answer is needed because each call serves one box, and this Back tries to save and
    // fails again.
    answerNextBox(QMessageBox::Yes);
    merchantClick(frame.toolbar()->backButton(), Qt::LeftButton);
    QVERIFY(!frame.isVisible());

    // The trigger is part of the shared database and would refuse the updates of later tests.
    QVERIFY(query.exec(QStringLiteral("DROP TRIGGER refuse_gencode")));
    // The refused change is lost as the merchant agreed: the stored switch still has the value
    // from before the click.
    QVERIFY(!paymentsDisabledStored());
}

// Settings that can't be read must survive a visit to the frame. If leaving it saved default
// settings over the damaged text, whatever could still be recovered from that text would be gone.
void TstFramePayments::damagedGlobalSettingsNotOverwritten()
{
    const NetSqlTable* table = db()->base_modele()->getNsTable(TableGeneratedCode::TABLE_NAME);
    // The global settings share their table with the modules and are found by a fixed identifier,
    // so this condition keeps the statements below from touching payment rows.
    const QString where = QStringLiteral(" WHERE %1 = '%2'").arg(table->getField(NetSqlTable::FIELD_UNID_CREATION)->sqlName(),
                                                                 DocumentModuleGlobalSerializableWrapper::FIXED_UNID);
    const QString source = table->getField(TableGeneratedCode::FIELD_SOURCE_CODE)->sqlName();
    // Makes sure that the settings can be loaded before they are damaged, so there is a row for
    // the next query to find.
    QVERIFY(DocumentModuleGlobalSerializableWrapper(db()).settings());
    QSqlQuery query;
    SqliteQueryMultiThread::initQuery(query, db());
    QVERIFY(query.exec(QStringLiteral("SELECT %1 FROM %2").arg(source, table->sqlName()) + where) && query.next());
    // The readable text is kept so that it can be put back at the end.
    const QString kept = query.value(0).toString();
    // The replacement stops in the middle of a tag, so no XML reader can accept it.
    QVERIFY(query.exec(QStringLiteral("UPDATE %1 SET %2 = '<Serializable><broken'").arg(table->sqlName(), source) + where));

    {
        FrameEditionPayments frame;
        frame.show();
        // A disabled box is how the page shows that it has no settings to edit, and Back then
        // closes the frame without a question.
        QVERIFY(!frame.page()->checkBoxDisablePayment()->isEnabled());
        merchantClick(frame.toolbar()->backButton(), Qt::LeftButton);
        QVERIFY(!frame.isVisible());
    }
    QVERIFY(query.exec(QStringLiteral("SELECT %1 FROM %2").arg(source, table->sqlName()) + where) && query.next());
    // Compared as raw text and not through the wrapper, because the damaged text can't be loaded
    // and the point is that not one character of it changed.
    QCOMPARE(query.value(0).toString(), QStringLiteral("<Serializable><broken"));

    query.prepare(QStringLiteral("UPDATE %1 SET %2 = ?").arg(table->sqlName(), source) + where);
    // Bound as a value and not pasted into the statement, since XML may contain quotes that would
    // end an SQL string. Later tests need the readable settings again.
    query.addBindValue(kept);
    QVERIFY(query.exec());
}

// Goes through one settings dialog twice: accepted empty it must warn and stay open, completed it
// must close and store the account.
void TstFramePayments::wireTransferRefusedUntilComplete()
{
    WidgetEditionPayments page;
    page.show();
    // Noted inside the handler and checked outside it. A QVERIFY that fails inside a lambda
    // returns from that lambda alone, and the test would carry on.
    bool refusedKeptOpen = false;
    QString warning;
    QVERIFY(addPayment(page.listing(), Virement::ID_MODULE, [&](EditModuleDialog* dialog) {
        // Nothing filled in: refused, the dialog stays.
        answerNextBox(QMessageBox::Ok, &warning);
        clickOk(dialog);
        // Read right after the refused OK and before any field is filled, so it shows the effect
        // of the empty form alone.
        refusedKeptOpen = dialog->isVisible();
        dialog->findChild<QLineEdit*>(QStringLiteral("edit_owner_account"))->setText(QStringLiteral("Jane Doe"));
        dialog->findChild<QLineEdit*>(QStringLiteral("edit_iban_code"))->setText(QStringLiteral("FR76 3000 6000 0112 3456 7890 189"));
        // Typed in lower case on purpose: the check below expects BNPAFRPP, so the code must be
        // put in upper case on its way to the database.
        dialog->findChild<QLineEdit*>(QStringLiteral("edit_swift"))->setText(QStringLiteral("bnpafrpp"));
        clickOk(dialog);
    }));
    QVERIFY(refusedKeptOpen);
    QVERIFY(!warning.isEmpty());

    QCOMPARE(paymentKeys(), QStringList{Virement::ID_MODULE});
    std::unique_ptr<DocumentModuleProcessor> stored = storedSettings(Virement::ID_MODULE);
    QVERIFY(stored);
    auto* wire = dynamic_cast<VirementSettings*>(stored->moduleSettings());
    QCOMPARE(wire->accountOwner(), QStringLiteral("Jane Doe"));
    QCOMPARE(wire->swiftCode(), QStringLiteral("BNPAFRPP"));
    QVERIFY(wire->settingsAreCorrectlyFilled());

    WidgetPaymentItem* item = paymentItem(page.listing(), 0);
    QVERIFY(item);
    QVERIFY(item->isComplete());
    // The expected text goes through the same translation context as the card, so the comparison
    // holds whatever language is loaded.
    QCOMPARE(item->statusLabel()->text(), QCoreApplication::translate("WidgetPaymentItem", "Config ok"));
}

// A cancelled dialog must leave nothing behind, neither a row nor a card. The second half shows
// that cancelling doesn't use up the module either: it is offered again and can be stored.
void TstFramePayments::cancelledAddStoresNothing()
{
    WidgetEditionPayments page;
    page.show();
    QVERIFY(addPayment(page.listing(), Cheque::ID_MODULE, [](EditModuleDialog* dialog) { dialog->reject(); }));
    QCOMPARE(page.listing()->view()->count(), 0);
    QVERIFY(paymentRows().isEmpty());

    QVERIFY(addPayment(page.listing(), Cheque::ID_MODULE, fillCheque));
    QCOMPARE(page.listing()->view()->count(), 1);
    std::unique_ptr<DocumentModuleProcessor> stored = storedSettings(Cheque::ID_MODULE);
    QVERIFY(stored);
    QCOMPARE(dynamic_cast<ChequeSettings*>(stored->moduleSettings())->beneficiaire(), QStringLiteral("Shop Ltd"));
}

// A module that may exist once only has to vanish from the choice after it has been added.
void TstFramePayments::uniqueModulesOfferedOnce()
{
    WidgetEditionPayments page;
    page.show();
    QVERIFY(addPayment(page.listing(), Cheque::ID_MODULE, fillCheque));

    // The cheque is no longer offered; the entries are numbered in the order shown.
    QStringList offered, texts;
    onNextModal<ChoiceModuleDialog>([&](ChoiceModuleDialog* choice) {
        QListWidget* list = choice->listWidget();
        for (int i = 0; i < list->count(); ++i) {
            offered << list->item(i)->data(Qt::UserRole).value<ModuleShop*>()->idModule();
            texts << list->item(i)->text();
        }
        // The dialog is only read, then rejected, so the list of stored keys at the end must still
        // hold the cheque alone.
        choice->reject();
    });
    merchantClick(listingButton(page.listing(), "bt_add_module"), Qt::LeftButton);
    QVERIFY(!offered.isEmpty());
    QVERIFY(!offered.contains(Cheque::ID_MODULE));
    QCOMPARE(texts.first(), QStringLiteral("Payment 0"));
    // Numbering starts at 0, so with five entries the last one reads "Payment 4". Checking both
    // ends shows that leaving out the cheque made no gap in the numbers.
    QCOMPARE(texts.last(), QStringLiteral("Payment %1").arg(texts.size() - 1));
    QCOMPARE(paymentKeys(), QStringList{Cheque::ID_MODULE});
}

// Covers the name a merchant may give a method: how blanks are tidied before it is stored, how
// markup in it is displayed, and what is shown when it is empty.
void TstFramePayments::merchantNameShownThenModuleName()
{
    WidgetEditionPayments page;
    page.show();
    QVERIFY(addPayment(page.listing(), Cheque::ID_MODULE, [](EditModuleDialog* dialog) {
        // The blanks at both ends go and the three in the middle become one, while the tags are
        // stored just as typed.
        dialog->nameEdit()->setText(QStringLiteral("  Cheque   <b>by post</b> "));
        fillCheque(dialog);
    }));
    QCOMPARE(paymentRows().first().valueString(TableGeneratedCodeLocalized::F_LOC_NAME),
             QStringLiteral("Cheque <b>by post</b>"));
    WidgetPaymentItem* item = paymentItem(page.listing(), 0);
    // The tags are escaped for the card, so they appear as text. Only the outer bold, which the
    // card adds itself, acts as markup.
    QVERIFY(item->textLabel()->text().startsWith(QStringLiteral("<b>Cheque &lt;b&gt;by post&lt;/b&gt;</b><br>")));

    // Edit: a name of blanks only stores an empty name, and the module's own name is shown.
    page.listing()->view()->selectItem(item);
    onNextModal<EditModuleDialog>([](EditModuleDialog* dialog) {
        // The dialog shows the stored name without escaping, since a line edit displays plain
        // text. An escaped name here would be saved with its entities.
        QCOMPARE(dialog->nameEdit()->text(), QStringLiteral("Cheque <b>by post</b>"));
        dialog->nameEdit()->setText(QStringLiteral("   "));
        clickOk(dialog);
    });
    merchantClick(listingButton(page.listing(), "bt_edit_module"), Qt::LeftButton);
    // The stored name stays empty and isn't filled with the module's own name, so that name
    // remains a matter of display.
    QVERIFY(paymentRows().first().valueString(TableGeneratedCodeLocalized::F_LOC_NAME).isEmpty());
    const QString ownName = ModuleShopManager().module(Cheque::ID_MODULE)->name();
    // The same card as before the edit is read, so this also shows that it is refreshed in place.
    QVERIFY(item->textLabel()->text().startsWith(QStringLiteral("<b>") + ownName.toHtmlEscaped() + QStringLiteral("</b>")));
}

// Names are kept per language. The test adds a second language and switches between the two while
// the same page stays open.
void TstFramePayments::namesFollowTheEditingLanguage()
{
    const long long first = GlobalNexaDBEventDispatcher::currentIdLang();
    LangRecord lang(db());
    lang.setLangCode(QStringLiteral("de"));
    // The record has to be saved before its id is read below. init doesn't remove the language, so
    // the tests that follow run with both languages in the project.
    QVERIFY(lang.saveAndMarkAsUpdated());
    ProjectShop::instance()->loadLangObjects();
    const long long second = lang.idlang();

    WidgetEditionPayments page;
    page.show();
    QVERIFY(addPayment(page.listing(), Cheque::ID_MODULE, [](EditModuleDialog* dialog) {
        dialog->nameEdit()->setText(QStringLiteral("Cheque"));
        fillCheque(dialog);
    }));
    const QString ownName = ModuleShopManager().module(Cheque::ID_MODULE)->name();
    auto shownName = [&] {
        const QString text = paymentItem(page.listing(), 0)->textLabel()->text();
        // Cuts the name out of the card's text, which must start with the bold tag. For the name
        // Cheque the closing tag is at position 9, so the call takes 9 - 3 = 6 characters from
        // position 3.
        return text.mid(3, text.indexOf(QStringLiteral("</b>")) - 3);
    };
    QCOMPARE(shownName(), QStringLiteral("Cheque"));

    GlobalNexaDBEventDispatcher::setCurrentIdLang(second);
    // The page is already open, so the change has to be announced after the new language is set.
    // The card reads the name for whichever language is current at that moment.
    GlobalNexaDBEventDispatcher::instance()->emit_currentLangChange();
    // The method has no name in the second language yet, so the card falls back on the module's
    // own name and not on the name given in the first.
    QCOMPARE(shownName(), ownName.toHtmlEscaped());
    // A name given in that language is stored in it alone.
    page.listing()->view()->selectItem(page.listing()->view()->itemAt(0));
    onNextModal<EditModuleDialog>([](EditModuleDialog* dialog) {
        dialog->nameEdit()->setText(QStringLiteral("Scheck"));
        clickOk(dialog);
    });
    merchantClick(listingButton(page.listing(), "bt_edit_module"), Qt::LeftButton);
    QCOMPARE(shownName(), QStringLiteral("Scheck"));

    // Going back checks that the German name didn't replace the first one, and also restores the
    // language that the other tests expect.
    GlobalNexaDBEventDispatcher::setCurrentIdLang(first);
    GlobalNexaDBEventDispatcher::instance()->emit_currentLangChange();
    QCOMPARE(shownName(), QStringLiteral("Cheque"));
}

// Enters keys for both modes of a card gateway and then follows the production secret: hidden in
// the dialog, readable in the stored settings, and written nowhere but in the generated files.
void TstFramePayments::cardGatewayKeysMaskedAndStored()
{
    // The time in milliseconds makes the secret different at each run, so finding it in a file
    // shows that this run wrote it there.
    const QString secret = QStringLiteral("sk_live_Frame %1 secret").arg(QDateTime::currentMSecsSinceEpoch());
    WidgetEditionPayments page;
    page.show();
    QVERIFY(addPayment(page.listing(), QStringLiteral("stripev3"), [&](EditModuleDialog* dialog) {
        auto* form = dialog->findChild<PaymentModeSettingsWidget*>();
        QVERIFY(form);
        PaymentCredentialsWidget* sandbox = form->page(PaymentModeSettingsWidget::MODE_SANDBOX);
        PaymentCredentialsWidget* production = form->page(PaymentModeSettingsWidget::MODE_PRODUCTION);
        QCOMPARE(sandbox->edit(QStringLiteral("secret_key"))->echoMode(), QLineEdit::Password);
        QCOMPARE(production->edit(QStringLiteral("secret_key"))->echoMode(), QLineEdit::Password);
        // The publishable key is meant to be seen by browsers, so it is shown as typed while both
        // secret keys are masked.
        QCOMPARE(production->edit(QStringLiteral("publishable_key"))->echoMode(), QLineEdit::Normal);
        sandbox->edit(QStringLiteral("publishable_key"))->setText(QStringLiteral("pk_test_frame"));
        sandbox->edit(QStringLiteral("secret_key"))->setText(QStringLiteral("sk_test_frame"));
        production->edit(QStringLiteral("publishable_key"))->setText(QStringLiteral("pk_live_frame"));
        production->edit(QStringLiteral("secret_key"))->setText(secret);
        merchantClick(form->findChild<QRadioButton*>(QStringLiteral("radio_production")), Qt::LeftButton);
        clickOk(dialog);
    }));
    std::unique_ptr<DocumentModuleProcessor> stored = storedSettings(QStringLiteral("stripev3"));
    QVERIFY(stored);
    auto* modes = dynamic_cast<PaymentModeSettings*>(stored->moduleSettings());
    // The keys were entered for both modes, so it is the click on the production button that
    // decides which mode is active.
    QVERIFY(!modes->sandboxEnabled());
    QCOMPARE(modes->production().value(QStringLiteral("secret_key")), secret);
    // The keys of the mode not in use are kept too, so switching modes later doesn't ask the
    // merchant for them again.
    QCOMPARE(modes->sandbox().value(QStringLiteral("secret_key")), QStringLiteral("sk_test_frame"));
    QVERIFY(paymentItem(page.listing(), 0)->isComplete());

    // The generation folder is the one place the secret is written.
    verifySecretOnlyInGeneration(db(), mDir->path(), mDir->path() + QStringLiteral("/shop"), mLogFile, secret,
                                 "pk_live_frame");
}

// Each row is a full run of the test, with init and cleanup around it, so the second run starts
// without the gateway stored by the first.
void TstFramePayments::gatewayNeedsTheKeysOfItsModeOnly_data()
{
    QTest::addColumn<bool>("production");
    QTest::newRow("sandbox") << false;
    QTest::newRow("production") << true;
}

// The keys of the mode in use are enough; keys pasted with blanks around them are stored,
// checked and written to the PHP file without the blanks.
void TstFramePayments::gatewayNeedsTheKeysOfItsModeOnly()
{
    QFETCH(bool, production);
    const auto mode = production ? PaymentModeSettingsWidget::MODE_PRODUCTION : PaymentModeSettingsWidget::MODE_SANDBOX;
    // The two button names always form a pair: with production as the mode under test the sandbox
    // is the other one, and the reverse.
    const QString modeButton = production ? QStringLiteral("radio_production") : QStringLiteral("radio_sandbox");
    const QString otherButton = production ? QStringLiteral("radio_sandbox") : QStringLiteral("radio_production");
    WidgetEditionPayments page;
    page.show();
    bool otherModeRefused = false;
    QStringList warnings;
    QVERIFY(addPayment(page.listing(), QStringLiteral("stripev3"), [&](EditModuleDialog* dialog) {
        auto* form = dialog->findChild<PaymentModeSettingsWidget*>();
        clickCheckBox(form->findChild<QRadioButton*>(modeButton));
        // The blanks and the tab must be gone when the key is stored: "  pk_typed" followed by a
        // tab is expected back as "pk_typed".
        form->page(mode)->edit(QStringLiteral("publishable_key"))->setText(QStringLiteral("  pk_typed\t"));
        form->page(mode)->edit(QStringLiteral("secret_key"))->setText(QStringLiteral(" sk_typed  "));
        // Stays in effect for both clicks on OK below and collects the text of each box, so the
        // number of texts tells how many times the dialog objected.
        MessageBoxAnswer boxes(QMessageBox::Ok);
        // The other mode has no keys: chosen, it is refused.
        clickCheckBox(form->findChild<QRadioButton*>(otherButton));
        clickOk(dialog);
        // The dialog must still be open here, because the second attempt is made in this same
        // dialog with the mode that has keys.
        otherModeRefused = dialog->isVisible();
        clickCheckBox(form->findChild<QRadioButton*>(modeButton));
        clickOk(dialog);
        warnings = boxes.texts;
        // If the second OK was refused as well, the dialog is closed by hand. Left open, it would
        // keep the click on Add from returning, and the test would hang before reaching its
        // checks.
        if (dialog->isVisible())
            dialog->reject();
    }));
    QVERIFY(otherModeRefused);
    // One warning is expected, from the mode without keys. A second would mean that the mode with
    // keys was refused too, and its text is printed on failure.
    QVERIFY2(warnings.size() == 1, qPrintable(warnings.join(QLatin1Char('|'))));

    QCOMPARE(paymentKeys(), QStringList{QStringLiteral("stripev3")});
    std::unique_ptr<DocumentModuleProcessor> stored = storedSettings(QStringLiteral("stripev3"));
    QVERIFY(stored);
    auto* modes = dynamic_cast<PaymentModeSettings*>(stored->moduleSettings());
    QCOMPARE(modes->sandboxEnabled(), !production);
    QCOMPARE(modes->active().value(QStringLiteral("publishable_key")), QStringLiteral("pk_typed"));
    QCOMPARE(modes->active().value(QStringLiteral("secret_key")), QStringLiteral("sk_typed"));
    WidgetPaymentItem* item = paymentItem(page.listing(), 0);
    QVERIFY(item->isComplete());
    QCOMPARE(item->statusLabel()->text(), QCoreApplication::translate("WidgetPaymentItem", "Config ok"));

    // The server reads the keys as stored.
    Document row = paymentRows().first();
    QString problem;
    // Reads the constants back from the PHP class generated for this row instead of searching its
    // source text, so the check covers the values that PHP itself would use.
    const QJsonObject constants =
        phpClassConstants(mDir->path() + QStringLiteral("/php-keys"), stored->targetFilepath(&row),
                          stored->toTargetCode(&row), QStringLiteral("Class_") + stored->module()->unid(&row), &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // A name missing at any step gives an empty object and then an empty string, so the
    // comparisons below fail with a readable message and don't crash.
    const QJsonObject credentials = constants.value(QStringLiteral("values")).toObject().value(QStringLiteral("CREDENTIALS")).toObject();
    QCOMPARE(credentials.value(QStringLiteral("publishable_key")).toString(), QStringLiteral("pk_typed"));
    QCOMPARE(credentials.value(QStringLiteral("secret_key")).toString(), QStringLiteral("sk_typed"));
    // The two mode names are compared exactly as written, including the capital letter that only
    // one of them has.
    QCOMPARE(credentials.value(QStringLiteral("mode")).toString(), production ? QStringLiteral("Live") : QStringLiteral("sandbox"));
}

// An edit or a removal that the database refuses is told, and the listing keeps what is stored.
void TstFramePayments::refusedWritesAreTold()
{
    // The cheque is added before the triggers exist. They refuse updates and deletions, and each
    // of the two is then tried through the page.
    WidgetEditionPayments page;
    page.show();
    QVERIFY(addPayment(page.listing(), Cheque::ID_MODULE, fillCheque));
    ViewModules* view = page.listing()->view();
    // The event fills both places marked %1, so the first pass creates refuse_module_UPDATE, which
    // runs before an UPDATE on the table.
    for (const char* event : {"UPDATE", "DELETE"})
        QVERIFY(execSql(QStringLiteral("CREATE TRIGGER refuse_module_%1 BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                            .arg(QLatin1String(event), moduleTable())));
    // Reads the document held by the listing's item and not the database, to show that the copy in
    // memory went back to the stored payee after the refusal. Gives an empty string, which matches
    // no payee used here, when the row can't be read.
    const auto shownPayee = [view] {
        DocumentModuleProcessor processor;
        Document* row = qobject_cast<MainIconItem*>(view->itemAt(0))->document();
        if (!processor.initializeModule(Cheque::ID_MODULE) || !processor.initializeModuleFromDoc(row))
            return QString();
        return dynamic_cast<ChequeSettings*>(processor.moduleSettings())->beneficiaire();
    };

    view->selectItem(view->itemAt(0));
    QString editWarning;
    onNextModal<EditModuleDialog>([&editWarning](EditModuleDialog* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("edit_beneficiaire"))->setText(QStringLiteral("Other Ltd"));
        // Set just before OK, while the settings dialog is still open, because the warning comes
        // as a consequence of that click.
        answerNextBox(QMessageBox::Ok, &editWarning);
        clickOk(dialog);
    });
    merchantClick(listingButton(page.listing(), "bt_edit_module"), Qt::LeftButton);
    TM_TRY_VERIFY(!editWarning.isEmpty());
    QCOMPARE(shownPayee(), QStringLiteral("Shop Ltd"));

    view->selectItem(view->itemAt(0));
    QString removeWarning;
    // Removal brings up two boxes in turn, the question and then the warning. The handler of the
    // second is set inside that of the first, before Yes is clicked.
    onNextModal<QMessageBox>([&removeWarning](QMessageBox* question) {
        answerNextBox(QMessageBox::Ok, &removeWarning);
        merchantClick(question->button(QMessageBox::Yes));
    });
    merchantClick(listingButton(page.listing(), "bt_remove_module"), Qt::LeftButton);
    TM_TRY_VERIFY(!removeWarning.isEmpty());
    // The card must still be there, since the row it stands for is still in the database.
    QCOMPARE(view->count(), 1);

    // Dropped before the last edit, which has to succeed, and before the next init, which deletes
    // rows from this table.
    for (const char* event : {"UPDATE", "DELETE"})
        QVERIFY(execSql(QStringLiteral("DROP TRIGGER refuse_module_%1").arg(QLatin1String(event))));
    QCOMPARE(paymentKeys(), QStringList{Cheque::ID_MODULE});
    std::unique_ptr<DocumentModuleProcessor> stored = storedSettings(Cheque::ID_MODULE);
    QCOMPARE(dynamic_cast<ChequeSettings*>(stored->moduleSettings())->beneficiaire(), QStringLiteral("Shop Ltd"));

    // The refused removal is not kept for later: the next change writes that change alone.
    view->selectItem(view->itemAt(0));
    onNextModal<EditModuleDialog>([](EditModuleDialog* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("edit_beneficiaire"))->setText(QStringLiteral("Other Ltd"));
        clickOk(dialog);
    });
    merchantClick(listingButton(page.listing(), "bt_edit_module"), Qt::LeftButton);
    QCOMPARE(paymentKeys(), QStringList{Cheque::ID_MODULE});
    stored = storedSettings(Cheque::ID_MODULE);
    // The same edit that was refused earlier now goes through, and the cheque is still there: had
    // the earlier removal stayed pending, this save could have carried it out.
    QCOMPARE(dynamic_cast<ChequeSettings*>(stored->moduleSettings())->beneficiaire(), QStringLiteral("Other Ltd"));
}

// Edit on a module whose stored settings can't be read says so and writes nothing.
void TstFramePayments::unreadableSettingsAreTold()
{
    {
        // This page is gone before the row is damaged, so the page opened further down has to load
        // the damaged text from the database.
        WidgetEditionPayments page;
        page.show();
        QVERIFY(addPayment(page.listing(), Cheque::ID_MODULE, fillCheque));
    }
    const NetSqlTable* table = db()->base_modele()->getNsTable(TableGeneratedCode::TABLE_NAME);
    const QString source = table->getField(TableGeneratedCode::FIELD_SOURCE_CODE)->sqlName();
    // Matching on the module's key leaves the global settings row readable, so what the test sees
    // comes from the damaged cheque alone.
    QVERIFY(execSql(QStringLiteral("UPDATE %1 SET %2 = '<Serializable><broken' WHERE %3 = '%4'")
                        .arg(moduleTable(), source, table->getField(TableGeneratedCode::F_KEYFILE)->sqlName(), Cheque::ID_MODULE)));

    WidgetEditionPayments page;
    page.show();
    ViewModules* view = page.listing()->view();
    view->selectItem(view->itemAt(0));
    QString warning;
    bool dialogShown = false;
    // Waits for any dialog, since a message box is a QDialog as well. The cast then tells the
    // warning from the settings dialog, and either one is closed so that the click on Edit can
    // return.
    onNextModal<QDialog>([&](QDialog* dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            warning = box->text();
            merchantClick(box->button(QMessageBox::Ok));
        } else {
            dialogShown = true;
            dialog->reject();
        }
    });
    merchantClick(listingButton(page.listing(), "bt_edit_module"), Qt::LeftButton);
    // Opening the form would offer blank fields in place of the stored ones, and accepting it
    // would overwrite them.
    QVERIFY(!dialogShown);
    QVERIFY2(!warning.isEmpty(), "the unreadable settings are told");
    QSqlQuery query;
    SqliteQueryMultiThread::initQuery(query, db());
    QVERIFY(query.exec(QStringLiteral("SELECT %1 FROM %2").arg(source, moduleTable())));
    bool kept = false;
    // The table also holds other rows, so it is enough that one of them still has the damaged
    // text, unchanged.
    while (query.next())
        kept = kept || query.value(0).toString() == QLatin1String("<Serializable><broken");
    QVERIFY(kept);
}

// The warning needs two things at once: a gateway using its test keys and a shop that is online.
// The first page has only the former, and the second page has both.
void TstFramePayments::onlineShopWithTestKeysIsWarned()
{
    {
        WidgetEditionPayments page;
        page.show();
        QVERIFY(addPayment(page.listing(), QStringLiteral("stripev3"), [](EditModuleDialog* dialog) {
            auto* form = dialog->findChild<PaymentModeSettingsWidget*>();
            // Both modes get keys, so the warning can only be about the mode in use and not about
            // missing details.
            for (auto mode : {PaymentModeSettingsWidget::MODE_SANDBOX, PaymentModeSettingsWidget::MODE_PRODUCTION}) {
                form->page(mode)->edit(QStringLiteral("publishable_key"))->setText(QStringLiteral("pk_x"));
                form->page(mode)->edit(QStringLiteral("secret_key"))->setText(QStringLiteral("sk_x"));
            }
            // The sandbox stays the active mode.
            clickOk(dialog);
        }));
        // Not online: no warning.
        QVERIFY(!page.labelWarningSandbox()->isVisible());
    }

    NexaDBInformation information;
    information.setConnexionId(QStringLiteral("w1"));
    information.setShopUrl(QStringLiteral("https://shop.example.com/"));
    information.setInstalled(true);
    Errorable error;
    // This makes the project count as an installed shop. The next init takes the state away again.
    QVERIFY2(ProjectShop::instance()->setNexaDBInformation(information, &error), qPrintable(error.errorMessages()));
    WidgetEditionPayments page;
    page.show();
    QVERIFY(page.labelWarningSandbox()->isVisible());
    // The warning names the method concerned, so a merchant with several of them knows which one
    // to change.
    QVERIFY(page.labelWarningSandbox()->text().contains(ModuleShopManager().module(QStringLiteral("stripev3"))->name()));
}

// The order chosen on the page must be in the database after the page is gone, and a new page must
// show it.
void TstFramePayments::reorderIsKept()
{
    {
        WidgetEditionPayments page;
        page.show();
        QVERIFY(addPayment(page.listing(), Cheque::ID_MODULE, fillCheque));
        // clickOk serves as the whole `fill` here, because this method is accepted without any
        // details.
        QVERIFY(addPayment(page.listing(), QStringLiteral("paymentwhendelivery"), clickOk));
        QCOMPARE(paymentKeys(), (QStringList{Cheque::ID_MODULE, QStringLiteral("paymentwhendelivery")}));
        ViewModules* view = page.listing()->view();
        view->selectItem(view->itemAt(0));
        // Ctrl+Down moves the selected entry one place: the cheque goes from position 0 to 1, and
        // the other method takes its place at the top.
        QTest::keyClick(view, Qt::Key_Down, Qt::ControlModifier);
    }
    QCOMPARE(paymentKeys(), (QStringList{QStringLiteral("paymentwhendelivery"), Cheque::ID_MODULE}));
    WidgetEditionPayments reopened;
    auto* first = qobject_cast<MainIconItem*>(reopened.listing()->view()->itemAt(0));
    // Read from the item's document, so it shows what the new page loaded and in which order.
    QCOMPARE(first->document()->valueString(TableGeneratedCode::F_KEYFILE), QStringLiteral("paymentwhendelivery"));
}

// Tries the three ways of answering the question in turn on the same cheque, and only the last may
// remove it.
void TstFramePayments::removeOnlyOnYes()
{
    WidgetEditionPayments page;
    page.show();
    QVERIFY(addPayment(page.listing(), Cheque::ID_MODULE, fillCheque));
    ViewModules* view = page.listing()->view();
    view->selectItem(view->itemAt(0));
    QPushButton* remove = listingButton(page.listing(), "bt_remove_module");
    // The button is usable because an item is selected, and a click on a disabled button would do
    // nothing and open no question.
    QVERIFY(remove->isEnabled());

    answerNextBox(QMessageBox::No);
    merchantClick(remove, Qt::LeftButton);
    QCOMPARE(view->count(), 1);
    // The card and the stored row are checked separately, since one could go without the other.
    QCOMPARE(paymentKeys(), QStringList{Cheque::ID_MODULE});

    // Escape answers No too.
    onNextModal<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
    merchantClick(remove, Qt::LeftButton);
    QCOMPARE(paymentKeys(), QStringList{Cheque::ID_MODULE});

    answerNextBox(QMessageBox::Yes);
    merchantClick(remove, Qt::LeftButton);
    QCOMPARE(view->count(), 0);
    QVERIFY(paymentRows().isEmpty());
}

// Compares the files written by a generation with the methods listed on the page, after one method
// was removed and with a row whose module is unknown.
void TstFramePayments::generationWritesTheListedMethods()
{
    WidgetEditionPayments page;
    page.show();
    QVERIFY(addPayment(page.listing(), Cheque::ID_MODULE, fillCheque));
    QVERIFY(addPayment(page.listing(), QStringLiteral("paymentwhendelivery"), clickOk));
    QVERIFY(addPayment(page.listing(), Virement::ID_MODULE, [](EditModuleDialog* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("edit_owner_account"))->setText(QStringLiteral("Jane Doe"));
        dialog->findChild<QLineEdit*>(QStringLiteral("edit_iban_code"))->setText(QStringLiteral("FR7630006000011234567890189"));
        dialog->findChild<QLineEdit*>(QStringLiteral("edit_swift"))->setText(QStringLiteral("BNPAFRPP"));
        clickOk(dialog);
    }));
    QCOMPARE(paymentRows().size(), 3);

    // The cheque goes.
    ViewModules* view = page.listing()->view();
    // The cheque was added first, so it is the item at position 0.
    view->selectItem(view->itemAt(0));
    answerNextBox(QMessageBox::Yes);
    merchantClick(listingButton(page.listing(), "bt_remove_module"), Qt::LeftButton);

    // The expected names are built from the stored rows: the module's key, then the identifier of
    // the row. This is done before the unknown row is added, so that row has no part in the list.
    QStringList expected;
    for (const Document& row : paymentRows())
        expected << QStringLiteral("mod_%1_%2.php")
                        .arg(row.valueString(TableGeneratedCode::F_KEYFILE), row.valueString(TableGeneratedCode::F_UNID_GENCODE));
    // Rows come in stored order while the folder is listed by name, so the names are sorted before
    // they are compared.
    expected.sort();
    QCOMPARE(expected.size(), 2);

    // A row of a module this program no longer has is left out of the generation, logged.
    Document retired(db(), DocumentInfos::DOCUMENT_GENERATED_CODE, -1);
    retired.setValue(TableGeneratedCode::FIELD_TYPE_PROCESSOR, DocumentModuleProcessor::TYPE_PROCESSSOR_MODULE);
    // The row is given the payment group so that it counts as a payment method like the others.
    // Only its key is unknown to the program.
    retired.setValue(TableGeneratedCode::F_TYPE_GROUP, int(ModuleShop::TYPE_MODULE_PAYMENT));
    retired.setValue(TableGeneratedCode::F_KEYFILE, QStringLiteral("retired_gateway"));
    QVERIFY(retired.saveAndMarkAsUpdated());

    // A folder of its own, so that files written by another generation can't add to the listing.
    const QString www = mDir->path() + QStringLiteral("/www-listed");
    Errorable error;
    const InstallContextForGeneratedFile context(db(), QStringLiteral("https://shop.example/"), false);
    QVERIFY2(GeneratedResourceFileManager::instance()->generate(*db()->base_modele(), context, www, &error),
             qPrintable(error.errorMessage()));
    // The lists must be equal, so a file for the removed cheque or for the unknown module would
    // fail here just as a missing one would.
    QCOMPARE(QDir(www + QStringLiteral("/Modules/1")).entryList(QDir::Files, QDir::Name), expected);
    // Leaving the row out isn't enough: the log has to name the module, so that its absence from
    // the shop can be explained.
    QVERIFY(readFile(mLogFile).contains("skipped: no processor for retired_gateway"));
    QVERIFY(retired.removeAndMarkAsTrashed());
}

// A demo payment holds made-up details: its card says in full that it is not configured, and its
// dialog marks each field holding one until the merchant replaces it.
void TstFramePayments::demoPlaceholdersAreMarkedUntilReplaced()
{
    // The merchant's wording, whose length the cards must hold.
    QTranslator english;
    QVERIFY(english.load(QStringLiteral(":/translations/tessaline_en.qm")));
    QVERIFY(QCoreApplication::installTranslator(&english));
    // Removes the translator on every way out, including a check that fails halfway, so the other
    // tests keep their language. Declared after the translator, it runs before the translator is
    // destroyed.
    const auto untranslate = qScopeGuard([&english] { QCoreApplication::removeTranslator(&english); });
    const long long lang = GlobalNexaDBEventDispatcher::currentIdLang();
    QVERIFY(Cheque::createDemoPaymentCheck(db(), lang));
    QVERIFY(Virement::createDemoPaymentWire(db(), lang));
    FrameEditionPayments frame;
    frame.resize(1366, 698); // the main window's central area on a 1366x768 screen
    // The frame has to be on screen at its final size before the labels are measured, because
    // their widths and heights are set by the layout.
    QVERIFY(showOnScreen(&frame));
    WidgetListingEditModule* listing = frame.page()->listing();
    QCOMPARE(listing->view()->count(), 2);

    for (int index = 0; index < 2; ++index) {
        WidgetPaymentItem* item = paymentItem(listing, index);
        QVERIFY(!item->isComplete());
        QLabel* status = item->statusLabel();
        // Not configured, and why: the first field at fault.
        QVERIFY2(status->text().startsWith(QStringLiteral("Not configured yet: "))
                     && status->text().contains(QStringLiteral("demo shop")),
                 qPrintable(status->text()));
        // Nothing of it or of the description is cut: each fits its width, and its height
        // within the card.
        for (QLabel* label : {status, item->textLabel()}) {
            // A label that doesn't wrap must fit its text in one line. One that wraps is judged by
            // the next check, on the height its text takes at its present width.
            QVERIFY2(label->wordWrap() || label->sizeHint().width() <= label->width(), "cut at the card's edge");
            // For example, a text that wraps to 48 pixels in a label 32 pixels high has its end
            // cut off and fails.
            QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
                     qPrintable(QStringLiteral("%1 needs %2 pixels, has %3")
                                    .arg(label->text())
                                    .arg(label->heightForWidth(label->width()))
                                    .arg(label->height())));
            // Moves the label's rectangle into the card's coordinates before comparing. A label at
            // (10, 5) in a panel placed at (100, 0) lies at (110, 5) in the card. A label can be
            // tall enough for its text and still stick out of the card.
            QVERIFY(item->rect().contains(label->geometry().translated(label->parentWidget()->mapTo(item, QPoint()))));
        }
    }
    WidgetPaymentItem* chequeItem = nullptr;
    WidgetPaymentItem* wireItem = nullptr;
    for (int index = 0; index < 2; ++index) {
        // The cards are told apart by the module key of their row, so the test doesn't depend on
        // which demo method comes first.
        WidgetPaymentItem* item = paymentItem(listing, index);
        (item->document()->valueString(TableGeneratedCode::F_KEYFILE) == Cheque::ID_MODULE ? chequeItem : wireItem) = item;
    }
    QVERIFY(chequeItem && wireItem);
    // The marker of a field is a label named after it, such as label_placeholder_edit_address.
    // Null when the dialog has none.
    const auto marker = [](QDialog* dialog, const char* field) {
        return dialog->findChild<QLabel*>(QStringLiteral("label_placeholder_") + QLatin1String(field));
    };
    // Selects the card and opens its settings as the merchant does. `opened` is checked at the end
    // because a dialog that never appears would skip `fill` together with the checks inside it.
    const auto edit = [&](WidgetPaymentItem* item, std::function<void(EditModuleDialog*)> fill) {
        bool opened = false;
        onNextModal<EditModuleDialog>([&](EditModuleDialog* dialog) {
            opened = true;
            fill(dialog);
            if (dialog->isVisible()) // a failed check left it open
                dialog->reject();
        });
        QVERIFY(merchantClick(item));
        QVERIFY(merchantClick(listingButton(listing, "bt_edit_module")));
        QVERIFY(opened);
    };

    // The cheque: both details are the demo's. The payee alone replaced leaves the address marked.
    const QString addressLabel = QCoreApplication::translate("ChequeSettingsWidget", "Check address");
    // Replaces the payee alone. Its mark has to go while the text is being typed, before anything
    // is saved, and the mark on the address has to stay.
    edit(chequeItem, [&](EditModuleDialog* dialog) {
        QLabel* address = marker(dialog, "edit_address");
        QLabel* payee = marker(dialog, "edit_beneficiaire");
        QVERIFY(address && payee);
        QVERIFY(address->isVisible() && payee->isVisible());
        QVERIFY2(address->text().contains(addressLabel), qPrintable(address->text()));
        QCOMPARE(dialog->findChild<QPlainTextEdit*>(QStringLiteral("edit_address"))->toolTip(), address->text());
        QVERIFY(merchantTypeInto(dialog->findChild<QLineEdit*>(QStringLiteral("edit_beneficiaire")),
                                 QStringLiteral("Atelier Nord"), true));
        QVERIFY(!payee->isVisible());
        QVERIFY(address->isVisible());
        clickOk(dialog);
    });
    // The payee is saved although the address is still made up: a cheque with details left to
    // replace can be stored but isn't complete.
    QVERIFY(!chequeItem->isComplete());
    QCOMPARE(dynamic_cast<ChequeSettings*>(storedSettings(Cheque::ID_MODULE)->moduleSettings())->beneficiaire(),
             QStringLiteral("Atelier Nord"));

    // The dialog is opened anew, so its marks now come from the stored settings: the address still
    // has one, and the payee typed last time has none.
    edit(chequeItem, [&](EditModuleDialog* dialog) {
        QLabel* address = marker(dialog, "edit_address");
        QVERIFY(address->isVisible());
        QVERIFY(!marker(dialog, "edit_beneficiaire")->isVisible());
        QVERIFY(merchantTypeInto(dialog->findChild<QPlainTextEdit*>(QStringLiteral("edit_address")),
                                 QStringLiteral("12 rue du Port\n7000 Mons"), true));
        QVERIFY(!address->isVisible());
        QVERIFY(dialog->findChild<QPlainTextEdit*>(QStringLiteral("edit_address"))->toolTip().isEmpty());
        clickOk(dialog);
    });
    QVERIFY(chequeItem->isComplete());
    QCOMPARE(chequeItem->statusLabel()->text(), QCoreApplication::translate("WidgetPaymentItem", "Config ok"));
    std::unique_ptr<DocumentModuleProcessor> cheque = storedSettings(Cheque::ID_MODULE);
    // The line break inside the address must survive being stored.
    QCOMPARE(dynamic_cast<ChequeSettings*>(cheque->moduleSettings())->postalAddress(), QStringLiteral("12 rue du Port\n7000 Mons"));
    QVERIFY(cheque->moduleSettings()->settingsAreCorrectlyFilled());

    // The bank transfer: every made-up detail is marked, the made-up codes included.
    edit(wireItem, [&](EditModuleDialog* dialog) {
        for (const char* field : {"edit_owner_account", "edit_bank_address", "edit_iban_code", "edit_swift"}) {
            QLabel* shown = marker(dialog, field);
            QVERIFY2(shown && shown->isVisible(), field);
        }
        // Cancelled, since only the marks are looked at here. The transfer therefore stays
        // incomplete.
        merchantClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel));
    });
    QVERIFY(!wireItem->isComplete());
}

// A payee of two characters is saved, as an incomplete cheque is, but marked as it is typed, and
// the card says which field keeps the cheque from customers.
void TstFramePayments::chequePayeeTooShortIsNamed()
{
    // Shows the difference between saving and completing: a payee of two characters is accepted by
    // the dialog, but the cheque isn't ready for customers.
    WidgetEditionPayments page;
    page.show();
    const QString payeeLabel = QCoreApplication::translate("ChequeSettingsWidget", "Check ordre");
    // Filled in only if the mark is visible while the dialog is open. It stays empty otherwise,
    // and the check after the dialog then fails.
    QString marked;
    QVERIFY(addPayment(page.listing(), Cheque::ID_MODULE, [&](EditModuleDialog* dialog) {
        QTest::qWaitForWindowExposed(dialog);
        // The text area is clicked where the merchant clicks it, in its page.
        auto* address = dialog->findChild<QPlainTextEdit*>(QStringLiteral("edit_address"));
        // A text area receives the mouse on its viewport and not on its frame. The click gives it
        // the focus that the typing on the next line needs.
        merchantClick(address->viewport());
        merchantType(QStringLiteral("12 rue du Port"));
        // "Al" has two characters, one fewer than the three named in the message, so it is just
        // under the limit.
        merchantTypeInto(dialog->findChild<QLineEdit*>(QStringLiteral("edit_beneficiaire")), QStringLiteral("Al"), true);
        auto* marker = dialog->findChild<QLabel*>(QStringLiteral("label_placeholder_edit_beneficiaire"));
        if (marker && marker->isVisible())
            marked = marker->text();
        clickOk(dialog);
    }));
    QVERIFY2(marked.contains(payeeLabel) && marked.contains(QStringLiteral("at least 3 characters")), qPrintable(marked));
    std::unique_ptr<DocumentModuleProcessor> stored = storedSettings(Cheque::ID_MODULE);
    QVERIFY(stored);
    QCOMPARE(dynamic_cast<ChequeSettings*>(stored->moduleSettings())->beneficiaire(), QStringLiteral("Al"));
    WidgetPaymentItem* item = paymentItem(page.listing(), 0);
    // The pointer is tested first, so a missing card fails this check without being used.
    QVERIFY(item && !item->isComplete());
    // The card has to name the field by the label the merchant sees in the dialog, so the two can
    // be matched.
    QVERIFY2(item->statusLabel()->text().contains(payeeLabel), qPrintable(item->statusLabel()->text()));
}

TM_REGISTER_TEST(TstFramePayments);
#include "tst_frame_payments.moc"
