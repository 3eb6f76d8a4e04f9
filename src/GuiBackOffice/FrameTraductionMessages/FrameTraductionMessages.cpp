/*
 * Loads, edits and saves the messages held by a localizer tool. The base messages go through the
 * tool itself; in application mode each language's reworded messages also have a document in the
 * shop's database. loadMessages() brings both into the tool, and saveMessages() writes the base
 * first, then the documents in one transaction. The tool's modified flag decides whether there is
 * anything to save and whether closing asks first.
 */
#include "FrameTraductionMessages.h"

#include "Button.h"
#include "DocumentModuleCustomLangSerializableWrapper.h"
#include "GenCodeManager.h"
#include "LangManager.h"
#include "LogUtils.h"
#include "MarketLocalizerToolWidget.h"
#include "MessageBoxDravo.h"
#include "ModuleCustomLangSerializable.h"
#include "ModuleCustomLangSerializableSettings.h"
#include "Project.h"
#include "SystemTables.h"
#include "TransactionSqlToken.h"

#include <QSet>

namespace {
// Asked of the project at each use, so the frame keeps no database pointer; null without a
// project.
const LocalSqlDatabase* messagesDatabase()
{
    return Project::instance() ? Project::instance()->activeLocalDB() : nullptr;
}
} // namespace

FrameTraductionMessages::FrameTraductionMessages(QWidget* parent, DataLocalizer::ModeLocalizer mode,
                                                 const LocalizerToolInput& input)
    : FrameMarketBaseDialog(parent), mMode(mode)
{
    enableSecondaryToolbar();
    mTool = new MarketLocalizerToolWidget(this, mode, input);
    mLayoutContent->addWidget(mTool);
    mSaveButton = toolbarSecondary()->addSaveButton();
    mSaveButton->setObjectName(QStringLiteral("bt_save_messages"));
    connect(mSaveButton, &Button::clicked, this, &FrameTraductionMessages::saveMessages);
    // Comes after the save button is created, because loading ends by disabling it, and before the
    // modified signal is connected, so that filling the tool doesn't enable it again.
    loadMessages();
    toolbarSecondary()->addStretch();
    connect(mTool, &LocalizerToolWidget::modified, this, &FrameTraductionMessages::onModified);
}

bool FrameTraductionMessages::listLangDocs(QList<Document>& documents)
{
    QList<Document> all;
    if (!GenCodeManager(messagesDatabase()).getAllDocumentsGenCodes(all, -1, false)) {
        LOG_STREAM(4) << "getAllDocumentsGenCodes";
        return false;
    }
    for (const Document& document : qAsConst(all)) {
        // Keeps only the custom language documents; one without a type group reads as -1 and is
        // left out.
        if (document.intValue(TableGeneratedCode::F_TYPE_GROUP, -1) == ModuleShop::TYPE_MODULE_CUSTOM_LANG)
            documents << document;
    }
    return true;
}

bool FrameTraductionMessages::getLangDocs(const QString& lang, Document& document)
{
    QList<Document> documents;
    listLangDocs(documents);
    for (const Document& candidate : qAsConst(documents)) {
        // The language is held in the document's settings, so each candidate is opened in turn.
        // The first match wins, and `document` is left as it was when there is none.
        DocumentModuleCustomLangSerializableWrapper wrapper(messagesDatabase());
        wrapper.initialize(messagesDatabase(), candidate.sqlId());
        if (wrapper.settings() && wrapper.settings()->lang() == lang) {
            document = candidate;
            return true;
        }
    }
    return false;
}

void FrameTraductionMessages::loadMessages()
{
    const bool application = mMode == DataLocalizer::MODE_APPLICATION;
    const QStringList keptOut = application ? QStringList{QStringLiteral("header:link tutorial shop integration"),
                                                          QStringLiteral("addon:message")}
                                            : QStringList();
    // A failure here is only logged: the languages and their documents are still loaded.
    if (!mTool->loadBase(keptOut))
        LOG_STREAM(2) << "messages can't be read: " << mTool->errorString();
    if (application) {
        // The shop's languages, reworded or not yet.
        QList<LangRecord> languages;
        if (LangManager(messagesDatabase()).getLangRecords(languages)) {
            for (const LangRecord& language : qAsConst(languages))
                mTool->loadLangDatas(language.langCode());
        }
        QList<Document> documents;
        listLangDocs(documents);
        QSet<QString> taken;
        for (Document& document : documents) {
            DocumentModuleCustomLangSerializableWrapper wrapper(messagesDatabase());
            wrapper.initialize(messagesDatabase(), document.sqlId());
            const QString lang = wrapper.settings() ? wrapper.settings()->lang() : QString();
            // The first document of a language is kept. One without a language, or a second one
            // for the same language, is moved to the trash: of "fr", "en", "fr", the last goes.
            // Opening the frame can therefore change the database.
            if (lang.isEmpty() || taken.contains(lang)) {
                if (!document.removeAndMarkAsTrashed())
                    LOG_STREAM(2) << "custom language document not removed " << document.sqlId();
                continue;
            }
            taken.insert(lang);
            mTool->dataLocalizer()->addMessagesCustomizedDataLangs(lang, wrapper.settings()->messagesLocalizerFile());
        }
    }
    mTool->loaded();
    // Clears the modified flag after loading, so a frame left untouched closes without a question.
    setModifiedState(false);
}

// Works in two passes: write the languages that have messages, then remove the documents no longer
// needed. It stops at the first failure with earlier writes already made, so the caller must hold
// a transaction and roll it back.
bool FrameTraductionMessages::storeCustomizedLangs(QString* error)
{
    const LocalSqlDatabase* database = messagesDatabase();
    QSet<QString> stored;
    for (const MessagesLocalizerFile* file : mTool->dataLocalizer()->allCustomizedLocalizerd()) {
        // A language without messages is not entered in `stored`, which lets the second pass
        // remove its document.
        if (file->keyCount() == 0)
            continue;
        DocumentModuleCustomLangSerializableWrapper wrapper(database);
        Document existing;
        // Writes into the language's existing document if there is one, so that saving again
        // doesn't add a second.
        const bool opened = getLangDocs(file->lang(), existing)
            ? wrapper.initialize(database, existing.sqlId())
            : wrapper.initializeNew(database, ModuleShop::TYPE_MODULE_CUSTOM_LANG,
                                    ModuleCustomLangSerializable::ID_MODULE_CUSTOM_LANG_SERIALIZABLE);
        if (!opened || !wrapper.settings()) {
            *error = tr("the messages of %1 can't be stored").arg(file->lang());
            return false;
        }
        stored.insert(file->lang());
        wrapper.settings()->setMessagesLocalizerFile(*file);
        if (!wrapper.save()) {
            *error = tr("the messages of %1 can't be stored").arg(file->lang());
            return false;
        }
        LOG_STREAM(1) << "docWrapper.save() " << wrapper.settings()->lang() << " " << wrapper.settings()->messagesLocalizerFile().keyCount()
                      << " sqlid=" << wrapper.sqlId();
    }
    // No document for a language without reworded messages.
    QList<Document> documents;
    // Read after the first pass, so the list can hold documents just created; `stored` is what
    // keeps them.
    if (!listLangDocs(documents)) {
        *error = tr("the shop's documents can't be read");
        return false;
    }
    for (const Document& document : qAsConst(documents)) {
        DocumentModuleCustomLangSerializableWrapper wrapper(database);
        wrapper.initialize(database, document.sqlId());
        if (!wrapper.settings())
            continue;
        // With 4 messages in "fr" and none left in "de", "fr" is in `stored` and stays while the
        // old "de" document is removed. remove() runs only for such documents, and only its
        // failure ends the pass.
        if ((wrapper.settings()->messagesLocalizerFile().keyCount() == 0 || !stored.contains(wrapper.settings()->lang()))
            && !wrapper.remove()) {
            *error = tr("the messages of %1 can't be removed").arg(wrapper.settings()->lang());
            return false;
        }
    }
    return true;
}

bool FrameTraductionMessages::saveMessages()
{
    if (!mTool->isModified()) {
        setModifiedState(false);
        return true;
    }
    QString error;
    // Comes before the transaction: if the base can't be saved, the database is not touched.
    bool saved = mTool->saveBase();
    if (!saved)
        error = mTool->errorString();
    if (saved && mMode == DataLocalizer::MODE_APPLICATION) {
        TransactionSqlToken transaction(messagesDatabase());
        Errorable commitError;
        // The commit is tried only when every document was stored or removed.
        saved = storeCustomizedLangs(&error) && transaction.commit(&commitError);
        if (!saved) {
            transaction.rollback();
            // An error from storing names the language and is kept; the commit's own message is
            // used only when there is none.
            if (error.isEmpty())
                error = commitError.errorMessage();
        }
    }
    if (!saved) {
        LOG_STREAM(2) << "messages not saved: " << error;
        MessageBoxDravo::warning(this, QString(), tr("The messages could not be saved (%1). Your changes are still here, not saved.").arg(error));
        // Returns without resetting the modified state, so the user can try again.
        return false;
    }
    setModifiedState(false);
    return true;
}

void FrameTraductionMessages::onModified()
{
    mSaveButton->setEnabled(true);
}

void FrameTraductionMessages::setModifiedState(bool modified)
{
    mSaveButton->setEnabled(modified);
    // Only clears the tool's flag: the tool reports changes itself, and onModified() then just
    // enables the button.
    if (!modified)
        mTool->setModified(false);
}

bool FrameTraductionMessages::leaveWithoutSaving()
{
    return askLeaveUnsaved(tr("The messages could not be saved. Leave without saving them?"));
}

void FrameTraductionMessages::accept()
{
    // Accepting saves without asking. If that fails, the frame stays open unless the user agrees
    // to leave without saving.
    if (!saveMessages() && !leaveWithoutSaving())
        return;
    FrameDialogBaseCommon::accept();
}

void FrameTraductionMessages::reject()
{
    // Without changes the frame closes at once; otherwise it closes only if the question allows
    // it.
    if (mTool->isModified() && !askSaveBeforeLeaving(tr("Save changes before quit ?")))
        return;
    FrameDialogBaseCommon::reject();
}
