/*
 * Shows the shop's products as a list, opens the editor on them, and removes or duplicates the
 * selected ones. The columns draw on SQL texts and small display functions, among them a price
 * with tax worked out from a "price rate" text. A duplication goes from the selection through
 * runDuplication(), which chooses the thread, to duplicateProducts(), which copies everything in
 * one transaction. The ids of the copies then wait in mIdsToSelect until the reloaded list has
 * been read. A second entry, staticRunTaskDuplicationProcess(), does the same copying for a
 * Thread, with its input and results in a map.
 */
#include "DBViewProducts.h"

#include "AdvancedSearchDialogProducts.h"
#include "AdvancedSearchPropertiesProducts.h"
#include "ColumnDef.h"
#include "CurrencyUtils.h"
#include "DBView.h"
#include "DBViewHeader.h"
#include "DBViewModel.h"
#include "Document.h"
#include "DocumentDef.h"
#include "DocumentDuplicator.h"
#include "DocumentGlobalShopParameters.h"
#include "DocumentProductRequester.h"
#include "FormProduct.h"
#include "FrameEditOneProduct.h"
#include "FullTextIndexerRequester.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LangManager.h"
#include "LangRecord.h"
#include "LocalSqlDatabase.h"
#include "LocalizedMessage.h"
#include "LogUtils.h"
#include "LongWork.h"
#include "MarketDatabaseModel.h"
#include "MessageBoxDravo.h"
#include "ModelViewIndexDef.h"
#include "ModuleTaxRule.h"
#include "NetSqlDatabase.h"
#include "NetSqlTableLocalized.h"
#include "NewProductDialog.h"
#include "ProductPrices.h"
#include "Project.h"
#include "SqlSession.h"
#include "SqliteFailure.h"
#include "SqliteQueryMultiThread.h"
#include "StockDataRecord.h"
#include "TableDeclinaison.h"
#include "TableDeclinaisonStock.h"
#include "TableModificationDeclinaisonStock.h"
#include "TableModificationProductStock.h"
#include "TableOrderCartRow.h"
#include "TableProduct.h"
#include "TableProductDemat.h"
#include "TableProductStock.h"
#include "TableRelation.h"
#include "TableRelationProductCaracteristic.h"
#include "TableResourceFile.h"
#include "Thread.h"
#include "TransactionSqlToken.h"
#include "UnattendedClose.h"
#include "WidgetKitFileResources.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QPixmap>
#include <QPixmapCache>
#include <QPushButton>
#include <QSqlQuery>
#include <QThread>

#include <cmath>

namespace {

// The entries of staticRunTaskDuplicationProcess()'s map: the ids come in, the copies' ids and the
// lines about products not copied go out.
const QString KEY_IDS = QStringLiteral("ids");
const QString KEY_RESULT = QStringLiteral("result");
const QString KEY_FAILED = QStringLiteral("failed");

QString defaultProductImagePath()
{
    return QStringLiteral(":/edition_products/default_product_image.png");
}

// The online / offline mark, read from its file once (each list showed it read again).
QPixmap checkIcon(bool checked)
{
    // The bool is written as a number, so the two marks are kept under "tm_list_check_0" and
    // "tm_list_check_1".
    const QString key = QStringLiteral("tm_list_check_%1").arg(checked);
    QPixmap icon;
    if (!QPixmapCache::find(key, &icon)) {
        icon = QPixmap(WidgetKitFileResources::iconCheck(checked));
        // An icon that could not be read is not kept, so the next call tries its file again.
        if (!icon.isNull())
            QPixmapCache::insert(key, icon);
    }
    return icon;
}

// The product's price and the rate of its tax rule in the shop's own zone (`rates`, as the
// product editor prices it), "price rate", NULL when that rate is not known. Empty when no tax
// rule gives any rate. Only ids and rates computed here enter the text.
QString sqlPriceWithTax(const LocalSqlDatabase* database, const ModuleTaxRule::ShopZoneRates& rates)
{
    // A link of this chain that is missing makes the next one null, and the test below then
    // answers for all of them with an empty text, which leaves the price with tax out of the list.
    const NetSqlDatabase* model = database ? database->base_modele() : nullptr;
    const DocumentDef* definition = model ? model->documentDef(MarketDatabaseModel::DOCUMENT_PRODUCT) : nullptr;
    const auto* table = definition ? dynamic_cast<const TableProduct*>(definition->mainTable()) : nullptr;
    const Field* price = table ? table->getField(FormProduct::F_PRICE) : nullptr;
    if (!price || !table->fieldTaxRule() || !table->fieldId() || !rates.anyKnown())
        return QString();
    // A negative rate stands for an unknown one. Seventeen significant digits are enough to read
    // the same double back from the text.
    const auto rateText = [](double rate) {
        return rate >= 0 ? QString::number(rate, 'g', 17) : QStringLiteral("NULL");
    };
    // Rule 3 at 20 and rule 5 with no known rate add " WHEN 3 THEN 20 WHEN 5 THEN NULL". A product
    // whose rule is not listed takes the default rate by ELSE. In SQL a text joined to NULL is
    // NULL, so an unknown rate makes the whole "price rate" NULL, not half a text.
    QString cases;
    for (const Document& rule : rates.rules)
        cases += QStringLiteral(" WHEN ") + QString::number(rule.sqlId()) + QStringLiteral(" THEN ")
            + rateText(rates.rates.value(rule.sqlId(), -1));
    // The column's text turns "price rate" into the price with tax by ProductPrices::priceWithTax
    // (priceWithTaxOfSql).
    return QStringLiteral("select ") + price->sqlNameWithTable() + QStringLiteral(" || ' ' || (CASE ")
        + table->fieldTaxRule()->sqlNameWithTable() + cases + QStringLiteral(" ELSE ")
        + rateText(rates.defaultRate) + QStringLiteral(" END) from ") + table->sqlName()
        + QStringLiteral(" where ") + table->fieldId()->sqlNameWithTable() + QStringLiteral(" = %id%");
}

// The price with tax of sqlPriceWithTax()'s "price rate"; NaN when it is no such text.
double priceWithTaxOfSql(const QVariant& value)
{
    // "12.5 20" gives the price 12.5 and the rate 20. Any other number of parts, or a part that is
    // no number, gives NaN. The C locale is used because the numbers were written with a point,
    // whatever the merchant's language.
    const QStringList parts = value.toString().split(QLatin1Char(' '));
    bool priceRead = false;
    bool rateRead = false;
    const double price = parts.size() == 2 ? QLocale::c().toDouble(parts.first(), &priceRead) : 0.0;
    const double rate = parts.size() == 2 ? QLocale::c().toDouble(parts.last(), &rateRead) : 0.0;
    return priceRead && rateRead ? ProductPrices::priceWithTax(price, rate) : std::nan("");
}

// The name of the product `id` in the program's language, else in the first language it has one;
// on the calling thread's connection.
QString productName(const LocalSqlDatabase* database, const DocumentID& id)
{
    // The database is used unchecked here: the caller must pass one that is not null.
    const NetSqlTableLocalized* localized = database->base_modele()->getNsTableLocalized(TableProduct::TABLE_NAME);
    const Field* name = localized ? localized->getField(FormProduct::F_LOC_NAME) : nullptr;
    SqlSession* session = name ? SqlSession::get(database) : nullptr;
    // The comparison in ORDER BY is 1 for the program's language and 0 for others, so DESC puts
    // that language first and the rest follow by id. With names in languages 1, 3 and 7, a program
    // in 3 gets the name in 3, and a program in 5 gets the one in 1. Empty and NULL names are both
    // left out by the <> test.
    QSqlQuery* query = session ? session->prepared(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %1 <> '' ORDER BY %4 = ? DESC, %4 LIMIT 1")
                                                       .arg(name->sqlName(), localized->sqlName(), localized->fieldMainId()->sqlName(),
                                                            localized->fieldLang()->sqlName()))
                               : nullptr;
    if (!query)
        return QString();
    QueryFinisher finisher(query);
    query->bindValue(0, id.sqlId());
    query->bindValue(1, GlobalNexaDBEventDispatcher::currentIdLang());
    return SqlSession::exec(query, nullptr, QStringLiteral("name of a product")) && query->next() ? query->value(0).toString()
                                                                                                 : QString();
}

// What of a product the rows of `table` hold, in the merchant's words; empty when no one table
// is known.
QString copiedPart(const Table* table)
{
    if (!table)
        return QString();
    // Tables known by name are tested before the general relation test near the end, so that the
    // characteristics keep their own wording.
    const QString name = table->name();
    if (name == TableProduct::TABLE_NAME)
        return DBViewProducts::tr("the product itself");
    if (name == NetSqlDatabase::localizedTableName(TableProduct::TABLE_NAME))
        return DBViewProducts::tr("its names and descriptions");
    if (name == TableDeclinaison::TABLE_NAME || name == NetSqlDatabase::localizedTableName(TableDeclinaison::TABLE_NAME)
        || name == TableDeclinaisonStock::TABLE_NAME || name == TableModificationDeclinaisonStock::TABLE_NAME)
        return DBViewProducts::tr("its combinations");
    if (name == TableProductStock::TABLE_NAME || name == TableModificationProductStock::TABLE_NAME)
        return DBViewProducts::tr("its stock");
    if (name == TableRelationProductCaracteristic::TABLE_NAME)
        return DBViewProducts::tr("its characteristics");
    if (dynamic_cast<const TableResourceFile*>(table) || name == TableProductDemat::TABLE_NAME)
        return DBViewProducts::tr("its images and files");
    if (dynamic_cast<const TableRelation*>(table))
        return DBViewProducts::tr("its links to categories and other records");
    return DBViewProducts::tr("part of its records");
}

// The products not copied, one line each (the first MAX_LINES of them), for the merchant: what
// could not be copied and why, in words (the failure's own text is in the log).
QStringList notCopiedLines(const DBViewProducts::DuplicationResult& result)
{
    static const int MAX_LINES = 20;
    QStringList lines;
    for (const DBViewProducts::FailedCopy& failure : result.failed) {
        const QString part = copiedPart(failure.table);
        const QString why = SqliteFailure::why(failure.cause);
        // Both texts go in by one arg() call: a "%2" inside the first would otherwise be filled
        // with the second.
        const QString reason = part.isEmpty() ? DBViewProducts::tr("it could not be copied (%1)").arg(why)
                                              : DBViewProducts::tr("%1 could not be copied (%2)").arg(part, why);
        // The name and the reason are replaced together for the same cause: a product called "Mug
        // %3" keeps its name as typed. A name that could not be read is left out, and the id alone
        // tells the product.
        lines << (failure.name.isEmpty()
                      ? DBViewProducts::tr("Product %1: %2").arg(failure.source.sqlId()).arg(reason)
                      : DBViewProducts::tr("Product %1 \"%2\": %3").arg(failure.source.sqlId()).arg(failure.name, reason));
    }
    for (const DocumentID& id : result.missing)
        lines << DBViewProducts::tr("Product %1: %2").arg(id.sqlId()).arg(DBViewProducts::tr("it no longer exists"));
    // 25 lines become the first 20 and "and 5 more". The failures were listed first, so the
    // products that no longer exist are the first to be cut.
    if (lines.size() > MAX_LINES) {
        const int more = lines.size() - MAX_LINES;
        lines = lines.mid(0, MAX_LINES);
        lines << DBViewProducts::tr("and %n more", nullptr, more);
    }
    return lines;
}

} // namespace

DBViewProducts::DBViewProducts(QWidget* parent)
    : NexaDBView(parent, MarketDatabaseModel::DOCUMENT_PRODUCT, new AdvancedSearchPropertiesProducts())
    , mTypeProductForNew(0)
{
    enabledCentralAddButton(true);
    setDocumentRequester(new DocumentProductRequester(SynchroConstant::SQL_FORMAT_LOCAL, this));
    // Translated in the context of FrameEditionProducts, not of this class: the text has to be
    // present there in the translation files.
    centralAddButton()->setText(QCoreApplication::translate("FrameEditionProducts", "Add product"));
    connect(centralAddButton(), &QPushButton::clicked, this, &DBViewProducts::addDocument);
    QColor color(QStringLiteral("#62a5a9"));
    color.setAlphaF(0.5);
    setColor(color);
    setDefaultImagePath(defaultProductImagePath());
    setRenderImageAsSquare(false);
    // Lets a duplication select its copies, which can be done once the reloaded list has been
    // read.
    connect(dbView(), &DBView::threadFinished, this, &DBViewProducts::onRequestThreadFinished);
}

DBViewProducts::~DBViewProducts() = default;

// Called for its effect on the caches, the pictures returned being dropped: the first list shown
// then finds its marks and its default image ready. Qt's pixmap cache belongs to the main thread,
// so this has to run there.
void DBViewProducts::preparePictures()
{
    checkIcon(false);
    checkIcon(true);
    DBViewModel::thumbnail(defaultProductImagePath(), DBViewHeader::DEFAULT_THUMBNAIL_SIZE, false);
}

AdvancedSearchDialog* DBViewProducts::newAdvancedSearchDialog()
{
    // No dialog (null) when the current search properties are not a product filter.
    auto* properties = dynamic_cast<AdvancedSearchPropertiesProducts*>(searchProperties());
    return properties ? new AdvancedSearchDialogProducts(this, properties) : nullptr;
}

void DBViewProducts::addDocument()
{
    NewProductDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Kept for editSelectedDocuments(), which passes it to the editor, so it must be set before
    // the base class starts the adding. A cancelled dialog leaves the former type and adds
    // nothing.
    mTypeProductForNew = dialog.selection();
    NexaDBView::addDocument();
}

bool DBViewProducts::editSelectedDocuments(Document& doc)
{
    // Put back to 0 first, so that a step asked for by an earlier editor does not stay in force
    // when this one is cancelled or closed without a move.
    setRelativeRowForPreviousNext(0);
    FrameEditOneProduct editor(this, static_cast<FormProduct::TypeProduct>(mTypeProductForNew), &doc);
    if (editor.exec() == QDialog::Accepted && editor.relativeIndexProductToOpen() != 0)
        setRelativeRowForPreviousNext(editor.relativeIndexProductToOpen());
    // The answer is whether the document has a valid id after the editing, not whether the editor
    // was accepted.
    return doc.id().isValid();
}

void DBViewProducts::removeSelectedDocuments()
{
    // The rows asked about are those removed: a list reloaded while the question is open (a
    // synchronisation's change notice) may pass the selection to a neighbour.
    const QList<DocumentID> ids = dbView()->selectedDocIds();
    const auto answer = MessageBoxDravo::question(
        this, QString(), tr("Are you sure you want to remove this product ?", nullptr, ids.size()),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::Yes)
        removeDocuments(ids);
}

void DBViewProducts::onRequestThreadFinished()
{
    // An empty list means that the reading did not follow a duplication: the selection is left
    // alone.
    if (mIdsToSelect.isEmpty())
        return;
    // Rows the merchant selected while the list read stay selected.
    if (!dbView()->selectedWhileReading())
        dbView()->setSelectedDocIds(mIdsToSelect);
    // Emptied even when the merchant's own selection was kept, otherwise a later reading would
    // select the old copies.
    mIdsToSelect.clear();
}

// Builds the columns from left to right and hands the finished model to the view at the end. Most
// cells are given their text by a lambda that runs after this method has returned, which is why
// the lambdas hold what they need by value.
void DBViewProducts::initViewColumns()
{
    const DocumentID::TypeDocument type = typeDocument();
    const QPixmap offline = checkIcon(false);
    const QPixmap online = checkIcon(true);

    auto* model = new ModelViewIndexDef();
    model->setDisplayThumbnail(true);

    const auto appendColumn = [model](const QString& header, const FieldRef& ref) {
        auto* column = new ColumnDef();
        auto* fieldDef = new ColumnDefForField(header);
        fieldDef->appendFieldRef(ref);
        column->appendFieldDef(fieldDef);
        model->appendColumn(column);
    };

    appendColumn(QString(),
                 FieldRef(type, FormProduct::F_PRODUCT_OFFLINE, QString(), 1, nullptr,
                          [offline, online](const QVariant& value) -> QVariant {
                              // The field says "offline": 1 shows the offline mark, while 0 and a
                              // NULL, which reads as 0, show the online one.
                              return QVariant::fromValue(value.toInt() == 1 ? offline : online);
                          }));

    // A language added after the product has no name for it yet: said, never another language's.
    // A name longer than its column (a copy of a copy) is whole in its tooltip.
    FieldRef name(type, FormProduct::F_LOC_NAME, QString(), 1, nullptr, [](const QVariant& value) -> QVariant {
        return value.toString().isEmpty() ? FormProduct::labelNameMissing() : value;
    });
    name.setToolTipFunction([](const QVariant& value) { return value.toString(); });
    appendColumn(FormProduct::labelNameShort(), name);
    auto* reference = new ColumnDef();
    reference->addField(type, FormProduct::labelReferenceShort(), TableProduct::F_REFERENCE, 1);
    model->appendColumn(reference);

    // In the currency's decimals; a price stored with more (worked back from one with tax, an
    // import) is in the tooltip as stored.
    FieldRef price(type, FormProduct::F_PRICE, QString(), 4, nullptr, [](const QVariant& value) -> QVariant {
        return CurrencyUtils::formatPrice(value.toDouble(), FormProduct::defaultCurrency());
    });
    price.setToolTipFunction([](const QVariant& value) {
        return CurrencyUtils::exactPriceToolTip(value.toDouble(), FormProduct::defaultCurrency());
    });
    appendColumn(FormProduct::labelAmountHT(), price);
    // Once the shop has tax rules, the same column also shows the price with tax; while the
    // shop's country is unknown, it says that the price with tax is unknown.
    ModuleTaxRule::ShopZoneRates taxRates;
    const bool rulesRead = ModuleTaxRule::shopZoneRates(database(), taxRates);
    // The country is looked up when the rules were read and there is at least one, since && stops
    // at the first false.
    const bool countryUnknown = rulesRead && !taxRates.rules.isEmpty()
        && !DocumentGlobalShopParameters(database(), -1).hasFiscalCountry();
    // Three outcomes: with the country unknown, a query that yields NULL keeps the line so that
    // its function can say why; with the rules read, the "price rate" query is used, which may
    // itself be empty; otherwise the text is empty and the line is not added.
    const QString priceWithTax = countryUnknown ? QStringLiteral("select NULL")
        : rulesRead                             ? sqlPriceWithTax(database(), taxRates)
                                                : QString();
    if (!priceWithTax.isEmpty()) {
        auto* withTax = new ColumnDefForField(FormProduct::labelAmountTTC());
        withTax->appendFieldRef(
            FieldRef(type, QString(), priceWithTax, 4, nullptr, [countryUnknown](const QVariant& value) -> QVariant {
                if (countryUnknown)
                    return QCoreApplication::translate("DBViewProducts", "unknown: no shop country");
                // A NULL (rate unknown) and a text that can't be read both end as NaN, and so as
                // an empty cell, not as a price of 0.
                const double withTax = value.isNull() ? std::nan("") : priceWithTaxOfSql(value);
                return std::isnan(withTax) ? QString() : ProductPrices::formatPrice(withTax);
            }));
        // Goes into the last column, which at this point is the price without tax: this block must
        // stay between that column and the next one appended.
        model->columns().last()->appendFieldDef(withTax);
    }

    // Sorted by the product's kept value (the same, kept by every write of its stock and combinations).
    const auto keptSort = [](FieldRef ref, const QString& column) {
        // The reference is received by value, given its sort key as "table.column", and returned,
        // so it can be built and keyed in one expression.
        ref.setSortKey(TableProduct::TABLE_NAME + QLatin1Char('.') + column);
        return ref;
    };
    appendColumn(tr("Total stock"),
                 keptSort(FieldRef(
                     type, TableProduct::F_VAL_STOCK_ENABLED, TableProduct::sqlTotalStock(), 3,
                     [](const QVariant& value) -> QVariant { return value.toInt() == 1; },
                     // A stock not managed stays the field's false; a managed one is a quantity, 0 too.
                     [](const QVariant& value) -> QVariant {
                         // The type tells the two cases apart, as both read as 0: a bool false
                         // shows "-", a quantity of 0 shows "0".
                         return value.isNull() || value.userType() == QMetaType::Bool ? QVariant(QStringLiteral("-"))
                                                                                      : QString::number(value.toLongLong());
                     }),
                          TableProduct::TOTAL_STOCK_SORTKEY));

    appendColumn(tr("Declinaisons count"),
                 keptSort(FieldRef(type, QString(), TableProduct::sqlCombinationCount(), 3, nullptr, [](const QVariant& value) -> QVariant {
                     bool ok = false;
                     const long long count = value.toLongLong(&ok);
                     // A count of 0, a NULL or a text that is no number leaves the cell blank.
                     return ok && count >= 1 ? QString::number(count) : QString();
                 }),
                          TableProduct::COMBINATIONS_SORTKEY));

    dbView()->setModelViewIndexDef(model);
}

// Asks, copies, then reports. With nothing selected, runDuplication() returns a blank result,
// which passes through all the tests below without a message or a reload.
void DBViewProducts::duplicateSelectedDocuments()
{
    const QList<DocumentID> ids = dbView()->selectedDocIds();
    // Several products: the merchant sees how many before they are copied.
    if (ids.size() > 1
        && MessageBoxDravo::question(this, QString(), tr("Duplicate these %n products?", nullptr, ids.size()),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
               != QMessageBox::Yes)
        return;
    const DuplicationResult result = runDuplication(database(), ids);
    // Tested before the error: a stop that interrupts a statement leaves an error text too, and it
    // must be reported as a stop. When the program closes unattended no message is shown, as
    // nobody would answer it.
    if (result.stopped) {
        if (!UnattendedClose::isOn())
            MessageBoxDravo::information(this, QString(), tr("The duplication was stopped: no product was copied."));
        return;
    }
    if (!result.error.isEmpty()) {
        MessageBoxDravo::warning(this, QString(), tr("No product was duplicated (%1).").arg(SqliteFailure::why(result.errorCause)));
        return;
    }

    // Set before the request is started, because onRequestThreadFinished() reads it when the list
    // is ready. If all the copies failed it is empty: the list is not reloaded and the warning
    // below is all that shows.
    mIdsToSelect = result.copies;
    if (!mIdsToSelect.isEmpty()) {
        // The copies are found among every id read, wherever the sort puts them.
        dbView()->setIdsToShow(mIdsToSelect);
        dbView()->startRequest(0, QList<DocumentID>(), QList<DocumentID>());
        updateVisibilityButtonAddNewItem();
    }

    // Products removed meanwhile or whose copy failed are named; the others are copied.
    const int notCopied = result.failed.size() + result.missing.size();
    if (notCopied > 0)
        MessageBoxDravo::warning(this, QString(),
                                 tr("%n product(s) could not be duplicated:", nullptr, notCopied) + QLatin1Char('\n')
                                     + notCopiedLines(result).join(QLatin1Char('\n')));
}

// Chooses the thread for duplicateProducts(), logs the outcome and tidies the result. A null
// database or an empty list gives a blank result: no copy, no error, not stopped.
DBViewProducts::DuplicationResult DBViewProducts::runDuplication(const LocalSqlDatabase* database, const QList<DocumentID>& ids)
{
    DuplicationResult result;
    if (!database || ids.isEmpty())
        return result;
    // Compared inside the work to learn whether it runs on another thread.
    const QThread* caller = QThread::currentThread();
    // On the connection of the thread the work runs on; a stop is honoured until the commit.
    const auto work = [&](const LongWork::Progress& progress) {
        bool committed = false;
        {
            // The inner braces end this handle before the connection is closed below: Qt complains
            // when a connection is removed while a copy of its QSqlDatabase is still alive.
            const QSqlDatabase connection = SqliteQueryMultiThread::connection(database);
            SqliteQueryMultiThread::stopWithLongWork(connection, true);
            committed = duplicateProducts(database, ids, progress, result);
            // duplicateProducts() turns this off itself just before its commit, but its earlier
            // returns leave it on, and a caller's own connection goes on being used afterwards.
            SqliteQueryMultiThread::stopWithLongWork(connection, false);
        }
        // A thread made for the work gives up its session and then its connection. On the caller's
        // thread both stay, since the caller still uses them.
        if (QThread::currentThread() != caller) {
            SqlSession::clearCurrentThread();
            SqliteQueryMultiThread::closeThreadConnexion(database);
        }
        return committed;
    };
    QElapsedTimer timer;
    timer.start();
    const SqlSession* session = SqlSession::get(database);
    // Inside a transaction already open on this thread the work runs here, without progress:
    // another thread would have another connection, which can't see the uncommitted rows, and
    // SQLite lets one connection write at a time.
    const bool copied = session && session->transactionDepth > 0
        ? work(LongWork::Progress([](long long, long long) {}))
        : LongWork::run(tr("Duplication"), tr("Copying %n product(s)...", nullptr, ids.size()), work);
    const QString elapsed = QString::number(timer.elapsed());
    if (copied) {
        LOG_STREAM(1) << result.copies.size() << " products duplicated in " << elapsed << " ms";
        if (!result.failed.isEmpty())
            LOG_STREAM(2) << result.failed.size() << " products not duplicated, the first (" << result.failed.first().source.sqlId()
                          << ") as " << result.failed.first().reason;
        return result;
    }
    // Sets finished before the failure have already added their ids, but those copies went with
    // the rollback and must not be shown or selected.
    result.copies.clear();
    result.missing.clear();
    result.stopped = result.stopped || LongWork::stopRequested();
    if (result.stopped)
        LOG_STREAM(1) << "duplication of " << ids.size() << " products stopped after " << elapsed
                      << " ms: rolled back, nothing copied";
    else
        LOG_STREAM(2) << "the duplication of " << ids.size() << " products failed, nothing copied: " << result.error;
    return result;
}

// Returns true once the commit has succeeded. On false the transaction is undone, yet `result` may
// still list copies from the finished sets, so a caller must not use them: runDuplication() clears
// them and the thread task leaves them out of its map.
bool DBViewProducts::duplicateProducts(const LocalSqlDatabase* database, const QList<DocumentID>& ids,
                                       const LongWork::Progress& progress, DuplicationResult& result)
{
    const NetSqlDatabase* model = database ? database->base_modele() : nullptr;
    const NetSqlTableLocalized* localized = model ? model->getNsTableLocalized(TableProduct::TABLE_NAME) : nullptr;
    const Field* nameField = localized ? localized->getField(FormProduct::F_LOC_NAME) : nullptr;
    if (!nameField) {
        result.error = QStringLiteral("the model has no product names");
        return false;
    }
    DocumentDuplicator duplicator(database);
    // Keeps the order rows that refer to a product out of what is copied with it.
    duplicator.setExcludeTableFromParcours(QList<const Table*>() << model->getNsTable(TableOrderCartRow::TABLE_NAME));
    // A stock change already sent is the original's alone: the copy takes the stock as the shop
    // knows it and the changes not sent yet.
    duplicator.setTablesCopiedUntilSent({model->getNsTable(TableModificationProductStock::TABLE_NAME),
                                         model->getNsTable(TableModificationDeclinaisonStock::TABLE_NAME)});
    // Marked for translation here and translated twice below, by tr() for the program's language
    // and by LocalizedMessage for each language of the shop, so both start from the same source
    // text.
    static const char* const copyName = QT_TR_NOOP("Copy (%1) of product %2");
    duplicator.setFieldTextToChangeWhenCopy(nameField, tr(copyName));
    // Each language's copy named in that language's words (English where it has no translation).
    QList<LangRecord> languages;
    LangManager(database).getLangRecords(languages);
    QMap<long long, QString> patterns;
    for (const LangRecord& language : qAsConst(languages))
        patterns.insert(language.idlang(), LocalizedMessage::translate(language.langCode(), "DBViewProducts", copyName));
    duplicator.setFieldTextPatternsByLanguage(patterns);
    // Comes after the settings above; the one duplicator then serves all the sets.
    duplicator.initDuplication();

    // One transaction for the whole duplication, written set by set (a few statements per table
    // for a set of products). Sets are sized to take about SET_MS each: the bar moves, and a stop
    // comes between two of them or interrupts the statement under way.
    static const int SET_MS = 150;
    static const int LARGEST_SET = 5000;
    TransactionSqlToken token(database, QStringLiteral("duplication"));
    SqlSession* session = token.isActive() ? SqlSession::get(database) : nullptr;
    if (!session) {
        result.error = QStringLiteral("can't begin a transaction");
        // A lock held elsewhere gets its own cause, from which the message to the merchant takes
        // its words.
        if (token.lockedElsewhere())
            result.errorCause = SqliteFailure::lockedElsewhere(result.error);
        return false;
    }
    const long long count = ids.size();
    // A small first set, as the speed of this machine is not known yet; its duration sizes the
    // next one.
    int setSize = 20;
    // The loop moves on by the size of the set, at the end of its body. The last set may be
    // shorter: of 50 ids with 40 done, mid() gives 10 for a size of 20.
    for (int done = 0; done < ids.size();) {
        if (LongWork::stopRequested()) {
            result.stopped = true;
            return false;
        }
        progress(done, count);
        const QList<DocumentID> set = ids.mid(done, setSize);
        QElapsedTimer timer;
        timer.start();
        QList<DocumentID> copies;
        QList<DocumentID> missing;
        QList<DocumentDuplicator::Failure> failed;
        // False ends the whole duplication. A product that fails by itself does not: it comes back
        // in `failed`, and the others of its set are kept.
        if (!duplicator.duplicateDocsSkippingFailures(set, copies, missing, failed, &LongWork::stopRequested)) {
            result.stopped = LongWork::stopRequested();
            result.error = duplicator.lastError();
            result.errorCause = duplicator.lastCause();
            return false;
        }
        result.copies << copies;
        result.missing << missing;
        // The name is read now, on this thread's connection, because the failure carries the
        // product's id and not what the merchant calls it.
        for (const DocumentDuplicator::Failure& failure : qAsConst(failed))
            result.failed << FailedCopy{failure.source, productName(database, failure.source), failure.reason,
                                        failure.table, failure.cause};
        done += set.size();
        // At least 1 ms, because the next line divides by it.
        const qint64 spent = qMax<qint64>(1, timer.elapsed());
        // Scales the set to the time aimed at, but at most doubles it, so that one quick set does
        // not lead to a huge one. 20 products in 50 ms would give 60 and are held to 40; 40 in 300
        // ms give 20; 1 in 400 ms gives 0, raised to 1 so that the loop still advances.
        setSize = int(qBound<qint64>(1, qint64(set.size()) * SET_MS / spent, qMin(set.size() * 2, LARGEST_SET)));
    }
    Errorable error;
    // The index entries of the copies are written before the commit, so both are stored or undone
    // together. Their progress lengthens the bar: after 100 products, 10 of 40 entries show as 110
    // of 140.
    const bool indexed = FullTextIndexerRequester::flushPending(session, &error, [&](long long done, long long total) {
        progress(count + done, count + total);
    });
    // A stop asked for during the indexing counts even when the indexing itself succeeded; the
    // error text may then be empty.
    if (!indexed || LongWork::stopRequested()) {
        result.stopped = LongWork::stopRequested();
        result.error = error.errorMessage();
        result.errorCause = error.lastError();
        return false;
    }
    progress(count, 0);
    // Turned off before the commit, so that a late stop can't interrupt it.
    SqliteQueryMultiThread::stopWithLongWork(SqliteQueryMultiThread::connection(database), false);
    if (!token.commit(&error)) {
        result.error = error.errorMessage();
        result.errorCause = error.lastError();
        return false;
    }
    return true;
}

// Reads the ids from `args` and puts the outcome back there. Without a usable id or a database it
// returns with the map unchanged, so the caller finds neither a result nor failures.
void DBViewProducts::staticRunTaskDuplicationProcess(const LocalSqlDatabase* database, QMap<QString, QVariant>& args,
                                                     Thread* thread)
{
    QList<DocumentID> ids;
    for (const QVariant& text : args.value(KEY_IDS).toList()) {
        DocumentID id;
        // A text that can't be read as an id is passed over, and the others are still copied.
        if (id.fromString(text.toString()))
            ids << id;
    }
    if (ids.isEmpty() || !database)
        return;
    DuplicationResult copied;
    const bool done = duplicateProducts(database, ids, [thread](long long done, long long total) {
        // The total of 0 sent just before the commit is skipped here, as it would read "Duplicate
        // 100 / 0".
        if (thread && total > 0)
            thread->emitThreadProgress(tr("Duplicate %1 / %2").arg(done).arg(total), QString());
    }, copied);
    QVariantList result;
    for (const DocumentID& id : qAsConst(copied.copies))
        result << id.toString(QString());
    // Present once the copies are committed, even if the list is empty because each product failed
    // or was gone; its absence tells that nothing was stored.
    if (done)
        args.insert(KEY_RESULT, result);
    QStringList failed = notCopiedLines(copied);
    // When the whole run failed, this line closes the list, after those of the products already
    // known not to be copied.
    if (!done)
        failed << tr("No product was duplicated (%1).").arg(SqliteFailure::why(copied.errorCause));
    if (!failed.isEmpty())
        args.insert(KEY_FAILED, failed);
}
