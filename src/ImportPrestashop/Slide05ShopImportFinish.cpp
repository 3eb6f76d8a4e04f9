/*
 * Turns the wizard's import report into plain text, one fact a line, each time the slide is shown.
 * onSlideShow() gathers the row counts, the languages, the images and categories to point out,
 * then passes the skipped rows to leftOutLines(), which groups the shop's tables into kinds a
 * merchant knows. Images already listed by name are first taken off the skipped rows, so that none
 * is told twice.
 */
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
    // The report takes the height the title does not need.
    if (auto* column = qobject_cast<QVBoxLayout*>(layout())) {
        column->setStretch(0, 0);
        column->addWidget(mReport, 1);
    }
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
    // The image rows are counted under the name of the file table attached to the products table,
    // which has to be asked of the database's model. Without a database or either table the name
    // stays empty and the slide shows 0 images.
    QString imagesTable;
    if (const LocalSqlDatabase* database = wizard->wizardInfos().mDatabase) {
        const NetSqlTable* products = database->base_modele()->getNsTable(TableProduct::TABLE_NAME);
        if (const NetSqlTable* images = products ? TableResourceFile::tableAttachFile(products) : nullptr)
            imagesTable = images->name();
    }
    // A table absent from the report counts as 0.
    const auto count = [&report](const QString& table) { return report.importedRows.value(table); };
    // The items of a list stand back from its heading.
    const auto items = [](const QStringList& list) {
        QStringList indented;
        for (const QString& item : list)
            indented << QStringLiteral("    ") + item;
        return indented;
    };
    QStringList lines{tr("Products: %1").arg(count(TableProduct::TABLE_NAME)),
                      tr("Combinations: %1").arg(count(TableDeclinaison::TABLE_NAME)),
                      tr("Categories: %1").arg(count(TableCategory::TABLE_NAME)),
                      tr("Images: %1").arg(imagesTable.isEmpty() ? 0 : count(imagesTable))};
    if (!report.languages.isEmpty()) {
        lines << tr("Languages of the shop and of the project:");
        // Each pair goes through items() as a list of one, only to get the same indent as the
        // other lists.
        for (const auto& language : report.languages)
            lines << items({tr("%1 went to %2").arg(language.first, language.second)});
    }
    if (!report.missingImages.isEmpty()) {
        lines << tr("%n images are missing on the shop's server and were not imported:", nullptr, report.missingImages.size());
        lines << items(report.missingImages);
    }
    if (!report.unreadableImages.isEmpty()) {
        lines << tr("%n images of the shop could not be read and were not imported:", nullptr, report.unreadableImages.size());
        lines << items(report.unreadableImages);
    }
    if (!report.inactiveCategories.isEmpty()) {
        lines << tr("%n categories are switched off in the shop:", nullptr, report.inactiveCategories.size());
        lines << items(report.inactiveCategories);
    }
    // The images named above are not counted again among the records left out.
    QMap<QString, int> dropped = report.droppedRows;
    // Works on the copy, so the wizard's report keeps its full counts. With 5 image rows dropped,
    // 2 images missing and 1 unreadable, 2 remain to be told; with 3 dropped, nothing remains and
    // the entry goes, so no line about images appears below.
    const auto images = dropped.find(QStringLiteral("image"));
    if (images != dropped.end() && (*images -= report.missingImages.size() + report.unreadableImages.size()) <= 0)
        dropped.erase(images);
    // Asked for before the heading is written: when nothing is left to tell, the heading is
    // omitted as well.
    const QStringList leftOut = leftOutLines(dropped);
    if (!leftOut.isEmpty())
        lines << tr("Left out, as they name something the shop does not have:") << items(leftOut);
    mReport->setPlainText(lines.join(QLatin1Char('\n')));
}

// Each kind takes the counts of its tables out of a copy of the map and adds them up; whatever no
// kind has taken ends in one last line. For example, 2 rows of "product", 1 of "product_shop" and
// 4 of a table named nowhere in the list give a line for 3 products and a line for 4 other
// records. The lines follow the order of the list of kinds, not that of the map, and a kind
// without rows gives none.
QStringList Slide05ShopImportFinish::leftOutLines(const QMap<QString, int>& droppedByShopTable)
{
    // The shop's tables by what the merchant knows them as; several tables may say the same.
    static const QList<QPair<QStringList, const char*>> kinds = {
        {{QStringLiteral("product"), QStringLiteral("product_shop")}, QT_TRANSLATE_N_NOOP("Slide05ShopImportFinish", "%n product(s)")},
        {{QStringLiteral("product_lang")}, QT_TRANSLATE_N_NOOP("Slide05ShopImportFinish", "%n product text(s) of a language")},
        {{QStringLiteral("product_attribute"), QStringLiteral("stock_available")},
         QT_TRANSLATE_N_NOOP("Slide05ShopImportFinish", "%n combination(s) or stock quantity(ies)")},
        {{QStringLiteral("product_attribute_combination")},
         QT_TRANSLATE_N_NOOP("Slide05ShopImportFinish", "%n link(s) between a combination and an attribute")},
        {{QStringLiteral("product_attribute_image")},
         QT_TRANSLATE_N_NOOP("Slide05ShopImportFinish", "%n link(s) between a combination and an image")},
        {{QStringLiteral("category")}, QT_TRANSLATE_N_NOOP("Slide05ShopImportFinish", "%n category(ies)")},
        {{QStringLiteral("category_lang")}, QT_TRANSLATE_N_NOOP("Slide05ShopImportFinish", "%n category text(s) of a language")},
        {{QStringLiteral("category_product")},
         QT_TRANSLATE_N_NOOP("Slide05ShopImportFinish", "%n link(s) between a product and a category")},
        {{QStringLiteral("image")}, QT_TRANSLATE_N_NOOP("Slide05ShopImportFinish", "%n image(s)")},
        {{QStringLiteral("attribute_group"), QStringLiteral("attribute_group_lang")},
         QT_TRANSLATE_N_NOOP("Slide05ShopImportFinish", "%n attribute group(s) or text(s) of one")},
        {{QStringLiteral("attribute"), QStringLiteral("attribute_lang")},
         QT_TRANSLATE_N_NOOP("Slide05ShopImportFinish", "%n attribute(s) or text(s) of one")},
        {{QStringLiteral("feature"), QStringLiteral("feature_lang")},
         QT_TRANSLATE_N_NOOP("Slide05ShopImportFinish", "%n characteristic(s) or text(s) of one")},
        {{QStringLiteral("feature_value"), QStringLiteral("feature_value_lang")},
         QT_TRANSLATE_N_NOOP("Slide05ShopImportFinish", "%n characteristic value(s) or text(s) of one")},
        {{QStringLiteral("feature_product")},
         QT_TRANSLATE_N_NOOP("Slide05ShopImportFinish", "%n link(s) between a product and a characteristic value")},
        {{QStringLiteral("lang")}, QT_TRANSLATE_N_NOOP("Slide05ShopImportFinish", "%n language(s)")}};
    // A copy that shrinks as the kinds take their tables, so that a table is counted once and the
    // remainder is what no kind names.
    QMap<QString, int> others = droppedByShopTable;
    QStringList lines;
    for (const auto& kind : kinds) {
        int count = 0;
        // take() removes the entry and gives 0 for a table that is not there.
        for (const QString& table : kind.first)
            count += others.take(table);
        // The list only marks its texts for translation; the lookup happens here, at each call,
        // with the count choosing the plural form. The context written in the list must stay this
        // class's name, or tr() would not find the translations.
        if (count > 0)
            lines << tr(kind.second, nullptr, count);
    }
    // A negative count adds nothing here, so it cannot hide the rows of another unnamed table: -2
    // and 5 give 5, not 3.
    int rest = 0;
    for (const int count : qAsConst(others))
        rest += qMax(0, count);
    if (rest > 0)
        lines << tr("%n other record(s) of the shop", nullptr, rest);
    return lines;
}
