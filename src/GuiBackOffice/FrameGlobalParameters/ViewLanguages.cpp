/*
 * Manages the shop's languages as tiles over their documents, with the checks that adding and
 * deleting need. addDocument() takes a code from the chooser, commits it at once and takes the
 * tile back if the commit fails. confirmDeleteItems() has textsOfLanguage() count the rows that
 * depend on each language before it asks. Storefront texts come from message files and not from
 * the database, so a language can be stored without them; addDocument() then tells the user.
 */
#include "ViewLanguages.h"

#include "DataLocalizer.h"
#include "DocumentInfos.h"
#include "EditLanguageDialog.h"
#include "LangChooserDialog.h"
#include "LanguageWidgetItem.h"
#include "LocalSqlDatabase.h"
#include "LocalizedMessage.h"
#include "LogUtils.h"
#include "MessageBoxDravo.h"
#include "NetSqlDatabase.h"
#include "NetSqlTableLocalized.h"
#include "SqliteQueryMultiThread.h"
#include "SystemTables.h"
#include "TransactionSqlToken.h"

#include <QFileInfo>
#include <QPushButton>
#include <QSqlQuery>

namespace {
// The kinds of texts a merchant knows, by main table; the others count as "other texts".
const QList<QPair<QString, const char*>>& languageTextKinds()
{
    // The macro only marks the strings for translation; textsOfLanguage() translates them with
    // tr() and the count, which picks the plural form.
    static const QList<QPair<QString, const char*>> kinds = {
        {QStringLiteral("product"), QT_TRANSLATE_N_NOOP("ViewLanguages", "%n product(s)")},
        {QStringLiteral("category"), QT_TRANSLATE_N_NOOP("ViewLanguages", "%n category(ies)")},
        {QStringLiteral("attribute_group"), QT_TRANSLATE_N_NOOP("ViewLanguages", "%n attribute group(s)")},
        {QStringLiteral("attribute"), QT_TRANSLATE_N_NOOP("ViewLanguages", "%n attribute(s)")},
        {QStringLiteral("feature"), QT_TRANSLATE_N_NOOP("ViewLanguages", "%n characteristic(s)")},
        {QStringLiteral("feature_value"), QT_TRANSLATE_N_NOOP("ViewLanguages", "%n characteristic value(s)")}};
    return kinds;
}
} // namespace

ViewLanguages::ViewLanguages(QWidget* parent)
    : MainItemDocView(parent, DocumentInfos::DOCUMENT_LANG, -1)
{
    setItemSizeHint(QSize(100, 75));
    setDisplayMode(1);
    enabledViewAdjustToViewport(true);
    setAutoCommit(true);
    newItemCentralButton()->setText(tr("Add a language"));
}

MainIconItem* ViewLanguages::newInstanceOfMainItem()
{
    return new LanguageWidgetItem(this);
}

QStringList ViewLanguages::codes() const
{
    QStringList codes;
    for (DocumentMoveableIconItem* item : documentItems())
        codes << item->document()->valueString(TableLang::FIELD_LNG_CODE);
    return codes;
}

MainIconItem* ViewLanguages::addDocument()
{
    LangChooserDialog chooser(this, codes());
    // Cancelling or choosing nothing ends here, before a tile or a document exists.
    if (chooser.exec() != QDialog::Accepted || chooser.selectedCode().isEmpty())
        return nullptr;
    MainIconItem* item = MainItemDocView::addDocument();
    if (!item)
        return nullptr;
    // The code has to be in the document before the commit that stores it.
    item->document()->setValue(TableLang::FIELD_LNG_CODE, chooser.selectedCode());
    if (!commitChangementDocuments()) {
        // Takes the new tile out again and drops the pending removals, so that no deletion is left
        // waiting for a language that was never stored.
        removeItemSilently(item->key());
        discardPendingRemovals();
        MessageBoxDravo::warning(this, QString(), tr("The language could not be added: the database refused it."));
        return nullptr;
    }
    // The tile is filled here, now that its document holds the chosen code.
    item->load();
    selectNewItem(item);
    MoveableIconView::emitModified();
    const QStringList withTexts = storefrontTextLanguages();
    // Only information: the language is already stored and stays, whatever this check finds.
    if (!hasStorefrontTexts(chooser.selectedCode(), withTexts)) {
        QStringList names;
        for (const QString& code : withTexts)
            names << LangChooserDialog::languageLabel(code);
        MessageBoxDravo::information(
            this, QString(),
            tr("The storefront has no texts in %1: its pages and e-mails are written in %2 only. Write them in "
               "Application messages before customers use the shop in this language.")
                .arg(LangChooserDialog::languageLabel(chooser.selectedCode()), names.join(QStringLiteral(", "))));
    }
    return item;
}

QStringList ViewLanguages::storefrontTextLanguages()
{
    const LocalizerToolInput input = LocalizedMessage::localizerConfig();
    QStringList languages;
    // A language found in both folders is listed once, at its first place. A folder that isn't set
    // is skipped.
    for (const QString& folder : {input.messagesFolder, input.writableFolder}) {
        if (folder.isEmpty())
            continue;
        for (const QFileInfo& file : DataLocalizer::listTranslationFiles(folder, input.filePrefix)) {
            const QString language = DataLocalizer::langFromFilename(file.fileName());
            if (!language.isEmpty() && !languages.contains(language))
                languages << language;
        }
    }
    return languages;
}

bool ViewLanguages::hasStorefrontTexts(const QString& code, const QStringList& withTexts)
{
    // "fr-fr" or "fr_CA" is written in the texts of "fr".
    const QString language = code.toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
    // "fr_CA" becomes "fr-ca" with the base "fr", so texts in either will do, but not texts in
    // "fr-be". It doesn't work the other way: "fr" is not served by texts in "fr-ca" alone.
    const QString base = language.section(QLatin1Char('-'), 0, 0);
    for (const QString& available : withTexts) {
        if (available == language || available == base)
            return true;
    }
    return false;
}

bool ViewLanguages::editItem(MainIconItem* item)
{
    if (!item)
        return false;
    EditLanguageDialog dialog(this, item);
    return dialog.exec() == QDialog::Accepted;
}

// Counts rows, not filled fields: a record's row in this language is one text, however many of its
// columns are empty.
QString ViewLanguages::textsOfLanguage(const LocalSqlDatabase* database, long long langId)
{
    const NetSqlDatabase* model = database ? database->base_modele() : nullptr;
    if (!model)
        return QString();
    QStringList parts;
    long long others = 0;
    for (const NetSqlTable* table : model->nsTables()) {
        // Only localized tables have a language column to count by; the model's other tables are
        // passed over.
        const auto* localized = dynamic_cast<const NetSqlTableLocalized*>(table);
        if (!localized)
            continue;
        QSqlQuery query;
        SqliteQueryMultiThread::initQuery(query, database);
        // SQL can't bind table and column names, so these come from the model; the language id is
        // bound as a value.
        query.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(localized->sqlName(), localized->fieldLang()->sqlName()));
        query.addBindValue(langId);
        if (!query.exec() || !query.next()) {
            LOG_STREAM(2) << "textsOfLanguage " << localized->sqlName();
            // A table that can't be counted is logged and left out, and the other counts are still
            // given.
            continue;
        }
        const int count = query.value(0).toInt();
        if (count == 0)
            continue;
        // Rows of unlisted tables are added together: 5 product rows, 2 and 4 rows in two unlisted
        // tables give "5 product(s), 6 other text(s)", before plural forms are applied.
        bool known = false;
        for (const auto& kind : languageTextKinds()) {
            if (kind.first == localized->mainTableName()) {
                parts << tr(kind.second, nullptr, count);
                known = true;
            }
        }
        if (!known)
            others += count;
    }
    if (others > 0)
        parts << tr("%n other text(s)", nullptr, int(others));
    return parts.join(QStringLiteral(", "));
}

bool ViewLanguages::confirmDeleteItems(const QList<MoveableIconItem*>& items)
{
    // Compares the selection with all the tiles: 2 of 2 is refused, 1 of 2 goes on to the
    // question.
    if (items.size() >= count()) {
        MessageBoxDravo::warning(this, QString(), tr("Can't remove all langs !"), QMessageBox::Ok);
        return false;
    }
    QStringList names;
    QStringList texts;
    for (MoveableIconItem* item : items) {
        auto* language = qobject_cast<DocumentMoveableIconItem*>(item);
        if (!language)
            continue;
        const QString code = language->document()->valueString(TableLang::FIELD_LNG_CODE);
        names << LangChooserDialog::languageLabel(code) + QStringLiteral(" (") + code + QLatin1Char(')');
        // The counts of one language are joined by commas and those of different languages by
        // semicolons. A language without texts adds nothing here, though its name is in the
        // question.
        const QString languageTexts = textsOfLanguage(database(), language->document()->sqlId());
        if (!languageTexts.isEmpty())
            texts << languageTexts;
    }
    QString question = tr("Are you sure you remove lang %1 ?").arg(names.join(QStringLiteral(", ")));
    question += QStringLiteral("\n\n")
        + (texts.isEmpty() ? tr("No text of the shop is written in it.")
                           : tr("Its texts are removed with it: %1.").arg(texts.join(QStringLiteral("; "))));
    // No is the default button, so pressing Enter straight away deletes nothing.
    return MessageBoxDravo::question(this, QString(), question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

void ViewLanguages::autoCommitFailed()
{
    // The refused removals are dropped first, so that they don't wait for the next commit;
    // refresh() then rebuilds the tiles from what is stored.
    discardPendingRemovals();
    MessageBoxDravo::warning(this, QString(),
                             TransactionSqlToken::explained(tr("The languages could not be saved: the database refused the change. "
                                                               "The languages shown are those stored.")));
    refresh();
}
