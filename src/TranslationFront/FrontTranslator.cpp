#include "FrontTranslator.h"

#include "ApplicationUtils.h"
#include "LangParser.h"
#include "LocalizedMessage.h"
#include "LocalizerToolWidget.h"
#include "LogUtils.h"
#include "MessagesLocalizerFile.h"

#include <QMap>

FrontTranslator::FrontTranslator()
    : mPrestaFolder(ApplicationUtils::pathDocuments() + QStringLiteral("prestashop_translations/"))
{
}

void FrontTranslator::importTranslationPresta()
{
    const QString webapp = ApplicationUtils::pathDatas() + QStringLiteral("/webapp");
    QMap<QString, ItemLocalizable> parsed;
    const LangParser parser(webapp);
    for (const ItemLocalizable& item : parser.parse(QString())) {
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
