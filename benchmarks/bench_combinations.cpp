// Generates the combinations of one product through its editor's combinations tab (4 attribute
// groups of 8, 5, 10 and 10 attributes, every attribute ticked: 4,000 combinations), saves them
// through the editor's save, then reopens the product in a new editor; prints both times and
// the process's peak memory. Usage: bench_combinations
#include "AttributeCaracteristicProperties.h"
#include "DocumentAttribute.h"
#include "DocumentAttributeGroup.h"
#include "DocumentProduct.h"
#include "FormProduct.h"
#include "FrameEditOneProduct.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "MarketDatabaseModel.h"
#include "ProjectShop.h"
#include "RelationRecord.h"
#include "SelectAttributesDialog.h"
#include "TabCombinationWidget.h"
#include "TableAttributeLocalized.h"
#include "TableProduct.h"
#include "WidgetSelectionAttributeForGroup.h"

#include "BenchProject.h"
#include "PeakMemory.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

const QList<int> GROUP_SIZES{8, 5, 10, 10};

// Groups and their attributes, each group linked to the product; false on failure.
bool seed(const LocalSqlDatabase* database, qint64 lang, qint64 product)
{
    for (int g = 0; g < GROUP_SIZES.size(); ++g) {
        DocumentAttributeGroup group(database, lang);
        group.setLocalizedName(QStringLiteral("Group %1").arg(g + 1));
        group.setTypeCaracteristicValue(AttributeCaracteristicProperties::TYPE_TEXTE_VALUE);
        group.setPosition(g);
        if (!group.saveAndMarkAsUpdated())
            return false;
        for (int a = 0; a < GROUP_SIZES.at(g); ++a) {
            DocumentAttribute attribute(database, lang);
            attribute.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP, group.sqlId());
            attribute.setValue(TableAttributeLocalized::FIELD_LOCAL_NAME, QStringLiteral("Value %1").arg(a + 1));
            if (!attribute.saveAndMarkAsUpdated())
                return false;
        }
        RelationRecord link(database);
        if (!link.linkDocToDoc(MarketDatabaseModel::DOCUMENT_PRODUCT, product,
                               MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP, group.sqlId())
            || !link.saveAndMarkAsUpdated())
            return false;
    }
    return true;
}

// Ticks every attribute of the attribute dialog once it is shown, then confirms it.
void tickAllWhenShown()
{
    auto* timer = new QTimer;
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, [timer] {
        auto* dialog = qobject_cast<SelectAttributesDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        for (WidgetSelectionAttributeForGroup* group : dialog->groupWidgets()) {
            QTableWidget* table = group->tableWidget();
            for (int row = 0; row < table->rowCount(); ++row)
                table->item(row, 0)->setCheckState(Qt::Checked);
        }
        dialog->accept();
    });
    timer->start();
}

} // namespace

int main(int argc, char** argv)
{
    prepareBenchRun();
    QApplication app(argc, argv);
    MarketDatabaseModel::initSettingsNexaDBForShop();

    QTemporaryDir dir;
    ProjectShop* project = createBenchProject(dir);
    if (!project)
        return 1;
    const qint64 lang = project->langIds().first();
    const LocalSqlDatabase* database = project->activeLocalDB();

    DocumentProduct product(database, lang);
    product.setValue(FormProduct::F_TYPE_PRODUCT, int(FormProduct::TYPE_PRODUCT_STANDARD));
    product.setValue(FormProduct::F_LOC_NAME, QStringLiteral("Benchmark shirt"));
    product.setValue(TableProduct::F_VAL_STOCK_ENABLED, true);
    if (!product.saveAndMarkAsUpdated() || !seed(database, lang, product.sqlId())) {
        std::fprintf(stderr, "seeding failed\n");
        return 1;
    }

    QElapsedTimer timer;
    timer.start();
    int generated = 0;
    {
        FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
        auto* tab = frame.findChild<TabCombinationWidget*>();
        tickAllWhenShown();
        tab->addNewGeneratedDeclinaisons();
        generated = tab->combinationCount();
        const double generation = timer.nsecsElapsed() / 1e6;
        if (!frame.saveProperties() || !frame.lastSaveErrors().isEmpty()) {
            std::fprintf(stderr, "save failed: %s\n", qPrintable(frame.lastSaveErrors().join(QLatin1Char('\n'))));
            return 1;
        }
        std::printf("editor opened and %d combinations generated in %.0f ms, saved in %.0f ms\n", generated,
                    generation, timer.nsecsElapsed() / 1e6 - generation);
    }
    const double generateAndSave = timer.nsecsElapsed() / 1e6;
    std::printf("generated and saved %d combinations in %.0f ms\n", generated, generateAndSave);

    timer.restart();
    int reopened = 0;
    {
        DocumentProduct stored(database, lang);
        stored.load(product.sqlId());
        FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &stored);
        reopened = frame.findChild<TabCombinationWidget*>()->combinationCount();
        const double reopen = timer.nsecsElapsed() / 1e6;
        std::printf("reopened the product with %d combinations in %.0f ms\n", reopened, reopen);
        std::printf("targets: generation and save < 2000 ms %s, reopen < 1000 ms %s\n",
                    generateAndSave < 2000 ? "met" : "MISSED", reopen < 1000 ? "met" : "MISSED");
    }
    const long peak = peakMemoryKb();
    std::printf("peak memory (VmHWM): %.1f MB\n", peak / 1024.0);

    project->closeProject();
    return generated == 4000 && reopened == 4000 ? 0 : 1;
}
