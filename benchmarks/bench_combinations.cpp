// Generates the combinations of one product through its editor's combinations tab (4 attribute
// groups of 8, 5, 10 and 10 attributes, every attribute ticked: 4,000 combinations), saves them
// through the editor's save, then reopens the product in a new editor; prints the times and the
// process's peak memory. Baseline of the save: the rows that save wrote (combinations, their
// attribute links, their index rows), copied for another product with plain bound inserts in
// one transaction, each with its change-log row. An untimed first round of both warms the
// editor's code and statements, then the timed rounds interleave both, each on a new product;
// the medians and the load average are printed, and the ratio as the median of the rounds' own
// ratios: each round adds some 80,000 rows, so both times grow from round to round, and the
// two medians can come from different rounds. Usage: bench_combinations [rounds]
// (5 by default).
#include "AttributeCaracteristicProperties.h"
#include "BenchRounds.h"
#include "DocumentAttribute.h"
#include "DocumentAttributeGroup.h"
#include "DocumentProduct.h"
#include "FormProduct.h"
#include "FullTextIndexerRequester.h"
#include "GenericDocumentManager.h"
#include "FrameEditOneProduct.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LocalSqlDatabase.h"
#include "MarketDatabaseModel.h"
#include "NetSqlDatabase.h"
#include "ProjectShop.h"
#include "RelationRecord.h"
#include "SelectAttributesDialog.h"
#include "SystemTables.h"
#include "TabCombinationWidget.h"
#include "TableDeclinaison.h"
#include "TableRelation.h"
#include "TableAttributeLocalized.h"
#include "TableProduct.h"
#include "WidgetSelectionAttributeForGroup.h"

#include "BenchProject.h"
#include "PeakMemory.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QDateTime>
#include <QFile>
#include <QSqlRecord>
#include <QUuid>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// Times the editor against plain SQL on the same rows. main seeds the groups, then calls runOurs,
// which drives the editor through generation, save and reopening of a new product, and runPlain,
// which gives another new product copies of the rows in template_ through plainSave and
// PlainWriter. The first runOurs must come before any runPlain, since it fills template_ from the
// database. Both share the product counter and the lists of times, where the latest round's
// results are at the end. A step that fails returns false or -1, and main then stops without
// medians.
const QList<int> GROUP_SIZES{8, 5, 10, 10};

// Groups and their attributes; false on failure.
bool seedGroups(const LocalSqlDatabase* database, qint64 lang, QList<qint64>& groups)
{
    // A group is saved before its attributes because they store its id as a foreign key. The sizes
    // give 8 + 5 + 10 + 10 = 33 attributes; names such as Value 1 come back in each group, and
    // that key tells them apart.
    for (int g = 0; g < GROUP_SIZES.size(); ++g) {
        DocumentAttributeGroup group(database, lang);
        group.setLocalizedName(QStringLiteral("Group %1").arg(g + 1));
        group.setTypeCaracteristicValue(AttributeCaracteristicProperties::TYPE_TEXTE_VALUE);
        group.setPosition(g);
        if (!group.saveAndMarkAsUpdated())
            return false;
        groups << group.sqlId();
        for (int a = 0; a < GROUP_SIZES.at(g); ++a) {
            DocumentAttribute attribute(database, lang);
            attribute.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP, group.sqlId());
            attribute.setValue(TableAttributeLocalized::FIELD_LOCAL_NAME, QStringLiteral("Value %1").arg(a + 1));
            if (!attribute.saveAndMarkAsUpdated())
                return false;
        }
    }
    return true;
}

// A new product with stock management, linked to the groups; -1 on failure.
qint64 newProduct(const LocalSqlDatabase* database, qint64 lang, const QList<qint64>& groups, int number)
{
    // The product is saved first, as the links need its id; one link per group follows. Both kinds
    // of round make their product here before their clock starts, so neither time includes it.
    DocumentProduct product(database, lang);
    product.setValue(FormProduct::F_TYPE_PRODUCT, int(FormProduct::TYPE_PRODUCT_STANDARD));
    product.setValue(FormProduct::F_LOC_NAME, QStringLiteral("Benchmark shirt %1").arg(number));
    product.setValue(TableProduct::F_VAL_STOCK_ENABLED, true);
    if (!product.saveAndMarkAsUpdated())
        return -1;
    for (qint64 group : groups) {
        RelationRecord link(database);
        if (!link.linkDocToDoc(MarketDatabaseModel::DOCUMENT_PRODUCT, product.sqlId(),
                               MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP, group)
            || !link.saveAndMarkAsUpdated())
            return -1;
    }
    return product.sqlId();
}

// Ticks every attribute of the attribute dialog once it is shown, then confirms it.
void tickAllWhenShown()
{
    // Call this before the code that opens the dialog: a modal dialog holds its caller until it
    // closes, and the timer then fires from the dialog's own event loop. The timer is on the heap
    // because this function returns before the first tick.
    auto* timer = new QTimer;
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, [timer] {
        // Null while no modal widget is active, and also when the active one is of another type;
        // the timer then tries again a millisecond later.
        auto* dialog = qobject_cast<SelectAttributesDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before the dialog is touched, so that the work is done once. deleteLater is used
        // because this code runs inside the timer's own signal.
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

// The rows of a table whose `column` is one of `ids`, as read (every column).
QList<QSqlRecord> rowsOf(const LocalSqlDatabase* database, const Table* table, const QString& column,
                         const QList<qint64>& ids)
{
    QList<QSqlRecord> rows;
    // The ids are written into the statement as numbers, {3, 7} as IN (3,7), which avoids a bound
    // value for each of thousands. An empty list gives IN (), which SQLite accepts and which
    // matches no row.
    QStringList list;
    for (qint64 id : ids)
        list << QString::number(id);
    QSqlQuery query(database->database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT * FROM ") + table->sqlName() + QStringLiteral(" WHERE ") + column
                    + QStringLiteral(" IN (") + list.join(QLatin1Char(',')) + QStringLiteral(") ORDER BY ")
                    + table->fieldId()->sqlName()))
        std::fprintf(stderr, "%s\n", qPrintable(query.lastError().text()));
    while (query.next())
        rows << query.record();
    return rows;
}

// What one save of the editor wrote for a product: its combinations, their attribute links and
// their index rows (by combination id).
struct SavedRows
{
    QList<QSqlRecord> combinations;
    QList<QSqlRecord> links;
    // A combination without an index row has no entry here, and plainSave then writes none for its
    // copy.
    QHash<qint64, QString> indexTexts;
};

SavedRows savedRows(const LocalSqlDatabase* database, qint64 product)
{
    const NetSqlDatabase* model = database->base_modele();
    const Table* combination = model->getNsTable(TableDeclinaison::TABLE_NAME);
    const TableRelation* relation = GenericDocumentManager::searchTableRelation(
        model, MarketDatabaseModel::DOCUMENT_PROD_DECLINAISON, MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE);
    SavedRows saved;
    saved.combinations = rowsOf(database, combination,
                                combination->foreignKeyOnTable(TableProduct::TABLE_NAME)->sqlName(), {product});
    QList<qint64> ids;
    for (const QSqlRecord& row : qAsConst(saved.combinations))
        ids << row.value(combination->fieldId()->sqlName()).toLongLong();
    saved.links = rowsOf(database, relation, relation->fieldLinkTable(combination)->sqlName(), ids);
    QSqlQuery query(database->database());
    for (qint64 id : qAsConst(ids)) {
        query.prepare(QStringLiteral("SELECT doc_text FROM system_fts_index WHERE rowid = ?"));
        query.addBindValue(FullTextIndexerRequester::rowIdOf(MarketDatabaseModel::DOCUMENT_PROD_DECLINAISON, id));
        if (query.exec() && query.next())
            saved.indexTexts.insert(id, query.value(0).toString());
    }
    return saved;
}

// Plain bound inserts of a copy of `row` (new unid, the times now, `changed` columns replaced)
// and of its change-log row; the new row's id, -1 on failure.
class PlainWriter
{
public:
    // Build it inside the write transaction: the highest sequence is read once here and then
    // counted up in memory, so an entry added by another writer in between could take the same
    // number.
    explicit PlainWriter(const LocalSqlDatabase* database)
        : mDatabase(database->database())
        , mLog(mDatabase)
    {
        const Table* log = database->base_modele()->getTable(TableChangeLog::TABLE_NAME);
        // This order is the one in which copy() lists the values of a change-log entry; the two
        // must be changed together.
        QStringList columns;
        for (const QString& name : {TableChangeLog::F_TABLE, TableChangeLog::F_ROW_ID, TableChangeLog::F_UNID,
                                    TableChangeLog::F_OPERATION, TableChangeLog::F_TIME, TableChangeLog::F_SEQUENCE})
            columns << name;
        prepareInsert(mLog, log, columns);
        // COALESCE turns the null of an empty log into 0, so the first entry gets 1; after a
        // highest sequence of 41 it gets 42.
        QSqlQuery last(mDatabase);
        if (last.exec(QStringLiteral("SELECT COALESCE(MAX(") + log->getField(TableChangeLog::F_SEQUENCE)->sqlName()
                      + QStringLiteral("), 0) FROM ") + log->sqlName())
            && last.next())
            mSequence = last.value(0).toLongLong();
    }

    // Copies one row, then logs it. The plan made from the first row of a table serves for all
    // later ones, so they must have the same columns in the same order and the same keys in
    // `changed`.
    qint64 copy(const NetSqlTable* table, const QSqlRecord& row, const QHash<QString, QVariant>& changed, qint64 now)
    {
        // The statement and where each value comes from, once per table: the values are then
        // read by position, as a save binds them.
        Insert& insert = mInserts[table];
        if (!insert.query) {
            const QString idColumn = table->fieldId()->sqlName();
            const QString unidColumn = table->getField(NetSqlTable::FIELD_UNID_CREATION)->sqlName();
            const QString created = table->getField(NetSqlTable::RESERVED_TIME_CREATION)->sqlName();
            const QString modified = table->getField(NetSqlTable::RESERVED_TIME_MODIFICATION)->sqlName();
            QStringList columns;
            QStringList marks;
            for (int i = 0; i < row.count(); ++i) {
                const QString column = row.fieldName(i);
                // The id is left out so that the database gives a new one. Source positions still
                // count it: for columns id, product, unid the placeholders 0 and 1 read from
                // positions 1 and 2.
                if (column == idColumn)
                    continue;
                columns << column;
                marks << QStringLiteral("?");
                insert.sources << i;
                // The first test that holds wins: a unid or time column named in `changed` would
                // still get the new unid or the time now.
                insert.kinds << (column == unidColumn                      ? Insert::Unid
                                     : column == created || column == modified ? Insert::Now
                                     : changed.contains(column)              ? Insert::Changed
                                                                             : Insert::Copied);
                insert.columns << column;
            }
            insert.query = new QSqlQuery(mDatabase);
            insert.query->setForwardOnly(true);
            insert.query->prepare(QStringLiteral("INSERT INTO ") + table->sqlName() + QStringLiteral(" (")
                                  + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                                  + marks.join(QStringLiteral(", ")) + QStringLiteral(")"));
        }
        const QString unid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        QVariantList values;
        values.reserve(insert.sources.size());
        for (int i = 0; i < insert.sources.size(); ++i) {
            switch (insert.kinds.at(i)) {
            case Insert::Unid: values << unid; break;
            case Insert::Now: values << now; break;
            case Insert::Changed: values << changed.value(insert.columns.at(i)); break;
            case Insert::Copied: values << row.value(insert.sources.at(i)); break;
            }
        }
        if (!runInsert(*insert.query, values))
            return -1;
        // Read before the log insert: SQLite keeps the last inserted id per connection, and the
        // change-log row would replace it.
        const qint64 id = insert.query->lastInsertId().toLongLong();
        return runInsert(mLog, {table->name(), id, unid, 1, now, ++mSequence}) ? id : -1;
    }

    ~PlainWriter()
    {
        for (const Insert& insert : qAsConst(mInserts))
            delete insert.query;
    }

private:
    // What copy() keeps for one table. sources, kinds and columns run in parallel: entry i tells
    // how placeholder i is filled. A null query means that the table hasn't been met yet. The
    // destructor of PlainWriter frees the query.
    struct Insert
    {
        enum Kind { Copied, Changed, Unid, Now };
        QSqlQuery* query = nullptr;
        QVector<int> sources;
        QVector<Kind> kinds;
        QStringList columns;
    };
    QSqlDatabase mDatabase;
    QSqlQuery mLog;
    QHash<const NetSqlTable*, Insert> mInserts;
    qint64 mSequence = 0;
};

// The baseline: the saved rows copied for `product` in one plain transaction; its time in ms,
// -1 on failure.
double plainSave(const LocalSqlDatabase* database, const SavedRows& saved, qint64 product)
{
    const NetSqlDatabase* model = database->base_modele();
    const NetSqlTable* combination = model->getNsTable(TableDeclinaison::TABLE_NAME);
    const TableRelation* relation = GenericDocumentManager::searchTableRelation(
        model, MarketDatabaseModel::DOCUMENT_PROD_DECLINAISON, MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE);
    const QString productColumn = combination->foreignKeyOnTable(TableProduct::TABLE_NAME)->sqlName();
    const QString linkColumn = relation->fieldLinkTable(combination)->sqlName();
    const QString idColumn = combination->fieldId()->sqlName();
    // Names are looked up before the clock starts; the beginning of the transaction, the preparing
    // of the statements and the commit are inside the time.
    QElapsedTimer timer;
    timer.start();
    QSqlDatabase db = database->database();
    QSqlQuery begin(db);
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return -1;
    QSqlQuery index(db);
    index.prepare(QStringLiteral("INSERT INTO system_fts_index (rowid, doc_text) VALUES (?, ?)"));
    bool ok = true;
    {
        PlainWriter writer(database);
        // Old combination id to the id of its copy. The combinations go first to fill it, then the
        // links are turned to the copies: if 12 was copied as 4012, a link to 12 is written with
        // 4012.
        QHash<qint64, qint64> newIds;
        for (const QSqlRecord& row : saved.combinations) {
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            const qint64 id = writer.copy(combination, row, {{productColumn, product}}, now);
            const qint64 oldId = row.value(idColumn).toLongLong();
            newIds.insert(oldId, id);
            // A failure doesn't leave the loop, but ok stays false from then on: no link is copied
            // and the end is a rollback.
            ok = ok && id >= 0;
            if (saved.indexTexts.contains(oldId))
                ok = ok && runInsert(index, {FullTextIndexerRequester::rowIdOf(MarketDatabaseModel::DOCUMENT_PROD_DECLINAISON, id),
                                             saved.indexTexts.value(oldId)});
        }
        for (const QSqlRecord& row : saved.links) {
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            ok = ok && writer.copy(relation, row, {{linkColumn, newIds.value(row.value(linkColumn).toLongLong())}}, now) >= 0;
        }
    }
    QSqlQuery end(db);
    // After a failed copy the result is -1 even if the rollback itself works; a failed commit
    // gives -1 too.
    if (!end.exec(ok ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK")) || !ok)
        return -1;
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    prepareBenchRun();
    QApplication app(argc, argv);
    MarketDatabaseModel::initSettingsNexaDBForShop();
    // Text that isn't a number reads as 0 and ends the run with 1, as 0 or a negative count does.
    const int rounds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5;
    if (rounds <= 0)
        return 1;

    QTemporaryDir dir;
    ProjectShop* project = createBenchProject(dir);
    if (!project)
        return 1;
    const qint64 lang = project->langIds().first();
    const LocalSqlDatabase* database = project->activeLocalDB();
    QList<qint64> groups;
    if (!seedGroups(database, lang, groups)) {
        std::fprintf(stderr, "seeding failed\n");
        return 1;
    }
    std::printf("load average before: %s\n", qPrintable(benchLoadAverage()));

    QVector<double> generations, saves, reopens, plainSaves, ratios;
    // Filled once, by the first runOurs, and kept for the whole run, so the plain rounds write the
    // same set of rows each time.
    SavedRows template_;
    int number = 0;
    bool ok = true;
    auto runOurs = [&] {
        const qint64 id = newProduct(database, lang, groups, ++number);
        DocumentProduct product(database, lang);
        if (id < 0 || !product.load(id))
            return false;
        QElapsedTimer timer;
        timer.start();
        {
            FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
            auto* tab = frame.findChild<TabCombinationWidget*>();
            tickAllWhenShown();
            tab->addNewGeneratedDeclinaisons();
            // 8 x 5 x 10 x 10 = 4,000. This number is written out here, in the reopening and in
            // the last check of runOurs, so a change to GROUP_SIZES has to reach all three.
            if (tab->combinationCount() != 4000)
                return false;
            generations << timer.nsecsElapsed() / 1e6;
            timer.restart();
            // A true result isn't enough: the editor must also have no errors listed from that
            // save.
            if (!frame.saveProperties() || !frame.lastSaveErrors().isEmpty()) {
                std::fprintf(stderr, "save failed: %s\n", qPrintable(frame.lastSaveErrors().join(QLatin1Char('\n'))));
                return false;
            }
            saves << timer.nsecsElapsed() / 1e6;
        }
        // The first editor has been destroyed by now, and that isn't in any of the times.
        // Reopening counts the load from the database as well as the building of the new editor.
        timer.restart();
        {
            DocumentProduct stored(database, lang);
            stored.load(id);
            FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &stored);
            if (frame.findChild<TabCombinationWidget*>()->combinationCount() != 4000)
                return false;
            reopens << timer.nsecsElapsed() / 1e6;
        }
        if (template_.combinations.isEmpty())
            template_ = savedRows(database, id);
        return template_.combinations.size() == 4000;
    };
    auto runPlain = [&] {
        const qint64 id = newProduct(database, lang, groups, ++number);
        const double ms = id < 0 ? -1 : plainSave(database, template_, id);
        // Added even when it is -1; the false returned then ends the run before the value can
        // reach a ratio or a median.
        plainSaves << ms;
        return ms >= 0;
    };
    // Untimed: the first save in the process also loads the editor's code and prepares its
    // statements, and the baseline needs the rows of a save to copy.
    ok = runOurs() && runPlain();
    if (ok)
        std::printf("warm-up round (untimed): saved in %.0f ms, plain transaction %.0f ms\n", saves.takeLast(),
                    plainSaves.takeLast());
    // takeLast above removed the warm-up from the saves and the plain saves; these two lists still
    // hold its times, which would otherwise count in the medians.
    generations.clear();
    reopens.clear();
    for (int round = 0; round < rounds && ok; ++round) {
        // Each round starts with the other.
        if (round % 2 == 1)
            ok = runOurs() && runPlain();
        else
            ok = runPlain() && runOurs();
        if (ok) {
            // The last entry of both lists is this round's, whichever side ran first. 1,300 ms
            // against 1,000 ms gives 1.30, which still meets the target.
            ratios << saves.last() / plainSaves.last();
            std::printf("round %d: generated in %.0f ms, saved in %.0f ms, plain transaction %.0f ms (ratio %.2f), "
                        "reopened in %.0f ms (load %s)\n",
                        round + 1, generations.last(), saves.last(), plainSaves.last(), ratios.last(), reopens.last(),
                        qPrintable(benchLoadAverage()));
        }
    }
    if (!ok) {
        std::fprintf(stderr, "a round failed\n");
        return 1;
    }
    std::printf("rows of a save: %d combinations, %d attribute links, %d index rows, each row with its change-log row\n",
                int(template_.combinations.size()), int(template_.links.size()), int(template_.indexTexts.size()));
    const double save = benchMedian(saves);
    const double plain = benchMedian(plainSaves);
    // A sum of two medians, which may come from different rounds.
    const double generateAndSave = benchMedian(generations) + save;
    const double reopen = benchMedian(reopens);
    std::printf("save (median)              : %8.0f ms\n", save);
    std::printf("plain transaction (median) : %8.0f ms\n", plain);
    const double ratio = benchMedian(ratios);
    std::printf("ratio (median of the rounds): %6.2f x the plain transaction (target <= 1.3: %s); ratio of the medians %.2f\n",
                ratio, ratio <= 1.3 ? "met" : "MISSED", save / plain);
    std::printf("generation and save %.0f ms (< 2000 ms %s), reopen %.0f ms (< 1000 ms %s)\n", generateAndSave,
                generateAndSave < 2000 ? "met" : "MISSED", reopen, reopen < 1000 ? "met" : "MISSED");
    std::printf("peak memory (VmHWM): %.1f MB\n", peakMemoryKb() / 1024.0);
    std::printf("load average after: %s\n", qPrintable(benchLoadAverage()));
    project->closeProject();
    // A missed target shows in the printed text alone: the run ends with 0 once all rounds have
    // worked.
    return 0;
}
