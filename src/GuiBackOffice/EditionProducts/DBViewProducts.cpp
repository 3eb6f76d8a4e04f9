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
#include "LangManager.h"
#include "LangRecord.h"
#include "LocalSqlDatabase.h"
#include "LocalizedMessage.h"
#include "LogUtils.h"
#include "MarketDatabaseModel.h"
#include "MessageBoxDravo.h"
#include "ModelViewIndexDef.h"
#include "ModuleTaxRule.h"
#include "NetSqlDatabase.h"
#include "NetSqlTableLocalized.h"
#include "NewProductDialog.h"
#include "ProductPrices.h"
#include "Project.h"
#include "SqliteQueryMultiThread.h"
#include "StockDataRecord.h"
#include "TableDeclinaison.h"
#include "TableModificationDeclinaisonStock.h"
#include "TableModificationProductStock.h"
#include "TableOrderCartRow.h"
#include "TableProduct.h"
#include "ThreadWorkerDialog.h"
#include "WidgetKitFileResources.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPixmap>
#include <QPixmapCache>
#include <QPushButton>

#include <cmath>

namespace {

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
    const QString key = QStringLiteral("tm_list_check_%1").arg(checked);
    QPixmap icon;
    if (!QPixmapCache::find(key, &icon)) {
        icon = QPixmap(WidgetKitFileResources::iconCheck(checked));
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
    const NetSqlDatabase* model = database ? database->base_modele() : nullptr;
    const DocumentDef* definition = model ? model->documentDef(MarketDatabaseModel::DOCUMENT_PRODUCT) : nullptr;
    const auto* table = definition ? dynamic_cast<const TableProduct*>(definition->mainTable()) : nullptr;
    const Field* price = table ? table->getField(FormProduct::F_PRICE) : nullptr;
    if (!price || !table->fieldTaxRule() || !table->fieldId() || !rates.anyKnown())
        return QString();
    const auto rateText = [](double rate) {
        return rate >= 0 ? QString::number(rate, 'g', 17) : QStringLiteral("NULL");
    };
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
    const QStringList parts = value.toString().split(QLatin1Char(' '));
    bool priceRead = false;
    bool rateRead = false;
    const double price = parts.size() == 2 ? QLocale::c().toDouble(parts.first(), &priceRead) : 0.0;
    const double rate = parts.size() == 2 ? QLocale::c().toDouble(parts.last(), &rateRead) : 0.0;
    return priceRead && rateRead ? ProductPrices::priceWithTax(price, rate) : std::nan("");
}

} // namespace

DBViewProducts::DBViewProducts(QWidget* parent)
    : NexaDBView(parent, MarketDatabaseModel::DOCUMENT_PRODUCT, new AdvancedSearchPropertiesProducts())
    , mTypeProductForNew(0)
{
    enabledCentralAddButton(true);
    setDocumentRequester(new DocumentProductRequester(SynchroConstant::SQL_FORMAT_LOCAL, this));
    centralAddButton()->setText(QCoreApplication::translate("FrameEditionProducts", "Add product"));
    connect(centralAddButton(), &QPushButton::clicked, this, &DBViewProducts::addDocument);
    QColor color(QStringLiteral("#62a5a9"));
    color.setAlphaF(0.5);
    setColor(color);
    setDefaultImagePath(defaultProductImagePath());
    setRenderImageAsSquare(false);
    connect(dbView(), &DBView::threadFinished, this, &DBViewProducts::onRequestThreadFinished);
}

DBViewProducts::~DBViewProducts() = default;

void DBViewProducts::preparePictures()
{
    checkIcon(false);
    checkIcon(true);
    DBViewModel::thumbnail(defaultProductImagePath(), DBViewHeader::DEFAULT_THUMBNAIL_SIZE, false);
}

AdvancedSearchDialog* DBViewProducts::newAdvancedSearchDialog()
{
    auto* properties = dynamic_cast<AdvancedSearchPropertiesProducts*>(searchProperties());
    return properties ? new AdvancedSearchDialogProducts(this, properties) : nullptr;
}

void DBViewProducts::addDocument()
{
    NewProductDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    mTypeProductForNew = dialog.selection();
    NexaDBView::addDocument();
}

bool DBViewProducts::editSelectedDocuments(Document& doc)
{
    setRelativeRowForPreviousNext(0);
    FrameEditOneProduct editor(this, static_cast<FormProduct::TypeProduct>(mTypeProductForNew), &doc);
    if (editor.exec() == QDialog::Accepted && editor.relativeIndexProductToOpen() != 0)
        setRelativeRowForPreviousNext(editor.relativeIndexProductToOpen());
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
    if (mIdsToSelect.isEmpty())
        return;
    // Rows the merchant selected while the list read stay selected.
    if (!dbView()->selectedWhileReading())
        dbView()->setSelectedDocIds(mIdsToSelect);
    mIdsToSelect.clear();
}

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
                              return QVariant::fromValue(value.toInt() == 1 ? offline : online);
                          }));

    // A language added after the product has no name for it yet: said, never another language's.
    appendColumn(FormProduct::labelNameShort(),
                 FieldRef(type, FormProduct::F_LOC_NAME, QString(), 1, nullptr, [](const QVariant& value) -> QVariant {
                     return value.toString().isEmpty() ? FormProduct::labelNameMissing() : value;
                 }));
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
    const bool countryUnknown = rulesRead && !taxRates.rules.isEmpty()
        && !DocumentGlobalShopParameters(database(), -1).hasFiscalCountry();
    const QString priceWithTax = countryUnknown ? QStringLiteral("select NULL")
        : rulesRead                             ? sqlPriceWithTax(database(), taxRates)
                                                : QString();
    if (!priceWithTax.isEmpty()) {
        auto* withTax = new ColumnDefForField(FormProduct::labelAmountTTC());
        withTax->appendFieldRef(
            FieldRef(type, QString(), priceWithTax, 4, nullptr, [countryUnknown](const QVariant& value) -> QVariant {
                if (countryUnknown)
                    return QCoreApplication::translate("DBViewProducts", "unknown: no shop country");
                const double withTax = value.isNull() ? std::nan("") : priceWithTaxOfSql(value);
                return std::isnan(withTax) ? QString() : ProductPrices::formatPrice(withTax);
            }));
        model->columns().last()->appendFieldDef(withTax);
    }

    // Sorted by the product's kept value (the same, kept by every write of its stock and combinations).
    const auto keptSort = [](FieldRef ref, const QString& column) {
        ref.setSortKey(TableProduct::TABLE_NAME + QLatin1Char('.') + column);
        return ref;
    };
    appendColumn(tr("Total stock"),
                 keptSort(FieldRef(
                     type, TableProduct::F_VAL_STOCK_ENABLED, TableProduct::sqlTotalStock(), 3,
                     [](const QVariant& value) -> QVariant { return value.toInt() == 1; },
                     // A stock not managed stays the field's false; a managed one is a quantity, 0 too.
                     [](const QVariant& value) -> QVariant {
                         return value.isNull() || value.userType() == QMetaType::Bool ? QVariant(QStringLiteral("-"))
                                                                                      : QString::number(value.toLongLong());
                     }),
                          TableProduct::TOTAL_STOCK_SORTKEY));

    appendColumn(tr("Declinaisons count"),
                 keptSort(FieldRef(type, QString(), TableProduct::sqlCombinationCount(), 3, nullptr, [](const QVariant& value) -> QVariant {
                     bool ok = false;
                     const long long count = value.toLongLong(&ok);
                     return ok && count >= 1 ? QString::number(count) : QString();
                 }),
                          TableProduct::COMBINATIONS_SORTKEY));

    dbView()->setModelViewIndexDef(model);
}

void DBViewProducts::duplicateSelectedDocuments()
{
    const QList<DocumentID> ids = dbView()->selectedDocIds();
    // Several products: the merchant sees how many before they are copied.
    if (ids.size() > 1
        && MessageBoxDravo::question(this, QString(), tr("Duplicate these %n products?", nullptr, ids.size()),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
               != QMessageBox::Yes)
        return;
    QVariantList idTexts;
    for (const DocumentID& id : ids)
        idTexts << id.toString(QString());
    QMap<QString, QVariant> args;
    args.insert(KEY_IDS, idTexts);

    ThreadWorkerDialog dialog(this, tr("Duplication of %n element(s)", nullptr, ids.size()));
    const LocalSqlDatabase* db = database();
    dialog.exec(args, [db](QMap<QString, QVariant>& taskArgs, ThreadWorker* worker) {
        staticDuplicationProcess(db, taskArgs, worker);
    });

    mIdsToSelect.clear();
    for (const QVariant& text : args.value(KEY_RESULT).toList()) {
        DocumentID id;
        if (id.fromString(text.toString()))
            mIdsToSelect << id;
    }
    if (!mIdsToSelect.isEmpty()) {
        // The copies are found among every id read, wherever the sort puts them.
        dbView()->setIdsToShow(mIdsToSelect);
        dbView()->startRequest(0, QList<DocumentID>(), QList<DocumentID>());
        updateVisibilityButtonAddNewItem();
    }

    // Each copy is written whole or not at all: the copies made stay, the others are named.
    const QStringList failed = args.value(KEY_FAILED).toStringList();
    if (!failed.isEmpty())
        MessageBoxDravo::warning(this, QString(),
                                 tr("%n product(s) could not be duplicated:", nullptr, failed.size()) + QLatin1Char('\n')
                                     + failed.join(QLatin1Char('\n')));
}

void DBViewProducts::staticDuplicationProcess(const LocalSqlDatabase* database, QMap<QString, QVariant>& args,
                                              ThreadWorker* worker)
{
    staticRunTaskDuplicationProcess(database, args, worker);
    if (database)
        SqliteQueryMultiThread::closeThreadConnexion(database);
}

void DBViewProducts::staticRunTaskDuplicationProcess(const LocalSqlDatabase* database, QMap<QString, QVariant>& args,
                                                     Thread* thread)
{
    QList<DocumentID> ids;
    for (const QVariant& text : args.value(KEY_IDS).toList()) {
        DocumentID id;
        if (id.fromString(text.toString()))
            ids << id;
    }
    if (ids.isEmpty())
        return;
    if (!database)
        return;
    const NetSqlDatabase* model = database->base_modele();
    const NetSqlTableLocalized* localized = model ? model->getNsTableLocalized(TableProduct::TABLE_NAME) : nullptr;
    if (!localized) {
        LOG_STREAM(4) << "duplicateSelectedDocuments if (tbl_product_local==0)";
        return;
    }
    const Field* nameField = localized->getField(FormProduct::F_LOC_NAME);
    if (!nameField) {
        LOG_STREAM(4) << "duplicateSelectedDocuments if (field_prod_name==0)";
        return;
    }

    DocumentDuplicator duplicator(database);
    duplicator.setExcludeTableFromParcours(QList<const Table*>() << model->getNsTable(TableOrderCartRow::TABLE_NAME));
    // A stock change already sent is the original's alone: the copy takes the stock as the shop
    // knows it and the changes not sent yet.
    duplicator.setTablesCopiedUntilSent({model->getNsTable(TableModificationProductStock::TABLE_NAME),
                                         model->getNsTable(TableModificationDeclinaisonStock::TABLE_NAME)});
    static const char* const copyName = QT_TR_NOOP("Copy (%1) of product %2");
    duplicator.setFieldTextToChangeWhenCopy(nameField, tr(copyName));
    // Each language's copy named in that language's words (English where it has no translation).
    QList<LangRecord> languages;
    LangManager(database).getLangRecords(languages);
    QMap<long long, QString> patterns;
    for (const LangRecord& language : qAsConst(languages))
        patterns.insert(language.idlang(), LocalizedMessage::translate(language.langCode(), "DBViewProducts", copyName));
    duplicator.setFieldTextPatternsByLanguage(patterns);
    duplicator.initDuplication();

    QStringList failed;
    for (int i = 0; i < ids.size(); ++i) {
        // Between two copies, each whole: the copies made stay.
        if (thread && thread->isInterruptionRequested()) {
            LOG_STREAM(1) << "duplication stopped after " << i << " of " << ids.size() << " products";
            break;
        }
        DocumentID copy;
        if (duplicator.duplicateDoc(ids.at(i), copy)) {
            if (thread)
                thread->emitThreadProgress(tr("Duplicate %1 / %2").arg(i).arg(ids.size()), QString());
        } else {
            LOG_STREAM(2) << "duplication of product " << ids.at(i).sqlId() << " failed: " << duplicator.lastError();
            failed << tr("Product %1: %2").arg(ids.at(i).sqlId()).arg(duplicator.lastError());
        }
    }

    QVariantList result;
    for (const DocumentID& id : duplicator.duplicatedIds())
        result << id.toString(QString());
    args.insert(KEY_RESULT, result);
    if (!failed.isEmpty())
        args.insert(KEY_FAILED, failed);
}
