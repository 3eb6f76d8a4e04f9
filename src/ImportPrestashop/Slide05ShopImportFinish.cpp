#include "Slide05ShopImportFinish.h"

#include "LocalSqlDatabase.h"
#include "NetSqlDatabase.h"
#include "TableCategory.h"
#include "TableDeclinaison.h"
#include "TableProduct.h"
#include "TableResourceFile.h"
#include "WizardImportPrestashopDialog.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

Slide05ShopImportFinish::Slide05ShopImportFinish(QWidget* parent)
    : WizardSlideFinish(parent)
    , mReport(new QPlainTextEdit(this))
{
    setText(tr("Import finished !"));
    mReport->setObjectName(QStringLiteral("report"));
    mReport->setReadOnly(true);
    mReport->setFrameShape(QFrame::NoFrame);
    if (auto* column = qobject_cast<QVBoxLayout*>(layout()))
        column->addWidget(mReport, 3);
}

QString Slide05ShopImportFinish::reportText() const
{
    return mReport->toPlainText();
}

void Slide05ShopImportFinish::onSlideShow()
{
    auto* wizard = qobject_cast<WizardImportPrestashopDialog*>(parentWizard());
    if (!wizard)
        return;
    const PrestaImportReport& report = wizard->importReport();
    QString imagesTable;
    if (const LocalSqlDatabase* database = wizard->wizardInfos().mDatabase) {
        const NetSqlTable* products = database->base_modele()->getNsTable(TableProduct::TABLE_NAME);
        if (const NetSqlTable* images = products ? TableResourceFile::tableAttachFile(products) : nullptr)
            imagesTable = images->name();
    }
    const auto count = [&report](const QString& table) { return report.importedRows.value(table); };
    QStringList lines{tr("Products: %1").arg(count(TableProduct::TABLE_NAME)),
                      tr("Combinations: %1").arg(count(TableDeclinaison::TABLE_NAME)),
                      tr("Categories: %1").arg(count(TableCategory::TABLE_NAME)),
                      tr("Images: %1").arg(imagesTable.isEmpty() ? 0 : count(imagesTable))};
    if (!report.languages.isEmpty()) {
        lines << QString() << tr("Languages of the shop and of the project:");
        for (const auto& language : report.languages)
            lines << tr("%1 went to %2").arg(language.first, language.second);
    }
    if (!report.missingImages.isEmpty()) {
        lines << QString() << tr("%n images are missing on the shop's server and were not imported:", nullptr, report.missingImages.size());
        lines << report.missingImages;
    }
    if (!report.unreadableImages.isEmpty()) {
        lines << QString()
              << tr("%n images of the shop could not be read and were not imported:", nullptr, report.unreadableImages.size());
        lines << report.unreadableImages;
    }
    if (!report.inactiveCategories.isEmpty()) {
        lines << QString() << tr("%n categories are switched off in the shop:", nullptr, report.inactiveCategories.size());
        lines << report.inactiveCategories;
    }
    // The images named above are not counted again among the rows left out.
    QMap<QString, int> dropped = report.droppedRows;
    const auto images = dropped.find(QStringLiteral("image"));
    if (images != dropped.end() && (*images -= report.missingImages.size() + report.unreadableImages.size()) <= 0)
        dropped.erase(images);
    if (!dropped.isEmpty()) {
        lines << QString();
        for (auto entry = dropped.cbegin(); entry != dropped.cend(); ++entry)
            lines << tr("%n rows of \"%1\" were left out: they name something the shop does not have.", nullptr, entry.value())
                         .arg(entry.key());
    }
    mReport->setPlainText(lines.join(QLatin1Char('\n')));
}
