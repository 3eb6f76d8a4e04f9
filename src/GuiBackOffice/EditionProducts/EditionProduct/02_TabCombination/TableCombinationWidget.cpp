/*
 * Fills a sortable table of a product's combinations, one row each, from column definitions that
 * say where a value comes from and how it is shown and sorted. refresh() must come first: it loads
 * the display cache and builds the columns, after which addLine() and refreshLine() both write
 * their cells through fillItems(). Stock values come from an SQL request, answered from results
 * read in bulk when they are there and by a prepared query per row otherwise. Since sorting stays
 * on, writing a cell can move its row, so rows are looked up by the key stored in column 0.
 */
#include "TableCombinationWidget.h"

#include "Button.h"
#include "ColorUtils.h"
#include "CombinationList.h"
#include "CurrencyUtils.h"
#include "DrawUtils.h"
#include "FormDeclinaison.h"
#include "FormField.h"
#include "FormProduct.h"
#include "PriceImpactValidator.h"
#include "FrameEditOneProduct.h"
#include "Field.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LocalSqlDatabase.h"
#include "NetSqlDatabase.h"
#include "NetSqlTable.h"
#include "NetSqlRecordFile.h"
#include "SqliteQueryMultiThread.h"
#include "StockDataRecord.h"
#include "TableCommonStock.h"
#include "TableDeclinaison.h"
#include "TableItemAttrConcatenationDelegate.h"
#include "TableItemImageDelegate.h"
#include "TableProduct.h"
#include "TableWidgetCellPixmap.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QPixmap>
#include <QSqlQuery>

// Marks the column whose cells fillItems() builds from the combination's attributes; it is tested
// after the request, field name and form field, so a column using it must leave those three unset.
const QString TableCombinationWidget::SPECIAL_ID_ATTRIBUTES = QStringLiteral("#grp_attr");

// The type of the left item's sort value picks the comparison, so a column has to give the same
// type in all its rows for the order to be consistent.
bool DeclinaisonWidgetItem::operator<(const QTableWidgetItem& other) const
{
    const QVariant a = data(TableCombinationWidget::ROLE_SORT);
    const QVariant b = other.data(TableCombinationWidget::ROLE_SORT);
    if (a.type() == QVariant::Int)
        return a.toInt() < b.toInt();
    if (a.type() == QVariant::Double)
        return a.toReal() < b.toReal();
    // Column 0 also ends here: its sort value is a bool, compared as "false" and "true", so an
    // ascending sort puts the default combination last.
    return a.toString().compare(b.toString(), Qt::CaseSensitive) < 0;
}

// Leaves the table without columns until refresh() or initTableWidget() runs. The frame may be
// null: the product is then null too, stocks show as "-" and no image is looked up.
TableCombinationWidget::TableCombinationWidget(QWidget* parent, FrameEditOneProduct* frame, FormDeclinaison* form)
    : QTableWidget(parent)
    , mDocumentProduct(frame ? frame->document() : nullptr)
    , mForm(form)
    , mFrameEditProduct(frame)
{
    mButtonAdd = new Button(tr("Add new combination"), this);
    DrawUtils::setWidgetTextPixelSize(mButtonAdd, 18);
    mButtonAdd->setMinimumHeight(50);
    mButtonAdd->show();

    connect(this, &QTableWidget::itemSelectionChanged, this, &TableCombinationWidget::onSelectedChange);

    auto* imageDelegate = new TableItemImageDelegate(this, 60);
    setItemDelegateForColumn(0, imageDelegate);
    setItemDelegateForColumn(1, new TableItemAttrConcatenationDelegate(this));
    // QWidget::update is overloaded, so the version without arguments has to be named; it repaints
    // the viewport once the loader asks for it.
    connect(imageDelegate->imageLoader(), &ImageLoaderDelegate::requestRepaintItem, viewport(),
            QOverload<>::of(&QWidget::update));
    verticalHeader()->setDefaultSectionSize(60);
}

qint64 TableCombinationWidget::idLang() const
{
    return GlobalNexaDBEventDispatcher::instance()->currentIdLang();
}

// The groups and the display cache are set before the columns are built, because the title of the
// attributes column is made from both. The cell texts kept from the former cache are dropped,
// otherwise rows would go on showing the previous language.
void TableCombinationWidget::refresh(const QList<qint64>& idsGroups)
{
    mIdsGroups = idsGroups;
    mInfos.refresh(idLang());
    mAttributeCells.clear();
    initTableWidget();
}

// The text returned is also the key under which stock values are kept in mReadRequestValues: the
// column's copy and the one setStockValues() asks for must be identical for the values to be
// found.
QString TableCombinationWidget::stockRequest() const
{
    // As the combination's editor shows it: the shop's stock and the changes not yet applied.
    return QStringLiteral("select ") + StockDataRecord::sqlShownPhysicalStock(StockDataRecord::TYPE_STOCK_DECLINAISON,
                                                                              QStringLiteral("%id%"));
}

namespace {

// An impact as its field reads it (`text`, unsigned when positive); true when it is an amount,
// `amount` its value.
bool impactAmount(const QVariant& value, QString* text, double* amount)
{
    *text = value.toString();
    PriceImpactValidator::preformatMethod()(*text);
    if (text->startsWith(QLatin1Char('+')))
        text->remove(0, 1);
    // A percentage is no amount, but `text` is already cleaned up at this point and the callers go
    // on using it.
    if (text->endsWith(QLatin1Char('%')))
        return false;
    // Read in the C locale, so the decimal separator must be a dot whatever the user's language.
    // When the conversion fails, `text` still holds what was typed.
    bool ok = false;
    *amount = QLocale::c().toDouble(*text, &ok);
    return ok;
}

// The currency's sign, then `amount`, its own sign before its digits whichever way the
// currency's sign is written.
QString withSymbol(const QString& amount)
{
    return CurrencyUtils::symbolThenAmount(
        CurrencyUtils::currencySymbol(FormProduct::defaultCurrency(), QLocale::CurrencySymbol), amount);
}

} // namespace

// With two decimals, 3 gives "+3.00" and -3 gives "-3.00", both with the currency's sign, while
// "10%" gives "+10%" and "-10%" stays as it is. An empty value gives an empty cell.
QVariant TableCombinationWidget::priceText(const QVariant& value)
{
    QString text;
    double amount = 0.0;
    if (value.toString().isEmpty())
        return QString();
    // A percentage keeps its own decimals and has no currency sign; an amount is shown in the
    // currency's decimals.
    if (impactAmount(value, &text, &amount)) {
        // The plus sign depends on the rounded amount: 0.001 with two decimals is shown as zero
        // and must not read as an increase.
        const double shown = CurrencyUtils::roundAmount(amount, FormProduct::priceDecimals());
        text = CurrencyUtils::formatAmount(amount, FormProduct::priceDecimals());
        return withSymbol((shown > 0.0 ? QStringLiteral("+") : QString()) + text);
    }
    // Neither an amount nor a percentage: the text is shown as it stands, after the currency's
    // sign.
    if (!text.endsWith(QLatin1Char('%')))
        return withSymbol(text);
    // The text ends with '%' here, so it has at least one character and at(0) is valid.
    return text.at(0).isDigit() ? QLatin1Char('+') + text : text;
}

// With two decimals, 1.234 is shown rounded in the cell and gets a tooltip with all its digits,
// while 1.5 gets none. Percentages get none either, as their cell already shows every decimal.
QString TableCombinationWidget::priceToolTip(const QVariant& value)
{
    QString text;
    double amount = 0.0;
    if (!impactAmount(value, &text, &amount) || CurrencyUtils::ownDecimals(amount) <= FormProduct::priceDecimals())
        return QString();
    return withSymbol((amount > 0.0 ? QStringLiteral("+") : QString()) + text);
}

// Amounts and percentages are sorted on one scale, "10%" ranking with 10. Text that is no number,
// or an empty value, counts as 0. The result is a double, which makes operator<() compare numbers
// and not text.
QVariant TableCombinationWidget::priceNumber(const QVariant& value)
{
    QString text = value.toString();
    if (text.endsWith(QLatin1Char('%')))
        text.chop(1);
    return text.toDouble();
}

// A dash stands for a product without stock management, for a missing product and for the value
// -1; any other value is shown as a whole number.
QVariant TableCombinationWidget::stockText(const Document* product, const QVariant& value)
{
    const bool stockEnabled = product && product->boolValue(TableProduct::F_VAL_STOCK_ENABLED, false);
    if (stockEnabled && value.toInt() != -1)
        return QString::number(value.toInt());
    return QStringLiteral("-");
}

QVariant TableCombinationWidget::stockNumber(const QVariant& value)
{
    return value.toInt();
}

// The order of the definitions matters: definition 0 becomes table column 1, the one the
// constructor gave the attributes delegate. The table ends up with five columns: image,
// attributes, price impact, stock and an untitled one that stretches.
void TableCombinationWidget::initTableWidget()
{
    mColumns.clear();
    setRowCount(0);
    setColumnCount(0);
    clearContents();

    TableColumnDef attributes;
    attributes.title = mInfos.attributeGroupsDisplay(mIdsGroups).join(QStringLiteral(", "));
    attributes.specialId = SPECIAL_ID_ATTRIBUTES;
    mColumns.append(attributes);

    TableColumnDef price;
    // Without a form no value is read for this column, and priceText() turns the null value into
    // an empty cell.
    price.field = mForm ? mForm->field(FormDeclinaison::F_PRICE_IMPACT) : nullptr;
    price.title = FormDeclinaison::labelPriceImpact();
    price.displayFunction = &TableCombinationWidget::priceText;
    price.toolTipFunction = &TableCombinationWidget::priceToolTip;
    price.sortFunction = &TableCombinationWidget::priceNumber;
    mColumns.append(price);

    TableColumnDef stock;
    stock.title = QCoreApplication::translate("NexaDBView", "Total stock");
    stock.sqlRequest = stockRequest();
    // The lambda keeps the product's pointer and reads the stock switch each time a cell is
    // filled, so refreshing the rows is enough to follow a change of the switch. The product must
    // outlive the columns.
    const Document* product = mDocumentProduct;
    stock.displayFunction = [product](const QVariant& value) { return stockText(product, value); };
    stock.sortFunction = &TableCombinationWidget::stockNumber;
    mColumns.append(stock);

    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAlternatingRowColors(true);

    QStringList labels{QString()};
    for (const TableColumnDef& column : qAsConst(mColumns)) {
        if (column.field && column.title.isEmpty())
            labels.append(column.field->labelShort());
        else
            labels.append(column.title);
    }
    labels.append(QString());
    setColumnCount(labels.count());
    setHorizontalHeaderLabels(labels);
    horizontalHeader()->setStretchLastSection(true);

    setEditTriggers(QAbstractItemView::EditKeyPressed);
    // Stays on while rows are added and refreshed, which is why addLine() and refreshLine() take
    // care of the order in which they touch items.
    setSortingEnabled(true);
}

int TableCombinationWidget::addLine(QTableWidget* table, const AttrCombination& combination)
{
    QList<QTableWidgetItem*> items;
    // One item for the image column and one per definition; the last, stretching column gets none.
    for (int column = 0; column <= mColumns.count(); ++column) {
        auto* item = new DeclinaisonWidgetItem;
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        items.append(item);
    }
    // Filled before they belong to the table, so no write can trigger a sort. There is no pixmap
    // cell to pass yet, since the row does not exist.
    fillItems(items, nullptr, combination);
    const int row = table->rowCount();
    table->insertRow(row);
    // With sorting on, placing the item of the sort column moves the row to its sorted place:
    // that item goes in last, once the rest of the row is there to move with it.
    const int sortColumn = table->isSortingEnabled() ? table->horizontalHeader()->sortIndicatorSection() : -1;
    for (int column = 0; column < items.count(); ++column) {
        if (column != sortColumn)
            table->setItem(row, column, items.at(column));
    }
    // Has to happen while `row` is still the new row's index, before the sort column's item can
    // move it.
    TableWidgetCellPixmap::addPixmapWidget(table, row, 1);
    if (sortColumn >= 0 && sortColumn < items.count())
        table->setItem(row, sortColumn, items.at(sortColumn));
    updateButtonAdd();
    // The row may have moved away from where it was inserted, so its index is asked again from its
    // first item.
    return table->row(items.first());
}

// The former results are dropped first, even when nothing can be read; requestValue() then queries
// each row by itself.
void TableCombinationWidget::readRequestValues(const QVector<qint64>& combinationIds)
{
    mReadRequestValues.clear();
    const LocalSqlDatabase* database = mDocumentProduct ? mDocumentProduct->activeSqlDatabase() : nullptr;
    const NetSqlTable* table = database ? database->base_modele()->getNsTable(TableDeclinaison::TABLE_NAME) : nullptr;
    if (!table || !table->fieldId())
        return;
    QStringList ids;
    for (qint64 combinationId : combinationIds) {
        if (combinationId >= 0)
            ids << QString::number(combinationId);
    }
    if (ids.isEmpty())
        return;
    // Each request as a column of a SELECT on the combinations, "%id%" their own id.
    static const QString ROW = QStringLiteral("combination_row");
    // The alias ties each request to the outer row: with ids 4 and 7, one query returns two rows,
    // each holding an id and the request's result for it.
    const QString id = ROW + QLatin1Char('.') + table->fieldId()->sqlName();
    for (const TableColumnDef& column : qAsConst(mColumns)) {
        if (column.sqlRequest.isEmpty() || mReadRequestValues.contains(column.sqlRequest))
            continue;
        QString request = column.sqlRequest;
        request.replace(QStringLiteral("%id%"), id);
        QSqlQuery query(SqliteQueryMultiThread::connection(database));
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("SELECT ") + id + QStringLiteral(", (") + request + QStringLiteral(") FROM ")
                        + table->sqlName() + QStringLiteral(" AS ") + ROW + QStringLiteral(" WHERE ") + id
                        + QStringLiteral(" IN (") + ids.join(QLatin1Char(',')) + QStringLiteral(")")))
            continue; // read row by row
        // Created only once the query has succeeded, so that a failed request leaves no entry and
        // is tried row by row.
        QHash<qint64, QVariant>& values = mReadRequestValues[column.sqlRequest];
        values.reserve(ids.size());
        while (query.next())
            values.insert(query.value(0).toLongLong(), query.value(1));
    }
}

// Adds to the values already read and replaces those with the same id. It must come after
// readRequestValues(), which would otherwise clear what was set here.
void TableCombinationWidget::setStockValues(const QHash<qint64, QVariant>& stocks)
{
    if (stocks.isEmpty())
        return;
    QHash<qint64, QVariant>& values = mReadRequestValues[stockRequest()];
    for (auto it = stocks.constBegin(); it != stocks.constEnd(); ++it)
        values.insert(it.key(), it.value());
}

// Looks in the bulk results first; an id that is not among them is queried, even if the request
// itself was read in bulk. The result is null when there is no database, the query fails or no row
// comes back.
QVariant TableCombinationWidget::requestValue(const QString& request, const AttrCombination& combination) const
{
    const auto read = mReadRequestValues.constFind(request);
    if (read != mReadRequestValues.constEnd()) {
        const auto value = read->constFind(combination.mDocumentCombination.sqlId());
        if (value != read->constEnd())
            return *value;
    }
    const LocalSqlDatabase* database = mDocumentProduct ? mDocumentProduct->activeSqlDatabase() : nullptr;
    if (!database)
        return QVariant();
    // Prepared once for every row of the table (thousands of combinations).
    const QSqlDatabase connection = SqliteQueryMultiThread::connection(database);
    PreparedRequest& prepared = mPreparedRequests[request];
    // A query belongs to the connection it was prepared on, so another connection name means
    // preparing again.
    if (!prepared.query || prepared.connection != connection.connectionName()) {
        QString sql = request;
        // Counted before the replacement, which leaves no "%id%" to count. Each occurrence becomes
        // its own positional parameter: a request naming the id twice needs the same id bound at 0
        // and 1.
        prepared.idCount = sql.count(QStringLiteral("%id%"));
        sql.replace(QStringLiteral("%id%"), QStringLiteral("?"));
        prepared.query = std::make_shared<QSqlQuery>(connection);
        prepared.query->setForwardOnly(true);
        prepared.connection = connection.connectionName();
        if (!prepared.query->prepare(sql)) {
            prepared.query.reset();
            return QVariant();
        }
    }
    QSqlQuery& query = *prepared.query;
    for (int i = 0; i < prepared.idCount; ++i)
        query.bindValue(i, combination.mDocumentCombination.sqlId());
    QVariant value;
    if (!query.exec()) {
        // This destroys the object `query` refers to, so nothing may use that reference
        // afterwards.
        prepared.query.reset(); // prepared again next time (a connection reopened)
        return value;
    }
    if (query.next())
        value = query.value(0);
    // Ends the read but keeps the statement prepared for the next row.
    query.finish();
    return value;
}

// `row` may no longer designate this combination once the call returns; look it up again with
// findRow() if it is still needed.
void TableCombinationWidget::refreshLine(QTableWidget* table, int row, const AttrCombination& combination)
{
    // The items are taken first: with sorting on, a new sort value moves the row.
    QList<QTableWidgetItem*> items;
    for (int column = 0; column <= mColumns.count(); ++column)
        items.append(table->item(row, column));
    fillItems(items, qobject_cast<TableWidgetCellPixmap*>(table->cellWidget(row, 1)), combination);
}

void TableCombinationWidget::fillItems(const QList<QTableWidgetItem*>& items, TableWidgetCellPixmap* pixmapCell,
                                       const AttrCombination& combination)
{
    QTableWidgetItem* first = items.value(0);
    if (!first)
        return;
    const QString signature = combination.signatureKey();
    const bool isDefault = combination.mDocumentCombination.boolValue(FormDeclinaison::F_IS_DEFAULT, false);
    first->setData(ROLE_DEFAULT, isDefault);

    QList<NetSqlRecordFile*> files;
    if (mFrameEditProduct) {
        // An id without an attached file in the frame is skipped, so the count covers only files
        // that were found, and the image is the first of those.
        for (const VolatilTempID& tempId : combination.mFilesTempIds) {
            if (NetSqlRecordFile* file = mFrameEditProduct->mapAttachedFilesByTempId().value(tempId.id()))
                files.append(file);
        }
    }
    first->setData(ROLE_IMAGE_COUNT, files.count());
    first->setData(ROLE_IMAGE_PATH, files.isEmpty() ? QString() : files.first()->currentValidAbsoluteAttachFile());
    first->setData(ROLE_SORT, isDefault);

    for (int c = 0; c < mColumns.count(); ++c) {
        const TableColumnDef& column = mColumns.at(c);
        // Shifted by one because column 0 is the image, which has no definition.
        QTableWidgetItem* item = items.value(c + 1);
        if (!item)
            continue;
        QVariant value;
        QString text;
        if (!column.sqlRequest.isEmpty()) {
            value = requestValue(column.sqlRequest, combination);
        } else if (!column.fieldName.isEmpty()) {
            value = combination.mDocumentCombination.value(column.fieldName);
            text = value.toString();
            if (column.fieldName == TableCommonStock::F_VAL_STOCK_PHYSICAL
                && !(mDocumentProduct && mDocumentProduct->boolValue(TableProduct::F_VAL_STOCK_ENABLED, false)))
                value = -1;
        } else if (column.field) {
            value = combination.mDocumentCombination.value(column.field->key());
            text = value.toString();
        } else if (column.specialId == SPECIAL_ID_ATTRIBUTES) {
            // The same for every refresh of the row while mInfos holds: formatted once.
            auto known = mAttributeCells.constFind(signature);
            if (known == mAttributeCells.constEnd()) {
                AttributeCell cell;
                cell.text = mInfos.formatAttributesDisplay(combination, QStringLiteral("attr")).join(QStringLiteral(" ,"));
                cell.infos = mInfos.attributesInfos(combination).toString(QString());
                known = mAttributeCells.insert(signature, cell);
            }
            text = known.value().text;
            if (text.isEmpty()) {
                text = tr("Invalid declinaison");
                item->setData(Qt::BackgroundRole, QBrush(ColorUtils::bootstrapColorBackground(2)));
            }
            item->setData(ROLE_ATTRIBUTES, known.value().infos);
        }
        // Sorted on the value itself, so that 9 comes before 10; a column without a sort function,
        // such as the attributes, uses its text from before any display function.
        item->setData(ROLE_SORT, column.sortFunction ? column.sortFunction(value) : QVariant(text));
        if (column.displayFunction) {
            const QVariant shown = column.displayFunction(value);
            if (shown.type() == QVariant::Pixmap) {
                // Only column 1 has a pixmap cell.
                if (pixmapCell && c == 0)
                    pixmapCell->setPixmap(shown.value<QPixmap>());
                text.clear();
            } else {
                text = shown.toString();
            }
        }
        item->setData(Qt::DisplayRole, text);
        if (column.toolTipFunction)
            item->setData(Qt::ToolTipRole, column.toolTipFunction(value));
    }
    // The row takes the combination's current signature, so findRow() must be given that one from
    // now on, even if the row had another key before.
    first->setData(ROLE_KEY, signature);
}

// The base method is not virtual: a removal made through a QTableWidget pointer skips this one and
// leaves the add button as it was.
void TableCombinationWidget::removeRow(int row)
{
    QTableWidget::removeRow(row);
    updateButtonAdd();
}

void TableCombinationWidget::updateButtonAdd()
{
    mButtonAdd->setVisible(rowCount() == 0);
}

QString TableCombinationWidget::keyDeclinaison(int row) const
{
    const QTableWidgetItem* first = item(row, 0);
    return first ? first->data(ROLE_KEY).toString() : QString();
}

// The index holds only until the next sort, insertion or removal.
int TableCombinationWidget::findRow(const QString& key) const
{
    for (int row = 0; row < rowCount(); ++row) {
        const QTableWidgetItem* first = item(row, 0);
        if (first && first->data(ROLE_KEY).toString() == key)
            return row;
    }
    return -1;
}

// Keys and not row numbers, so the list stays usable while the caller removes rows. They come in
// the selection's order, which need not be the order on screen.
QStringList TableCombinationWidget::selectedCombinationKeys() const
{
    QStringList keys;
    for (const QModelIndex& index : selectionModel()->selectedRows(0)) {
        if (const QTableWidgetItem* first = item(index.row(), 0))
            keys.append(first->data(ROLE_KEY).toString());
    }
    return keys;
}

QStringList TableCombinationWidget::allCombinationKeys() const
{
    QStringList keys;
    for (int row = 0; row < rowCount(); ++row) {
        if (const QTableWidgetItem* first = item(row, 0))
            keys.append(first->data(ROLE_KEY).toString());
    }
    return keys;
}

void TableCombinationWidget::onSelectedChange()
{
    // Counts items, not rows: each selected row has four, its last column having none, so two
    // selected rows give 8.
    emit selectionChanged(selectedItems().count());
}

void TableCombinationWidget::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    // The size hint, grown to the button's minimum height so that it stays centred.
    QRect buttonRect(QPoint(0, 0), mButtonAdd->sizeHint().expandedTo(mButtonAdd->minimumSize()));
    // The button is a child of the table itself and in no layout, so it is centred by hand in the
    // whole widget, header included, at every resize.
    buttonRect.moveCenter(rect().center());
    mButtonAdd->setGeometry(buttonRect);
}
