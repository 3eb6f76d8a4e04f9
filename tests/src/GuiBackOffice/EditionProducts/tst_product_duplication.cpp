// The duplication of products set by set: each copy as the one-by-one copy makes it, row by row;
// and, in a catalogue of 100k products, 10k of them duplicated from the products list at the
// rate it prints, then again, stopped from its box's Stop, then by Escape: nothing copied, said so.
#include "RichProducts.h"
#include "ShopDb.h"
#include "ShopDocumentTypes.h"
#include "TestMain.h"

#include "DBView.h"
#include "DBViewModel.h"
#include "DBViewProducts.h"
#include "DocumentDuplicator.h"
#include "Errorable.h"
#include "ForeignKeyWalker.h"
#include "FrameEditionProducts.h"
#include "FullTextIndexerRequester.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LongWork.h"
#include "LogUtils.h"
#include "LongWorkProgress.h"
#include "NetSqlRecord.h"
#include "NetSqlTableLocalized.h"
#include "ProjectShop.h"
#include "SqlSession.h"
#include "SystemTables.h"
#include "TransactionSqlToken.h"

#include "Button.h"
#include "ConditionWait.h"
#include "DanglingRows.h"
#include "LongWorkBox.h"
#include "ManyProducts.h"
#include "MerchantClicks.h"
#include "ModalWidgets.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// The catalogue of the long duplication, and how many of its products are copied.
const int CATALOGUE = 100000;
const int DUPLICATED = 10000;
// A stop is answered within this (the work ended, its transaction rolled back): a stop not seen
// until the work's end (seconds), not the merchant's figure, which bench_duplication prints.
const int STOP_MS = 1500;

const NetSqlDatabase* catalogueModel()
{
    return db()->base_modele();
}

long long countOf(const QString& sql)
{
    QSqlQuery query(db()->database());
    return query.exec(sql) && query.next() ? query.value(0).toLongLong() : -1;
}

// What a copy is made of, independent of its row ids, unique ids and times: for each table the
// walk from its main row reaches (as the duplicator walks it), its rows' values as texts, sorted;
// a key to a row of the copy is written as that row's own values. Then its pending change entries
// and its keyword index text.
QStringList copyContent(const DocumentID& copy)
{
    SqlSession* session = SqlSession::get(db());
    ForeignKeyWalker walker(catalogueModel());
    const NetSqlTable* cartRows = catalogueModel()->getNsTable(TableOrderCartRow::TABLE_NAME);
    QList<ForeignKeyWalker::Row> rows;
    Errorable error;
    const auto step = [cartRows](const ForeignKeyWalker::Reference& reference) {
        return reference.isPlain() || reference.table == cartRows ? ForeignKeyWalker::Skip : ForeignKeyWalker::Follow;
    };
    const NetSqlTable* main = catalogueModel()->getNsTable(TableProduct::TABLE_NAME);
    if (!walker.walk(session, {main, copy.sqlId(), QString()}, step, nullptr, rows, &error))
        return {QStringLiteral("walk failed: ") + error.errorMessage()};
    QSet<QPair<QString, long long>> walked;
    for (const ForeignKeyWalker::Row& row : qAsConst(rows))
        walked.insert(qMakePair(row.table->name(), row.id));
    // The values of a row but its identity; keys to walked rows apart.
    const auto values = [&](const NetSqlTable* table, long long id, QStringList* keys) {
        QSqlQuery query(db()->database());
        query.exec(QStringLiteral("SELECT * FROM %1 WHERE %2 = %3").arg(table->sqlName(), table->fieldId()->sqlName()).arg(id));
        QStringList texts;
        if (!query.next())
            return QStringLiteral("missing");
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i) {
            const Field* field = nullptr;
            for (const Field* candidate : table->fields()) {
                if (candidate->sqlName() == record.fieldName(i))
                    field = candidate;
            }
            if (field && (field->role() == FieldRole::RowId || field->role() == FieldRole::Unid
                          || field->role() == FieldRole::TimeCreation || field->role() == FieldRole::TimeModification))
                continue;
            const QVariant value = record.value(i);
            if (field && field->isForeignKey() && walked.contains(qMakePair(field->foreignTableName(), value.toLongLong()))) {
                if (keys)
                    *keys << record.fieldName(i) + QStringLiteral("->") + field->foreignTableName() + QLatin1Char(':')
                            + value.toString();
                continue;
            }
            texts << record.fieldName(i) + QLatin1Char('=')
                    + (value.isNull() ? QStringLiteral("NULL")
                                      : value.type() == QVariant::ByteArray ? QString::fromLatin1(value.toByteArray().toHex())
                                                                            : value.toString());
        }
        return texts.join(QLatin1Char(' '));
    };
    QStringList content;
    for (const ForeignKeyWalker::Row& row : qAsConst(rows)) {
        QStringList keys;
        QString text = row.table->name() + QStringLiteral(": ") + values(row.table, row.id, &keys);
        for (const QString& key : qAsConst(keys)) {
            const QString target = key.section(QStringLiteral("->"), 1);
            const QString table = target.section(QLatin1Char(':'), 0, 0);
            text += QStringLiteral(" ") + key.section(QStringLiteral("->"), 0, 0) + QStringLiteral("->[")
                + values(catalogueModel()->getNsTable(table), target.section(QLatin1Char(':'), 1).toLongLong(), nullptr) + QLatin1Char(']');
        }
        // Its pending change, under its own unique id, and only one.
        const Table* log = catalogueModel()->getTable(TableChangeLog::TABLE_NAME);
        const auto logColumn = [log](const QString& name) { return log->getField(name)->sqlName(); };
        text += QStringLiteral(" changes=%1")
                    .arg(countOf(QStringLiteral("SELECT COUNT(*) FROM %1 l JOIN %2 r ON r.%3 = l.%4 AND r.%5 = l.%6 "
                                                "WHERE l.%7 = '%8' AND l.%9 = %10")
                                     .arg(log->sqlName(), row.table->sqlName(), row.table->fieldId()->sqlName(),
                                          logColumn(TableChangeLog::F_ROW_ID),
                                          row.table->getField(NetSqlTable::FIELD_UNID_CREATION)->sqlName(),
                                          logColumn(TableChangeLog::F_UNID), logColumn(TableChangeLog::F_TABLE), row.table->name(),
                                          logColumn(TableChangeLog::F_ROW_ID))
                                     .arg(row.id)));
        content << text;
    }
    content.sort();
    QSqlQuery index(db()->database());
    index.exec(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = %3")
                   .arg(FullTextIndexerRequester::COLUMN_TEXT, FullTextIndexerRequester::TABLE_NAME)
                   .arg(FullTextIndexerRequester::rowIdOf(PRODUCT, copy.sqlId())));
    content << QStringLiteral("index: ") + (index.next() ? index.value(0).toString() : QStringLiteral("none"));
    return content;
}

// Unique ids held by more than one row, over every synchronised table.
QStringList sharedUnids()
{
    QStringList shared;
    for (const Table* table : catalogueModel()->tables()) {
        if (!table->getField(NetSqlTable::FIELD_UNID_CREATION) || !table->fieldId())
            continue;
        QSqlQuery query(db()->database());
        query.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL AND %1 <> '' GROUP BY %1 HAVING COUNT(*) > 1")
                       .arg(table->getField(NetSqlTable::FIELD_UNID_CREATION)->sqlName(), table->sqlName()));
        while (query.next())
            shared << table->name() + QLatin1Char(' ') + query.value(0).toString();
    }
    return shared;
}

DocumentDuplicator productDuplicator()
{
    DocumentDuplicator duplicator(db());
    duplicator.setExcludeTableFromParcours({catalogueModel()->getNsTable(TableOrderCartRow::TABLE_NAME)});
    duplicator.setTablesCopiedUntilSent({catalogueModel()->getNsTable(TableModificationProductStock::TABLE_NAME),
                                         catalogueModel()->getNsTable(TableModificationDeclinaisonStock::TABLE_NAME)});
    duplicator.setFieldTextToChangeWhenCopy(catalogueModel()->getNsTableLocalized(TableProduct::TABLE_NAME)->getField(FormProduct::F_LOC_NAME),
                                            QStringLiteral("Copy (%1) of product %2"));
    duplicator.initDuplication();
    return duplicator;
}

Button* frameToolbarButton(FrameEditionProducts& frame, const QString& text)
{
    for (Button* button : frame.toolbarSecondary()->findChildren<Button*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// The lines the log has had since it held `earlier`.
QStringList linesSince(const QStringList& earlier)
{
    const QStringList recent = LogUtils::recentLines();
    const int last = earlier.isEmpty() ? -1 : recent.lastIndexOf(earlier.last());
    return recent.mid(last + 1);
}

// Once the list has read every row (`total` of them), selects the rows of `products`, which follow
// each other in the list's order (of their ids), as the merchant does: the first clicked, the last
// shift-clicked.
void selectInList(DBView* list, const QList<DocumentID>& products, int total)
{
    DBViewModel* rows = list->model();
    QTableView* table = list->tableView();
    // A reload after a duplication reads on: rows located before it ends are other products.
    TM_TRY_VERIFY(!rows->isReading() && rows->isCounted() && rows->totalRowCount() == total);
    const QSet<DocumentID> wanted(products.begin(), products.end());
    int top = -1;
    int bottom = -1;
    for (int row = 0; rows->ensureRowFetched(row); ++row) {
        if (!wanted.contains(rows->documentId(row)))
            continue;
        top = top < 0 ? row : top;
        bottom = row;
    }
    QCOMPARE(bottom - top + 1, products.size());
    const QModelIndex first = rows->index(top, 1);
    const QModelIndex last = rows->index(bottom, 1);
    // The rows fetched laid out, then the first one scrolled to.
    QCoreApplication::processEvents();
    table->scrollTo(first);
    TM_TRY_VERIFY(table->viewport()->rect().contains(table->visualRect(first).center()));
    QVERIFY(merchantClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(first).center()));
    if (bottom != top) {
        table->scrollTo(last);
        TM_TRY_VERIFY(table->viewport()->rect().contains(table->visualRect(last).center()));
        QVERIFY(merchantClick(table->viewport(), Qt::LeftButton, Qt::ShiftModifier, table->visualRect(last).center()));
    }
    TM_TRY_VERIFY(list->selectedDocIds().size() == products.size());
    const QList<DocumentID> chosen = list->selectedDocIds();
    QCOMPARE(QSet<DocumentID>(chosen.begin(), chosen.end()), wanted);
}

// The products whose name (in any language) starts with `prefix`, by id.
QSet<DocumentID> copiesNamed(const QString& prefix)
{
    const NetSqlTableLocalized* names = catalogueModel()->getNsTableLocalized(TableProduct::TABLE_NAME);
    QSqlQuery query(db()->database());
    query.prepare(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE substr(%3, 1, length(?)) = ?")
                      .arg(names->fieldMainId()->sqlName(), names->sqlName(), names->getField(FormProduct::F_LOC_NAME)->sqlName()));
    query.addBindValue(prefix);
    query.addBindValue(prefix);
    QSet<DocumentID> found;
    if (query.exec()) {
        while (query.next())
            found.insert(DocumentID(PRODUCT, query.value(0).toLongLong()));
    }
    return found;
}

// Clicks Duplicate, answers Yes when asked, and gives the text of the warning that follows (Ok
// clicked), if any.
QString duplicateFromToolbar(Button* duplicate, bool asked)
{
    QString warning;
    const auto warned = [&warning](QMessageBox* box) {
        warning = box->text();
        merchantClick(box->button(QMessageBox::Ok));
    };
    if (asked) {
        onNextModal<QMessageBox>([warned](QMessageBox* box) {
            merchantClick(box->button(QMessageBox::Yes));
            onNextModal<QMessageBox>(warned);
        });
    } else {
        onNextModal<QMessageBox>(warned);
    }
    merchantClick(duplicate);
    return warning;
}

} // namespace

class TestProductDuplication : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void setCopyIsTheOneByOneCopy();
    void productThatFailsIsSkipped();
    void copiesShownAndSelectedAtOnce_data();
    void copiesShownAndSelectedAtOnce();
    void manyFromTheListThenStopped();

private:
    QTemporaryDir mFolder;
    RichProducts mSeeder;
};

void TestProductDuplication::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(mFolder.isValid());
    QString why;
    QVERIFY2(mSeeder.openShop(mFolder.path(), &why), qPrintable(why));
}

void TestProductDuplication::cleanupTestCase()
{
    Project::instance()->closeProject();
}

void TestProductDuplication::cleanup()
{
    verifyNoDanglingRows();
}

// Products with everything that hangs on them, two of the same name, one with a stock change the
// shop has acknowledged: copied one by one, then set by set (each run rolled back after it is
// read), their copies hold the same rows.
void TestProductDuplication::setCopyIsTheOneByOneCopy()
{
    QList<DocumentID> sources;
    for (const QString& name : {"Oak table", "Oak chair", "Oak table"}) {
        const long long id = mSeeder.seed(name);
        QVERIFY2(id >= 0, qPrintable(name));
        sources << DocumentID(PRODUCT, id);
    }
    const NetSqlTable* changes = catalogueModel()->getNsTable(TableModificationProductStock::TABLE_NAME);
    QSqlQuery sent(db()->database());
    QVERIFY(sent.exec(QStringLiteral("SELECT %1 FROM %2 WHERE sqlid_fk_product_id = %3")
                          .arg(changes->fieldId()->sqlName(), changes->sqlName())
                          .arg(sources.at(1).sqlId())));
    QVERIFY(sent.next());
    QVERIFY(NetSqlRecord::writeServerState(db(), changes, sent.value(0).toLongLong(), 71, 9));
    sent.finish();

    QList<QStringList> oneByOne;
    QList<QStringList> setBySet;
    for (bool set : {false, true}) {
        TransactionSqlToken token(db(), QStringLiteral("compared copy"));
        QVERIFY(token.isActive());
        DocumentDuplicator duplicator = productDuplicator();
        QList<DocumentID> copies;
        if (set) {
            QList<DocumentID> missing;
            QVERIFY2(duplicator.duplicateDocs(sources, copies, missing), qPrintable(duplicator.lastError()));
            QCOMPARE(missing, QList<DocumentID>());
        } else {
            for (const DocumentID& source : sources) {
                DocumentID copy;
                QVERIFY2(duplicator.duplicateDoc(source, copy), qPrintable(duplicator.lastError()));
                copies << copy;
            }
        }
        QCOMPARE(copies.size(), sources.size());
        QCOMPARE(duplicator.duplicatedIds(), copies);
        Errorable error;
        QVERIFY2(FullTextIndexerRequester::flushPending(SqlSession::get(db()), &error), qPrintable(error.errorMessage()));
        QCOMPARE(sharedUnids(), QStringList());
        verifyNoDanglingRows();
        for (const DocumentID& copy : qAsConst(copies))
            (set ? setBySet : oneByOne) << copyContent(copy);
    }
    QCOMPARE(setBySet.size(), oneByOne.size());
    for (int i = 0; i < oneByOne.size(); ++i) {
        QVERIFY2(oneByOne.at(i).size() > 10, qPrintable(oneByOne.at(i).join(QLatin1Char('\n'))));
        QCOMPARE(setBySet.at(i), oneByOne.at(i));
    }
    // The second copy of a name is numbered on.
    QVERIFY(oneByOne.at(2).join(QLatin1Char('\n')).contains(QStringLiteral("Copy (2) of product Oak table")));
}

// Five products selected in the list, one of which can't be copied (a rule of the file refuses its
// copy's name): the four others are copied and selected, the list counts them, and it is named with
// what could not be copied and why, in words; SQLite's own text is in the log, not on screen.
void TestProductDuplication::productThatFailsIsSkipped()
{
    const QStringList names{"Linen shirt", "Wool scarf", "Uncopyable lamp", "Oak stool", "Silk tie"};
    QList<DocumentID> sources;
    for (const QString& name : names) {
        const long long id = mSeeder.seed(name);
        QVERIFY2(id >= 0, qPrintable(name));
        sources << DocumentID(PRODUCT, id);
    }
    const NetSqlTableLocalized* localized = catalogueModel()->getNsTableLocalized(TableProduct::TABLE_NAME);
    QSqlQuery trigger(db()->database());
    QVERIFY2(trigger.exec(QStringLiteral("CREATE TRIGGER tst_uncopyable BEFORE INSERT ON %1 WHEN NEW.%2 LIKE '%of product Uncopyable%' "
                                         "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")
                              .arg(localized->sqlName(), localized->getField(FormProduct::F_LOC_NAME)->sqlName())),
             qPrintable(trigger.lastError().text()));
    const auto dropTrigger = qScopeGuard([] { QSqlQuery(db()->database()).exec(QStringLiteral("DROP TRIGGER tst_uncopyable")); });
    const QString countProducts = QStringLiteral("SELECT COUNT(*) FROM ") + catalogueModel()->getNsTable(TableProduct::TABLE_NAME)->sqlName();
    const long long before = countOf(countProducts);

    FrameEditionProducts frame(nullptr);
    QVERIFY(showOnScreen(&frame));
    DBView* list = frame.viewProducts()->dbView();
    selectInList(list, sources, int(before));
    if (QTest::currentTestFailed())
        return;
    const QStringList earlier = LogUtils::recentLines();
    const QString warning = duplicateFromToolbar(frameToolbarButton(frame, FrameEditionProducts::tr("Duplicate selected products")), true);

    QVERIFY2(warning.contains(QStringLiteral("Product %1 \"Uncopyable lamp\": its names and descriptions could not be copied "
                                             "(a rule of the project's file refused it)")
                                  .arg(sources.at(2).sqlId())),
             qPrintable(warning));
    for (const QString& technical : {QStringLiteral("refused by the test"), QStringLiteral("Unable to"), localized->name(),
                                     localized->sqlName()})
        QVERIFY2(!warning.contains(technical), qPrintable(warning));
    QVERIFY2(linesSince(earlier).join(QLatin1Char('\n')).contains(QStringLiteral("refused by the test")),
             qPrintable(linesSince(earlier).join(QLatin1Char('\n'))));
    for (const QString& name : names)
        QCOMPARE(warning.contains(name), name == names.at(2));
    QCOMPARE(countOf(countProducts), before + 4);
    const QSet<DocumentID> copies = copiesNamed(QStringLiteral("Copy (1) of product "));
    QCOMPARE(copies.size(), 4);
    QVERIFY(copiesNamed(QStringLiteral("Copy (1) of product Uncopyable")).isEmpty());
    DBViewModel* rows = list->model();
    TM_TRY_VERIFY(!rows->isReading() && rows->totalRowCount() == before + 4);
    const QList<DocumentID> selected = list->selectedDocIds();
    QCOMPARE(QSet<DocumentID>(selected.begin(), selected.end()), copies);
}

void TestProductDuplication::copiesShownAndSelectedAtOnce_data()
{
    QTest::addColumn<int>("count");
    // Every product of the list selected by Ctrl+A, else the products added.
    QTest::addColumn<bool>("selectAll");
    // A keyword typed in the list's search first, which the products and their copies hold.
    QTest::addColumn<QString>("search");
    // The list sorted by name first (its header clicked).
    QTest::addColumn<bool>("byName");
    QTest::newRow("10 products") << 10 << false << QString() << false;
    QTest::newRow("1,000 products") << 1000 << false << QString() << false;
    QTest::newRow("every product, Ctrl+A") << 13 << true << QString() << false;
    QTest::newRow("every product found, Ctrl+A") << 13 << true << QStringLiteral("produit") << false;
    QTest::newRow("every product by name, Ctrl+A") << 13 << true << QString() << true;
}

// Products selected in the open list and duplicated: once the work ends, the list counts every
// copy, selects all of them and shows as many of them as it holds, from the first, without being
// opened again.
void TestProductDuplication::copiesShownAndSelectedAtOnce()
{
    QFETCH(int, count);
    QFETCH(bool, selectAll);
    QFETCH(QString, search);
    QFETCH(bool, byName);
    const int added = count;
    const NetSqlTable* products = catalogueModel()->getNsTable(TableProduct::TABLE_NAME);
    const QString countProducts = QStringLiteral("SELECT COUNT(*) FROM ") + products->sqlName();
    const long long before = countOf(countProducts);
    QString why;
    QVERIFY2(insertManyProducts(db(), ProjectShop::instance()->langIds(), count, &why), qPrintable(why));
    QList<DocumentID> sources;
    {
        QSqlQuery query(db()->database());
        QVERIFY(query.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1 DESC LIMIT %3").arg(products->fieldId()->sqlName(), products->sqlName()).arg(count)));
        while (query.next())
            sources.prepend(DocumentID(PRODUCT, query.value(0).toLongLong()));
    }

    FrameEditionProducts frame(nullptr);
    QVERIFY(showOnScreen(&frame));
    DBView* list = frame.viewProducts()->dbView();
    // The products the search finds: those named "Produit ...", these and earlier ones.
    const NetSqlTableLocalized* names = catalogueModel()->getNsTableLocalized(TableProduct::TABLE_NAME);
    const long long found = search.isEmpty() ? before + added
                                             : countOf(QStringLiteral("SELECT COUNT(DISTINCT %1) FROM %2 WHERE %3 LIKE '%Produit%'")
                                                           .arg(names->fieldMainId()->sqlName(), names->sqlName(),
                                                                names->getField(FormProduct::F_LOC_NAME)->sqlName()));
    if (!search.isEmpty()) {
        QLineEdit* field = frame.viewProducts()->searchLineEdit();
        QVERIFY(merchantClick(field));
        QTest::keyClicks(field, search);
    }
    DBViewModel* rows = list->model();
    QTableView* table = list->tableView();
    if (byName) {
        TM_TRY_VERIFY(!rows->isReading());
        QHeaderView* header = table->horizontalHeader();
        QVERIFY(merchantClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2)));
        TM_TRY_VERIFY(header->sortIndicatorSection() == 1 && !rows->isReading());
    }
    const long long listed = found;
    if (selectAll) {
        TM_TRY_VERIFY(!rows->isReading() && rows->isCounted() && rows->totalRowCount() == listed);
        QVERIFY(merchantClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(rows->index(0, 1)).center()));
        QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
        count = int(listed);
        TM_TRY_VERIFY(list->selectedCount() == count);
    } else {
        selectInList(list, sources, int(found));
        if (QTest::currentTestFailed())
            return;
    }
    const QString warning =
        duplicateFromToolbar(frameToolbarButton(frame, FrameEditionProducts::tr("Duplicate selected products")), count > 1);
    QCOMPARE(warning, QString());
    QCOMPARE(countOf(countProducts), before + added + count);
    // The copies: the products made after the sources.
    QSet<DocumentID> copies;
    {
        QSqlQuery query(db()->database());
        QVERIFY(query.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %1 > %3").arg(products->fieldId()->sqlName(), products->sqlName()).arg(sources.last().sqlId())));
        while (query.next())
            copies.insert(DocumentID(PRODUCT, query.value(0).toLongLong()));
    }
    QCOMPARE(copies.size(), count);

    TM_TRY_VERIFY(!rows->isReading());
    QCOMPARE(rows->totalRowCount(), int(listed + count));
    QCOMPARE(list->selectedCount(), count);
    const QList<DocumentID> selected = list->selectedDocIds();
    QCOMPARE(QSet<DocumentID>(selected.begin(), selected.end()), copies);
    // The first copy in view.
    const int current = list->currentRow();
    QVERIFY(copies.contains(rows->documentId(current)));
    QVERIFY(table->viewport()->rect().intersects(table->visualRect(rows->index(current, 1))));
    // The copies follow each other in the list: as many of them in view as it holds, not the
    // current one alone at its edge (the rows above it, the list's top before, kept in view).
    const QRect view = table->viewport()->rect();
    const int holds = qMax(1, view.height() / table->verticalHeader()->defaultSectionSize());
    const auto copiesInView = [&]() {
        int inView = 0;
        for (int row = table->rowAt(0); row >= 0 && row < rows->rowCount(); ++row) {
            if (!view.contains(table->visualRect(rows->index(row, 1)).center()))
                break;
            inView += copies.contains(rows->documentId(row)) ? 1 : 0;
        }
        return inView;
    };
    TM_TRY_COMPARE(copiesInView(), qMin(count, holds));
    // Its whole name in its tooltip.
    const QString name = rows->index(current, 1).data().toString();
    QVERIFY2(name.startsWith(QStringLiteral("Copy (")), qPrintable(name));
    QCOMPARE(rows->index(current, 1).data(Qt::ToolTipRole).toString(), name);
}

// 10k products of a catalogue of 100k selected in the list and duplicated as the merchant does:
// the rate printed; then again, its box's Stop clicked, then Escape pressed: nothing copied, said so.
void TestProductDuplication::manyFromTheListThenStopped()
{
    const NetSqlTable* products = catalogueModel()->getNsTable(TableProduct::TABLE_NAME);
    const long long earlier = countOf(QStringLiteral("SELECT MAX(%1) FROM %2").arg(products->fieldId()->sqlName(), products->sqlName()));
    QString why;
    QVERIFY2(insertManyProducts(db(), ProjectShop::instance()->langIds(), CATALOGUE, &why), qPrintable(why));
    QList<DocumentID> selected;
    {
        // The first of the catalogue.
        QSqlQuery query(db()->database());
        QVERIFY(query.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %1 > %3 ORDER BY %1 LIMIT %4")
                               .arg(products->fieldId()->sqlName(), products->sqlName())
                               .arg(earlier)
                               .arg(DUPLICATED)));
        while (query.next())
            selected << DocumentID(PRODUCT, query.value(0).toLongLong());
    }
    QCOMPARE(selected.size(), DUPLICATED);
    const QString countProducts = QStringLiteral("SELECT COUNT(*) FROM ") + products->sqlName();
    const QString countChanges = QStringLiteral("SELECT COUNT(*) FROM ") + catalogueModel()->getTable(TableChangeLog::TABLE_NAME)->sqlName();

    LongWorkProgress::install();
    FrameEditionProducts frame(nullptr);
    frame.show();
    DBViewProducts* view = frame.viewProducts();
    Button* duplicate = frameToolbarButton(frame, FrameEditionProducts::tr("Duplicate selected products"));
    QVERIFY(duplicate);
    DBViewModel* rows = view->dbView()->model();
    TM_TRY_VERIFY(!rows->isReading() && rows->isCounted());
    int listed = rows->totalRowCount();
    QVERIFY(listed >= CATALOGUE);
    enum class End { Finished, StopClicked, EscapePressed };
    for (End end : {End::Finished, End::StopClicked, End::EscapePressed}) {
        const bool stopped = end != End::Finished;
        // The first of them clicked, the last one shift-clicked: one range of the list.
        selectInList(view->dbView(), selected, listed);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(duplicate->isEnabled(), 30000);
        const long long before = countOf(countProducts);
        const long long changesBefore = countOf(countChanges);
        QElapsedTimer run;
        qint64 stopMs = -1;
        QString told;
        // Yes to the question; then, stopping, Stop once the work is well under way.
        QTimer poll;
        bool answered = false;
        bool stopClicked = false;
        QElapsedTimer stop;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!answered && box && box->button(QMessageBox::Yes)) {
                answered = true;
                run.start();
                merchantClick(box->button(QMessageBox::Yes));
                return;
            }
            QWidget* work = shownLongWorkBox();
            auto* stopButton = work ? work->findChild<QPushButton*>(QStringLiteral("longWorkStop")) : nullptr;
            if (stopped && !stopClicked && stopButton && stopButton->isVisible() && stopButton->isEnabled()
                && run.elapsed() > 200) {
                stopClicked = true;
                stop.start();
                if (end == End::StopClicked)
                    merchantClick(stopButton);
                else
                    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : work, Qt::Key_Escape);
                return;
            }
            if (stopClicked && stopMs < 0 && !LongWork::isRunning())
                stopMs = stop.elapsed();
            if (box && box->button(QMessageBox::Ok) && told.isEmpty()) {
                told = box->text();
                merchantClick(box->button(QMessageBox::Ok));
            }
        });
        poll.start();
        const QStringList earlier = LogUtils::recentLines();
        QVERIFY(duplicate->isVisible() && duplicate->isEnabled());
        merchantClick(duplicate);
        const qint64 ran = run.elapsed();
        QTRY_VERIFY_WITH_TIMEOUT(!stopped || !told.isEmpty(), 10000);
        poll.stop();
        QVERIFY(answered);
        if (!stopped) {
            QCOMPARE(countOf(countProducts), before + DUPLICATED);
            // Each copy and its localized rows have their change entry.
            QCOMPARE(countOf(countChanges), changesBefore + DUPLICATED * (1 + ProjectShop::instance()->langIds().size()));
            qInfo("duplication of %d products in a catalogue of %d: %lld ms, %.0f products a second", DUPLICATED, CATALOGUE,
                  ran, DUPLICATED * 1000.0 / qMax<qint64>(1, ran));
            QTRY_COMPARE_WITH_TIMEOUT(view->dbView()->selectedDocIds().size(), DUPLICATED, 30000);
            listed += DUPLICATED;
        } else {
            QVERIFY(stopClicked);
            qInfo("stopped %lld ms after the %s, %lld ms into the work", stopMs, end == End::StopClicked ? "click" : "key", ran);
            QVERIFY2(stopMs >= 0 && stopMs <= STOP_MS, qPrintable(QString::number(stopMs)));
            QCOMPARE(told, DBViewProducts::tr("The duplication was stopped: no product was copied."));
            QCOMPARE(countOf(countProducts), before);
            QCOMPARE(countOf(countChanges), changesBefore);
            // The stop is logged once, in words, at the information level; nothing as an error.
            const QStringList logged = linesSince(earlier);
            const QStringList said = logged.filter(QStringLiteral(" [1] ")).filter(
                QStringLiteral("duplication of %1 products stopped after").arg(DUPLICATED));
            QCOMPARE(said.size(), 1);
            QVERIFY2(said.first().contains(QStringLiteral("nothing copied")), qPrintable(said.first()));
            QCOMPARE(logged.filter(QStringLiteral(" [2] ")), QStringList());
            // Its saves roll back cleanly, at whatever point the stop came.
            QCOMPARE(logged.filter(QStringLiteral("savepoint"), Qt::CaseInsensitive), QStringList());
            QCOMPARE(logged.filter(QStringLiteral("can't roll back")), QStringList());
        }
    }

    // In a list too long to be read while the GUI waits, three products picked by Ctrl+clicks on
    // the screen shown: their copies are counted, selected and shown at once.
    TM_TRY_VERIFY(!rows->isReading() && rows->isCounted() && rows->totalRowCount() == listed);
    QTableView* table = view->dbView()->tableView();
    table->scrollToTop();
    QList<DocumentID> picked;
    for (int row : {1, 3, 5}) {
        QVERIFY(merchantClick(table->viewport(), Qt::LeftButton, row == 1 ? Qt::NoModifier : Qt::ControlModifier,
                              table->visualRect(rows->index(row, 1)).center()));
        picked << rows->documentId(row);
    }
    TM_TRY_VERIFY(view->dbView()->selectedDocIds() == picked);
    const long long lastId = countOf(QStringLiteral("SELECT MAX(%1) FROM %2").arg(products->fieldId()->sqlName(), products->sqlName()));
    QCOMPARE(duplicateFromToolbar(duplicate, true), QString());
    QSet<DocumentID> copies;
    {
        QSqlQuery query(db()->database());
        QVERIFY(query.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %1 > %3").arg(products->fieldId()->sqlName(), products->sqlName()).arg(lastId)));
        while (query.next())
            copies.insert(DocumentID(PRODUCT, query.value(0).toLongLong()));
    }
    QCOMPARE(copies.size(), 3);
    TM_TRY_VERIFY(!rows->isReading());
    QCOMPARE(rows->totalRowCount(), listed + 3);
    const QList<DocumentID> chosen = view->dbView()->selectedDocIds();
    QCOMPARE(QSet<DocumentID>(chosen.begin(), chosen.end()), copies);
    QVERIFY(copies.contains(view->dbView()->currentDocId()));
    const QModelIndex current = rows->index(view->dbView()->currentRow(), 1);
    QVERIFY(table->viewport()->rect().intersects(table->visualRect(current)));
}

TM_REGISTER_TEST(TestProductDuplication);

#include "tst_product_duplication.moc"
