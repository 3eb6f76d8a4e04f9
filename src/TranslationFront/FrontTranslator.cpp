/*
 * Collects the translatable texts of the web application folders and looks them up in the
 * application's translation files. importTranslationPresta() indexes the parsed items by key, then
 * goes through each file and logs the domain and text that can be extracted from an item's
 * comment. Its only output is the log.
 */
#include "FrontTranslator.h"

#include "ApplicationUtils.h"
#include "LangParser.h"
#include "LocalizedMessage.h"
#include "LocalizerToolWidget.h"
#include "LogUtils.h"
#include "MessagesLocalizerFile.h"

#include <QMap>

namespace {
// Built on first use, so it is ready even for a call made during static initialisation. The list
// is shared by the whole process and has no lock.
QStringList& webAppFoldersSet()
{
    static QStringList folders;
    return folders;
}
} // namespace

QStringList FrontTranslator::webAppFolders()
{
    // An empty list means no override: setWebAppFolders() with an empty list brings the built-in
    // folders back.
    if (!webAppFoldersSet().isEmpty())
        return webAppFoldersSet();
    return {QStringLiteral(":/server_packs/app/"), QStringLiteral(":/webapp/"), QStringLiteral(":/shop_webapp/")};
}

void FrontTranslator::setWebAppFolders(const QStringList& folders)
{
    webAppFoldersSet() = folders;
}

QList<ItemLocalizable> FrontTranslator::webAppItems()
{
    QList<ItemLocalizable> items;
    for (const QString& folder : webAppFolders())
        items += LangParser(folder).parse(QString());
    return items;
}

FrontTranslator::FrontTranslator()
    : mPrestaFolder(ApplicationUtils::pathDocuments() + QStringLiteral("prestashop_translations/"))
{
}

void FrontTranslator::importTranslationPresta()
{
    QMap<QString, ItemLocalizable> parsed;
    // A key found in several folders keeps its first item, so the order of webAppFolders() decides
    // which one wins.
    for (const ItemLocalizable& item : webAppItems()) {
        if (!parsed.contains(item.key()))
            parsed.insert(item.key(), item);
    }

    const LocalizerToolInput input = LocalizedMessage::localizerConfig();
    for (const QFileInfo& info : LocalizerToolWidget::listTranslationFiles(input.messagesFolder, input.filePrefix)) {
        const QString path = input.messagesFolder + info.fileName();
        if (LocalizerToolWidget::langFromFilename(path).isEmpty())
            return;
        MessagesLocalizerFile file;
        file.load(path);
        LOG_STREAM(1) << "# " << info.fileName();
        for (auto it = parsed.cbegin(); it != parsed.cend(); ++it) {
            const MessagesLocalizerItem* item = file.item(it.key());
            QString domain;
            QString text;
            if (item && !item->comment().isEmpty() && item->extractPrestaInfos(domain, text)) {
                LOG_STREAM(1) << domain;
                LOG_STREAM(1) << text;
            }
        }
    }
}
