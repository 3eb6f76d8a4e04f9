// The messages frame on a real project: storefront messages reworded as the merchant does, saved
// into one custom-language document per language and read back; documents repaired on opening;
// taking back every rewording removes the language's document; leaving with changes asks; a save
// the database refuses is said and loses nothing; the administration mode writes its own files only.
#include "ShopDb.h"
#include "CustomLangMessages.h"
#include "MerchantClicks.h"
#include "MerchantTyping.h"
#include "QuestionReplies.h"
#include "FrameStackWindow.h"
#include "DanglingRows.h"
#include "TestRegistry.h"
#include "TestShop.h"

#include "Button.h"
#include "DocumentModuleCustomLangSerializableWrapper.h"
#include "FrameTraductionMessages.h"
#include "LocalizedMessage.h"
#include "MarketLocalizerToolWidget.h"
#include "ModalWidgets.h"
#include "ModuleCustomLangSerializable.h"
#include "ModuleCustomLangSerializableSettings.h"
#include "NetSqlDatabase.h"
#include "NetSqlTable.h"
#include "ProjectShop.h"
#include "SystemTables.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Stores a custom-language document of `lang` holding `messages`; its SQL id.
qint64 storeCustomLang(const QString& lang, const QMap<QString, QString>& messages)
{
    // The document is created, filled through its settings and then saved. A failure to create or
    // to save gives -1, which is why callers test for an id above 0. The language is not checked,
    // so an empty one can be stored on purpose.
    DocumentModuleCustomLangSerializableWrapper wrapper(db());
    if (!wrapper.initializeNew(db(), ModuleShop::TYPE_MODULE_CUSTOM_LANG, ModuleCustomLangSerializable::ID_MODULE_CUSTOM_LANG_SERIALIZABLE))
        return -1;
    MessagesLocalizerFile file;
    file.setLang(lang);
    for (auto it = messages.cbegin(); it != messages.cend(); ++it)
        file.setTranslation(it.key(), it.value());
    wrapper.settings()->setMessagesLocalizerFile(file);
    return wrapper.save() ? wrapper.sqlId() : -1;
}

// Answers the next message box with `button`, keeping its text.
void messagesAnswerNextBox(QMessageBox::StandardButton button, QString* text = nullptr)
{
    // Register the answer before the click that opens the box. The handler runs later, so the
    // string behind `text` must still exist by then; it stays untouched if no box appears.
    onNextModal<QMessageBox>([button, text](QMessageBox* box) {
        // The text is read before the click, since the click ends the box.
        if (text)
            *text = box->text();
        merchantClick(box->button(button));
    });
}

} // namespace

// Drives FrameTraductionMessages through its widgets and compares the outcome with
// storedCustomLangs(). The project opened in initTestCase() is shared by all tests, while init()
// trashes the stored language documents before each one, so a test can expect an empty store at
// its start. Frames are built inside each test and are never shared.
class TstMessagesFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test runs this after each test function, and after each row of those with data.
    void cleanup() { verifyNoDanglingRows(); }
    void init();
    void baseMessagesOnly();
    void threeMessagesSavedAndReadBack();
    void mailBodyWrittenOnSeveralLines();
    void saveButtonLooksAsItIs();
    void documentsRepairedOnOpening();
    void leavingWithChangesAsks_data();
    void leavingWithChangesAsks();
    void leavingWithChangesCanStay_data();
    void leavingWithChangesCanStay();
    void refusedSaveIsSaidAndLosesNothing();
    void administrationWritesItsFilesOnly();

private:
    // value(0) yields a default object when no language is loaded, so the check in initTestCase()
    // fails cleanly instead of reading past the end.
    QString frenchCode() const { return Project::instance()->langObjects().value(0).langCode(); }

    // Holds the project's files and deletes the folder when the test object dies, which comes
    // after cleanupTestCase() has closed the project.
    std::unique_ptr<QTemporaryDir> mDir;
};

// The languages are loaded once the shop is open. The code of the first one is verified because
// the tests below use "fr-fr" literally as the key of the stored documents. If a check fails here,
// Qt Test runs none of the test functions.
void TstMessagesFrame::initTestCase()
{
    mDir.reset(new QTemporaryDir);
    QVERIFY(mDir->isValid());
    QVERIFY(openTestShop(mDir->path()));
    Project::instance()->loadLangObjects();
    QCOMPARE(frenchCode(), QStringLiteral("fr-fr"));
}

void TstMessagesFrame::cleanupTestCase()
{
    ProjectShop::instance()->closeProject();
}

// Uses the frame's own listing to find the documents to trash. A failure here makes Qt Test skip
// the test about to run, rather than start it on leftovers.
void TstMessagesFrame::init()
{
    QList<Document> documents;
    QVERIFY(FrameTraductionMessages::listLangDocs(documents));
    for (Document& document : documents)
        QVERIFY(document.removeAndMarkAsTrashed());
}

void TstMessagesFrame::baseMessagesOnly()
{
    FrameTraductionMessages frame(nullptr, DataLocalizer::MODE_APPLICATION, LocalizedMessage::localizerConfig());
    frame.show();
    MarketLocalizerToolWidget* tool = frame.tool();
    QVERIFY(!frame.saveButton()->isEnabled());
    QCOMPARE(tool->currentLang(), QStringLiteral("fr-fr"));
    // rowOfKey() gives -1 for a key without a row. These two keys are left out in application
    // mode; administrationWritesItsFilesOnly() finds "addon:message" in the other mode.
    QCOMPARE(tool->rowOfKey(QStringLiteral("header:link tutorial shop integration")), -1);
    QCOMPARE(tool->rowOfKey(QStringLiteral("addon:message")), -1);
    const int row = tool->rowOfKey(QStringLiteral("cart:title"));
    QVERIFY(row >= 0);
    QCOMPARE(tool->table()->item(row, LocalizerToolWidget::COLUMN_REFERENCE)->text(), QStringLiteral("Panier"));
    // The default "Panier" stands in the reference column, while the shop's own text stays empty
    // until someone rewords the message.
    QCOMPARE(shownText(tool, QStringLiteral("cart:title")), QString());
    // Nothing to save before a change (the button says so), and nothing written.
    QVERIFY(storedCustomLangs().isEmpty());
}

void TstMessagesFrame::threeMessagesSavedAndReadBack()
{
    // The values carry double quotes and placeholder braces, and the keys carry spaces, so the
    // round trip also shows that these survive being stored.
    const QMap<QString, QString> reworded{{QStringLiteral("cart:title"), QStringLiteral("Mon panier")},
                                          {QStringLiteral("product:add to cart"), QStringLiteral("Je le veux \"vite\"")},
                                          {QStringLiteral("mail subject:order confirmation"), QStringLiteral("Merci ! {{num_order}}")}};
    {
        // This frame lives in its own block and is destroyed before the second one is built, so
        // what the second shows has to come from what was stored.
        FrameTraductionMessages frame(nullptr, DataLocalizer::MODE_APPLICATION, LocalizedMessage::localizerConfig());
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        for (auto it = reworded.cbegin(); it != reworded.cend(); ++it)
            typeMessage(frame.tool(), it.key(), it.value());
        QVERIFY(frame.saveButton()->isEnabled());
        merchantClick(frame.saveButton(), Qt::LeftButton);
        QVERIFY(!frame.saveButton()->isEnabled());
        // The whole map is compared: one language, holding the three reworded keys and none of the
        // messages left at their default.
        QCOMPARE(storedCustomLangs(), (QMap<QString, QMap<QString, QString>>{{QStringLiteral("fr-fr"), reworded}}));
        // Saving again updates the same document.
        typeMessage(frame.tool(), QStringLiteral("cart:title"), QStringLiteral("Panier garni"));
        merchantClick(frame.saveButton(), Qt::LeftButton);
        QCOMPARE(storedCustomLangs().size(), 1);
        // The last change is already saved, so leaving needs no answer to a question and none is
        // prepared.
        merchantClick(frame.toolbar()->backButton(), Qt::LeftButton);
    }
    FrameTraductionMessages again(nullptr, DataLocalizer::MODE_APPLICATION, LocalizedMessage::localizerConfig());
    again.show();
    QCOMPARE(shownText(again.tool(), QStringLiteral("cart:title")), QStringLiteral("Panier garni"));
    QCOMPARE(shownText(again.tool(), QStringLiteral("product:add to cart")), QStringLiteral("Je le veux \"vite\""));

    // Every rewording taken back: the language's document goes.
    for (const QString& key : reworded.keys())
        typeMessage(again.tool(), key, QString());
    // An emptied text counts as a change, so the button is enabled. With all three rewordings
    // gone, the save removes the document instead of keeping an empty one.
    merchantClick(again.saveButton(), Qt::LeftButton);
    QVERIFY(storedCustomLangs().isEmpty());
}

void TstMessagesFrame::mailBodyWrittenOnSeveralLines()
{
    const QString key = QStringLiteral("mail body:order confirmation");
    // The text the keystrokes below must produce: the first line, two line breaks from
    // Shift+Return and Return, then the rest, whose own line break is typed as part of the string.
    const QString written = QStringLiteral("Bonjour {{fullname}},\n\nMerci pour {{num_order}}.\nÀ bientôt !");
    {
        FrameTraductionMessages frame(nullptr, DataLocalizer::MODE_APPLICATION, LocalizedMessage::localizerConfig());
        QVERIFY(showOnScreen(&frame));
        MarketLocalizerToolWidget* tool = frame.tool();
        QTableWidget* table = tool->table();
        const int row = tool->rowOfKey(key);
        QVERIFY(row >= 0);
        // The default text is written on several lines.
        QVERIFY(table->item(row, LocalizerToolWidget::COLUMN_REFERENCE)->text().count(QLatin1Char('\n')) >= 5);
        // visualItemRect() gives viewport coordinates, so the row must be scrolled into view or
        // the click would miss the cell.
        table->scrollToItem(table->item(row, LocalizerToolWidget::COLUMN_TEXT));
        merchantClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualItemRect(table->item(row, LocalizerToolWidget::COLUMN_TEXT)).center());
        merchantKey(Qt::Key_F2);
        // The cell editor takes the focus when F2 opens it. The cast gives null for any other
        // widget, such as a single-line editor, which could not hold these line breaks.
        auto* editor = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        // Shift+Return and Return both start a line; nothing ends the edit but leaving the cell.
        merchantType(QStringLiteral("Bonjour {{fullname}},"));
        merchantKey(Qt::Key_Return, Qt::ShiftModifier);
        merchantKey(Qt::Key_Return);
        merchantType(QStringLiteral("Merci pour {{num_order}}.\nÀ bientôt !"));
        // The focus is still in the same editor after both Return keys, and the cell has not yet
        // received the text: it is committed on leaving the cell.
        QCOMPARE(QApplication::focusWidget(), editor);
        QCOMPARE(shownText(tool, key), QString());
        const int other = tool->rowOfKey(QStringLiteral("cart:title"));
        // Clicking the key cell of another row moves the focus away, and this is what commits the
        // edit.
        table->scrollToItem(table->item(other, LocalizerToolWidget::COLUMN_KEY));
        merchantClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualItemRect(table->item(other, LocalizerToolWidget::COLUMN_KEY)).center());
        QCOMPARE(shownText(tool, key), written);
        merchantClick(frame.saveButton(), Qt::LeftButton);
        QCOMPARE(storedCustomLangs().value(QStringLiteral("fr-fr")).value(key), written);
        merchantClick(frame.toolbar()->backButton(), Qt::LeftButton);
    }
    FrameTraductionMessages again(nullptr, DataLocalizer::MODE_APPLICATION, LocalizedMessage::localizerConfig());
    again.show();
    QCOMPARE(shownText(again.tool(), key), written);
}

// Save disabled (nothing to save) and enabled (a change to save) do not look the same.
void TstMessagesFrame::saveButtonLooksAsItIs()
{
    FrameTraductionMessages frame(nullptr, DataLocalizer::MODE_APPLICATION, LocalizedMessage::localizerConfig());
    QVERIFY(showOnScreen(&frame));
    QVERIFY(!frame.saveButton()->isEnabled());
    // Taken before any change; the second picture follows once the button is enabled.
    const QImage disabled = frame.saveButton()->grab().toImage();
    typeMessage(frame.tool(), QStringLiteral("cart:title"), QStringLiteral("Mon panier"));
    QVERIFY(frame.saveButton()->isEnabled());
    // The pointer away from the button, so that no hover is drawn.
    QTest::mouseMove(frame.windowHandle(), QPoint(1, 1));
    const QImage enabled = frame.saveButton()->grab().toImage();
    // Images of different sizes always compare as different, so equal sizes are required first for
    // the next check to mean a change of look.
    QCOMPARE(enabled.size(), disabled.size());
    QVERIFY(enabled != disabled);
}

void TstMessagesFrame::documentsRepairedOnOpening()
{
    // Two documents for the same language and one with no language, stored before the frame
    // exists. The order matters: "Premier" is stored first and is the one expected to remain.
    QVERIFY(storeCustomLang(QStringLiteral("fr-fr"), {{QStringLiteral("cart:title"), QStringLiteral("Premier")}}) > 0);
    QVERIFY(storeCustomLang(QStringLiteral("fr-fr"), {{QStringLiteral("cart:title"), QStringLiteral("Second")}}) > 0);
    QVERIFY(storeCustomLang(QString(), {{QStringLiteral("cart:title"), QStringLiteral("Sans langue")}}) > 0);
    // Both "fr-fr" documents are counted here, so a duplicate does not hide behind its language's
    // key and a size of 1 in other tests means a single document.
    QCOMPARE(storedCustomLangs().size(), 3);
    FrameTraductionMessages frame(nullptr, DataLocalizer::MODE_APPLICATION, LocalizedMessage::localizerConfig());
    // The frame is not shown in this test: building it is enough for the repair. The first "fr-fr"
    // document stays with its own text, and the other two are gone.
    QCOMPARE(storedCustomLangs(), (QMap<QString, QMap<QString, QString>>{
                                      {QStringLiteral("fr-fr"), {{QStringLiteral("cart:title"), QStringLiteral("Premier")}}}}));
    QCOMPARE(shownText(frame.tool(), QStringLiteral("cart:title")), QStringLiteral("Premier"));
}

void TstMessagesFrame::leavingWithChangesAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saved");
    QTest::newRow("yes saves") << int(QMessageBox::Yes) << true;
    QTest::newRow("no drops") << int(QMessageBox::No) << false;
}

void TstMessagesFrame::leavingWithChangesAsks()
{
    QFETCH(int, answer);
    QFETCH(bool, saved);
    FrameTraductionMessages frame(nullptr, DataLocalizer::MODE_APPLICATION, LocalizedMessage::localizerConfig());
    frame.show();
    typeMessage(frame.tool(), QStringLiteral("cart:empty"), QStringLiteral("Rien ici"));
    QString question;
    // Prepared before the click on the back button. If no box appears, `question` stays empty and
    // the comparison with the expected text fails.
    messagesAnswerNextBox(QMessageBox::StandardButton(answer), &question);
    merchantClick(frame.toolbar()->backButton(), Qt::LeftButton);
    QCOMPARE(question, FrameTraductionMessages::tr("Save changes before quit ?"));
    QVERIFY(!frame.isVisible());
    // value() gives an empty result for a missing language or key, so the "no" row passes whether
    // or not a document exists, as long as the text was not written.
    QCOMPARE(storedCustomLangs().value(QStringLiteral("fr-fr")).value(QStringLiteral("cart:empty")),
             saved ? QStringLiteral("Rien ici") : QString());

    // Without changes, no question.
    FrameTraductionMessages unchanged(nullptr, DataLocalizer::MODE_APPLICATION, LocalizedMessage::localizerConfig());
    unchanged.show();
    merchantClick(unchanged.toolbar()->backButton(), Qt::LeftButton);
    QVERIFY(!unchanged.isVisible());
}

void TstMessagesFrame::leavingWithChangesCanStay_data()
{
    // The shared rows have to supply the columns byEscape, stay and last, which the test fetches
    // by name.
    addStayThenLeaveRows();
}

// Cancel, Escape or closing the question keeps the frame open with its changes and writes
// nothing; asked again, Yes saves and No discards.
void TstMessagesFrame::leavingWithChangesCanStay()
{
    QFETCH(bool, byEscape);
    QFETCH(QuestionReply, stay);
    QFETCH(QuestionReply, last);
    const QString key = QStringLiteral("cart:empty");
    // Declared before the frame so that it is destroyed after it: the frame receives window.base()
    // as its first argument and must not outlive it.
    FrameStackWindow window;
    QVERIFY(window.shown());
    FrameTraductionMessages frame(window.base(), DataLocalizer::MODE_APPLICATION, LocalizedMessage::localizerConfig());
    const auto leave = [&] { window.leaveTopFrame(byEscape, frame.toolbar()->backButton()); };

    AskedQuestion asked;
    // The steps run while the frame is open, and exec() returns its dialog result once it has
    // closed. A failed check inside the lambda returns from the lambda alone, so the comparisons
    // after exec() still run.
    const int result = FrameStackWindow::exec(frame, [&] {
        typeMessage(frame.tool(), key, QStringLiteral("Rien ici"));
        replyToNextQuestion(&frame, stay, &asked);
        leave();
        // The count accumulates over both attempts: 1 after the reply that stays, 2 after the one
        // that leaves. A question asked twice in one attempt would show here.
        QCOMPARE(asked.count, 1);
        QVERIFY(FrameDialogMgr::instance()->topFrame() == &frame);
        QVERIFY(frame.tool()->isModified());
        QVERIFY(frame.saveButton()->isEnabled());
        QCOMPARE(shownText(frame.tool(), key), QStringLiteral("Rien ici"));
        QVERIFY(storedCustomLangs().isEmpty());

        replyToNextQuestion(&frame, last, &asked);
        leave();
        QCOMPARE(asked.count, 2);
        QVERIFY(isSaveBeforeLeavingQuestion(asked, FrameTraductionMessages::tr("Save changes before quit ?")));
    });
    // Of the final replies, Yes closes the frame as accepted and anything else as rejected; the
    // stored text below follows the same split.
    QCOMPARE(result, last == QuestionReply::Yes ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(FrameDialogMgr::instance()->topFrame(), window.base());
    QCOMPARE(storedCustomLangs().value(QStringLiteral("fr-fr")).value(key),
             last == QuestionReply::Yes ? QStringLiteral("Rien ici") : QString());
}

void TstMessagesFrame::refusedSaveIsSaidAndLosesNothing()
{
    FrameTraductionMessages frame(nullptr, DataLocalizer::MODE_APPLICATION, LocalizedMessage::localizerConfig());
    frame.show();
    typeMessage(frame.tool(), QStringLiteral("cart:checkout"), QStringLiteral("Payer"));
    typeMessage(frame.tool(), QStringLiteral("cart:total"), QStringLiteral("Somme"));

    // The table name comes from the database model, so the trigger is set on the table that the
    // documents are really written to.
    const QString table = db()->base_modele()->getNsTable(TableGeneratedCode::TABLE_NAME)->sqlName();
    // The trigger aborts inserts and leaves updates alone. It blocks this save because init() has
    // removed the language's document, so a new row is needed.
    QVERIFY(sqlExec(QStringLiteral("CREATE TRIGGER refuse_messages BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                        .arg(table)));
    QString said;
    messagesAnswerNextBox(QMessageBox::Ok, &said);
    merchantClick(frame.saveButton(), Qt::LeftButton);
    QVERIFY(!said.isEmpty());
    QVERIFY(frame.isVisible());
    QVERIFY(frame.saveButton()->isEnabled());
    // After the refusal the frame is as it was before the click: still modified, with its texts
    // and an enabled button, so the same save can be tried again.
    QVERIFY(frame.tool()->isModified());
    QCOMPARE(shownText(frame.tool(), QStringLiteral("cart:checkout")), QStringLiteral("Payer"));
    QVERIFY(storedCustomLangs().isEmpty());

    // Leaving: save asked (Yes), refused again and said, then leaving without saving declined.
    QStringList boxes;
    // Each handler registers the next one before clicking its own button, because that click leads
    // to the next box. The order is Yes to saving, Ok to the refusal, then No to leaving without
    // saving, and `boxes` collects the three texts in that order.
    onNextModal<QMessageBox>([&boxes](QMessageBox* save) {
        boxes << save->text();
        onNextModal<QMessageBox>([&boxes](QMessageBox* refused) {
            boxes << refused->text();
            onNextModal<QMessageBox>([&boxes](QMessageBox* leave) {
                boxes << leave->text();
                merchantClick(leave->button(QMessageBox::No));
            });
            merchantClick(refused->button(QMessageBox::Ok));
        });
        merchantClick(save->button(QMessageBox::Yes));
    });
    merchantClick(frame.toolbar()->backButton(), Qt::LeftButton);
    QCOMPARE(boxes.size(), 3);
    QCOMPARE(boxes.first(), FrameTraductionMessages::tr("Save changes before quit ?"));
    QCOMPARE(boxes.last(), FrameTraductionMessages::tr("The messages could not be saved. Leave without saving them?"));
    // The No in the last box keeps the frame open with its changes, which the save below relies
    // on.
    QVERIFY(frame.isVisible());
    QVERIFY(frame.tool()->isModified());

    QVERIFY(sqlExec(QStringLiteral("DROP TRIGGER refuse_messages")));
    // Nothing is typed again: with the trigger dropped, the same frame stores both messages it
    // kept through the two refusals.
    merchantClick(frame.saveButton(), Qt::LeftButton);
    QCOMPARE(storedCustomLangs(), (QMap<QString, QMap<QString, QString>>{
                                      {QStringLiteral("fr-fr"),
                                       {{QStringLiteral("cart:checkout"), QStringLiteral("Payer")},
                                        {QStringLiteral("cart:total"), QStringLiteral("Somme")}}}}));
}

void TstMessagesFrame::administrationWritesItsFilesOnly()
{
    const LocalizerToolInput input = LocalizedMessage::localizerConfig();
    // Makes sure the files will land inside the temporary project. Both forms of the path are
    // accepted, since the temporary folder may be reached through a symbolic link and the
    // canonical path then differs.
    QVERIFY(input.writableFolder.startsWith(QFileInfo(mDir->path()).canonicalFilePath())
            || input.writableFolder.startsWith(mDir->path()));
    FrameTraductionMessages frame(nullptr, DataLocalizer::MODE_ADMIN, input);
    frame.show();
    MarketLocalizerToolWidget* tool = frame.tool();
    QVERIFY(tool->rowOfKey(QStringLiteral("addon:message")) >= 0);
    // Languages are looked up by the code kept as item data, not by the label shown.
    tool->langBox()->setCurrentIndex(tool->langBox()->findData(QStringLiteral("en")));
    typeMessage(tool, QStringLiteral("cart:title"), QStringLiteral("Basket"));
    merchantClick(frame.saveButton(), Qt::LeftButton);
    QVERIFY(storedCustomLangs().isEmpty());
    MessagesLocalizerFile written;
    // The file name is appended directly, so writableFolder has to end with a separator. A
    // successful load also proves that the save created the file.
    QVERIFY(written.load(input.writableFolder + QStringLiteral("messages_en.xml")));
    QCOMPARE(written.translation(QStringLiteral("cart:title")), QStringLiteral("Basket"));
    // init() clears documents but no files, so the test removes its own file, or the reworded
    // title would stay in the shared project.
    QVERIFY(QFile::remove(input.writableFolder + QStringLiteral("messages_en.xml")));
}

TM_REGISTER_TEST(TstMessagesFrame);
#include "tst_messages_frame.moc"
