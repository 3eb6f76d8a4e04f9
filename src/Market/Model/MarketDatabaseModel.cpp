/*
 * Describes the shop's database to the application and prepares its data. The constructor declares
 * the tables and their relations; prepareDocumentRefs() then looks these tables up by name to
 * define the document types. initializeBasicDatas() adds the language and root category a project
 * can't do without, and onDatasReady() adjusts the shop parameters and passes the currency to
 * FormProduct. Other methods supply what synchronization needs: fixed row ids, server
 * configuration entries, entry files and packs. The two methods named initSettings and
 * initCustomTranslation only fill application-wide settings and use no table of the model.
 */
#include "MarketDatabaseModel.h"

#include "AuthenticationWidget.h"
#include "CategoryManager.h"
#include "ConnexionWalletDialog.h"
#include "DocumentCategory.h"
#include "DocumentGlobalShopParameters.h"
#include "DocumentModuleGlobalSerializableWrapper.h"
#include "DocumentPromotionSerializableWrapper.h"
#include "DrawGuiElement.h"
#include "FormProduct.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "GeneratedResourceFileManager.h"
#include "FileHtaccessRoot.h"
#include "FileIndexAppApi.h"
#include "FileIndexApplication.h"
#include "FileIndexTestUnit.h"
#include "FinalShopCheckup.h"
#include "GlobalSyncSettings.h"
#include "InstallContextForGeneratedFile.h"
#include "LangManager.h"
#include "LogUtils.h"
#include "ModuleGlobalSerializable.h"
#include "ModuleGlobalSerializableSettings.h"
#include "NetUtils.h"
#include "ModulePayment.h"
#include "ModulePromotionSerializable.h"
#include "ModuleShop.h"
#include "PackagesInfos.h"
#include "PackagingManager.h"
#include "VersionNexaDBCentralizer.h"
#include "BaseFilePhp.h"
#include "PhpAppShopGlobalConstants.h"
#include "Project.h"
#include "ServerTesterConfig.h"
#include "SystemTables.h"
#include "TableAttribute.h"
#include "TableAttributeGroup.h"
#include "TableAttributeGroupLocalized.h"
#include "TableAttributeLocalized.h"
#include "TableCaracteristic.h"
#include "TableCaracteristicLocalized.h"
#include "TableCaracteristicValue.h"
#include "TableCaracteristicValueLocalized.h"
#include "TableCategory.h"
#include "TableCategoryImage.h"
#include "TableCategoryLocalized.h"
#include "TableCustomer.h"
#include "TableCustomerAddress.h"
#include "TableCustomerPasswordReset.h"
#include "TableDeclinaison.h"
#include "TableDeclinaisonStock.h"
#include "TableGlobalShopParameters.h"
#include "TableModificationDeclinaisonStock.h"
#include "TableModificationProductStock.h"
#include "TableOrder.h"
#include "TableOrderAddress.h"
#include "TableOrderCartRow.h"
#include "TablePostalAddress.h"
#include "TableProduct.h"
#include "TableProductCaracteristicLocalized.h"
#include "TableProductLocalized.h"
#include "TableProductStock.h"
#include "TablePromoCode.h"
#include "TableRelation.h"
#include "TableRelationProductCaracteristic.h"
#include "TableResourceFile.h"
#include "ThemeConstants.h"
#include "WebServiceSettings.h"
#include "WizardInstallDialog.h"
#include "WizardJoinDialog.h"

#include <QCoreApplication>
#include <QDir>

// Written into the root category by initializeBasicDatas() and listed by fixedUnidRows(). Changing
// it would leave the roots already saved with an id that differs from the listed one.
const QString MarketDatabaseModel::UNID_ROOT_CATEGORY = QStringLiteral("00000000-0000-4000-8000-000000000002");

MarketDatabaseModel::MarketDatabaseModel(QObject* parent)
    : NetSqlDatabase(QString(), parent)
{
    // The order of declaration is the order of the tables in the model (and of their PHP
    // definitions on the server).
    auto* productFiles = new TableResourceFile(this, TableProduct::TABLE_NAME);
    // Imported product images carry their shop id, so that a new import replaces them.
    NetSqlTable::addFieldsImportExternal(productFiles);
    // Tables are handed the model when created and are found again by name, so a pointer is kept
    // only where a later line of this constructor needs it, mainly for the relations.
    new TableResourceFileGlobal(this);
    auto* product = new TableProduct(this);
    new TableProductLocalized(this);
    auto* attributeGroup = new TableAttributeGroup(this);
    new TableAttributeGroupLocalized(this);
    auto* combination = new TableDeclinaison(this);
    auto* attribute = new TableAttribute(this);
    new TableAttributeLocalized(this);
    new TableCaracteristic(this);
    new TableCaracteristicLocalized(this);
    new TableCaracteristicValue(this);
    new TableCaracteristicValueLocalized(this);
    new TableRelationProductCaracteristic(this);
    new TableProductCaracteristicLocalized(this);
    new TableGlobalShopParameters(this);
    new TableProductStock(this);
    new TableDeclinaisonStock(this);
    new TableModificationProductStock(this);
    new TableModificationDeclinaisonStock(this);
    product->addListSortKeys(this);

    // Products ↔ module records (the delivery ways of a product); no import columns.
    if (auto* genCode = dynamic_cast<TableGeneratedCode*>(getNsTable(TableGeneratedCode::TABLE_NAME)))
        new TableRelation(this, product, genCode, true);
    else
        LOG_STREAM(4) << "no generated-code table: no relation to products";

    // Kept for the relation between products and categories, which can be declared only once both
    // tables exist.
    auto* category = new TableCategory(this);
    new TableCategoryLocalized(this);
    new TableCategoryImage(this);
    new TableOrder(this);
    new TableOrderCartRow(this);
    new TableOrderAddress(this);
    new TableCustomer(this);
    new TableCustomerAddress(this);
    new TableCustomerPasswordReset(this);
    new TablePromoCode(this);
    // This constructor doesn't create the email table, so it is moved behind the tables declared
    // so far. The relations declared below still come after it. Moving this line would change the
    // table order, and with it the order of the PHP definitions.
    moveTableToEnd(TableEmailPooling::TABLE_NAME);

    // A relation links rows of two tables, so both have to be declared before it. The import
    // columns added to this relation and to the next ones let imported links be recognised like
    // imported images; the relation to the module records above has none.
    auto* productGroups = new TableRelation(this, product, attributeGroup, true);
    NetSqlTable::addFieldsImportExternal(productGroups);
    auto* combinationAttributes = new TableRelation(this, combination, attribute, true);
    NetSqlTable::addFieldsImportExternal(combinationAttributes);
    // A combination's files are ordered.
    auto* combinationFiles = new TableRelation(this, combination, productFiles, true);
    combinationFiles->addFieldIndexForOrderedElement();
    NetSqlTable::addFieldsImportExternal(combinationFiles);
    auto* productCategories = new TableRelation(this, product, category, true);
    NetSqlTable::addFieldsImportExternal(productCategories);
    // What the shop writes online: its copy wins over an offline edit of the same row.
    for (const QString& name : {TableOrder::TABLE_NAME, TableOrderCartRow::TABLE_NAME, TableOrderAddress::TABLE_NAME,
                                TableCustomer::TABLE_NAME, TableCustomerAddress::TABLE_NAME,
                                TableCustomerPasswordReset::TABLE_NAME, TableProductStock::TABLE_NAME,
                                TableDeclinaisonStock::TABLE_NAME})
        if (auto* table = dynamic_cast<NetSqlTable*>(getTable(name)))
            table->setOwnedByServer(true);
}

MarketDatabaseModel::~MarketDatabaseModel() = default;

// Reports success in every case: a document type whose main table isn't found is left out without
// an error.
bool MarketDatabaseModel::initializeDocuments()
{
    prepareDocumentRefs();
    return true;
}

// Adds the shop's document types to the system ones. Each definition ties a type to its main table
// and to the fields that make up its label. The tables are looked up by name, so they must have
// been declared by the constructor.
void MarketDatabaseModel::prepareDocumentRefs()
{
    // The system types are defined first and the shop's types are appended to the same
    // DocumentInfos.
    DocumentInfos::initSystemDocumentDefs(this);
    DocumentInfos& infos = documentInfos();

    // Types whose label is the localized name of their main table.
    const auto addNamedDef = [this, &infos](DocumentID::TypeDocument type, const QString& mainTableName) {
        const NetSqlTable* main = getNsTable(mainTableName);
        if (!main)
            return;
        // The name is read from the localized companion of the main table, so the label depends on
        // the language.
        infos << (DocumentDef(type, main) << DocumentField(QStringLiteral("loc_name"), getNsTableLocalized(mainTableName)));
    };
    // Types labelled by fields of their main table.
    const auto addDef = [this, &infos](DocumentID::TypeDocument type, const QString& mainTableName, const QStringList& labels) {
        const NetSqlTable* main = getNsTable(mainTableName);
        if (!main)
            return;
        DocumentDef def(type, main);
        for (const QString& label : labels)
            def << DocumentField(label, main);
        infos << def;
    };

    const NetSqlTable* product = getNsTable(TableProduct::TABLE_NAME);
    const NetSqlTableLocalized* productLocalized = getNsTableLocalized(TableProduct::TABLE_NAME);
    // Products don't go through the helpers because their label mixes two tables: the name from
    // the localized one and the reference from the main one. Both must exist for the type to be
    // defined.
    if (product && productLocalized) {
        infos << (DocumentDef(DOCUMENT_PRODUCT, product) << DocumentField(FormProduct::F_LOC_NAME, productLocalized)
                                                         << DocumentField(TableProduct::F_REFERENCE, product));
    }
    addNamedDef(DOCUMENT_PROD_ATTRIBUTE_GROUP, QStringLiteral("attribute_group"));
    addNamedDef(DOCUMENT_PROD_ATTRIBUTE, QStringLiteral("attribute"));
    addNamedDef(DOCUMENT_CARACTERISTIC, TableCaracteristic::TABLE_NAME);
    addNamedDef(DOCUMENT_CARACTERISTIC_VALUE, TableCaracteristicValue::TABLE_NAME);
    // The column name comes from TableProduct but is looked for in the combination table: both
    // tables call their reference column the same.
    addDef(DOCUMENT_PROD_DECLINAISON, TableDeclinaison::TABLE_NAME, {TableProduct::F_REFERENCE});
    addNamedDef(DOCUMENT_PRODUCT_CARACTERISTIC, TableRelationProductCaracteristic::TABLE_NAME);
    addDef(DOCUMENT_CUSTOMER_ACCOUNT, TableCustomer::TABLE_NAME, {TableCustomer::F_EMAIL});
    addDef(DOCUMENT_CUSTOMER_ADDRESS, TableCustomerAddress::TABLE_NAME, {TablePostalAddress::F_FULLNAME});
    addDef(DOCUMENT_ORDER_ADDRESS, TableOrderAddress::TABLE_NAME, {TablePostalAddress::F_FULLNAME});
    addDef(DOCUMENT_ORDER, TableOrder::TABLE_NAME, {TableOrder::F_EMAIL, TableOrder::F_ORDER_IDENTIFIER});
    // An empty list still defines the type, only without a label field. The shop parameters below
    // are declared the same way.
    addDef(DOCUMENT_ORDER_CART_ROW, TableOrderCartRow::TABLE_NAME, {});
    addDef(DOCUMENT_GLOBAL_SHOP_PARAMETERS, TableGlobalShopParameters::TABLE_NAME, {});
}

// Makes sure that there is a language and a root category, in this order because the root's name
// is saved in a language. What exists already is kept, so a second call adds nothing. It returns
// false on a null database and as soon as a read or a save fails; rows saved before the failure
// are not taken back here.
bool MarketDatabaseModel::initializeBasicDatas(const LocalSqlDatabase* db)
{
    if (!db)
        return false;
    long long idLang = GlobalNexaDBEventDispatcher::currentIdLang();

    QList<LangRecord> languages;
    if (!LangManager(db).getLangRecords(languages))
        return false;
    if (languages.isEmpty()) {
        LangRecord language(db);
        language.setLangCode(QStringLiteral("fr-fr"));
        // The language gets the fixed id of TableLang, so the row has the same id in each project
        // that creates it here.
        language.setValue(NetSqlTable::FIELD_UNID_CREATION, TableLang::UNID_FR_FR);
        if (!language.saveAndMarkAsUpdated())
            return false;
        // Read after the save, from the record just stored, and used for the root category below.
        idLang = language.idlang();
    } else if (idLang == -1) {
        // -1 stands for no current language. With the languages 4 and 7 and no current one, the
        // root category is named in language 4.
        idLang = languages.first().idlang();
    }

    // Two outcomes are kept apart: a return of false is a failed read and stops the method, while
    // an id still at -1 means that there is no root yet. Mixing them up could create a second root
    // after a read error.
    long long rootId = -1;
    if (!CategoryManager(db).retrieveRootCategoryItemId(rootId))
        return false;
    if (rootId == -1) {
        LOG_STREAM(1) << "Creation category root";
        DocumentCategory root(db, idLang);
        root.setLocalizedName(QCoreApplication::translate("TreeCategoriesWidget", "Home category"));
        // Has to be set before the save. The same id is listed in fixedUnidRows(), which finds
        // this row by its empty parent.
        root.setValue(NetSqlTable::FIELD_UNID_CREATION, UNID_ROOT_CATEGORY);
        if (!root.saveAndMarkAsUpdated())
            return false;
    }
    return true;
}

// Extends the list of the base class with the shop's rows that exist once: the root category, the
// shop parameters and two module records. Each entry gives the table, the fixed id and, where one
// is needed, an SQL condition that picks the row. A row created elsewhere in the code under one of
// these ids has to use the same constant.
QList<NetSqlDatabase::FixedUnidRow> MarketDatabaseModel::fixedUnidRows() const
{
    QList<FixedUnidRow> rows = NetSqlDatabase::fixedUnidRows();
    const auto* category = dynamic_cast<const TableCategory*>(getNsTable(TableCategory::TABLE_NAME));
    // The condition is written with the parent column, so without that column the root category is
    // not listed.
    if (category && category->fieldParentCategory())
        rows << FixedUnidRow{TableCategory::TABLE_NAME, UNID_ROOT_CATEGORY,
                             category->fieldParentCategory()->sqlName() + QStringLiteral(" IS NULL")};
    rows << FixedUnidRow{TableGlobalShopParameters::TABLE_NAME, DocumentGlobalShopParameters::FIXED_UNID, QString()};
    if (const NetSqlTable* genCode = getNsTable(TableGeneratedCode::TABLE_NAME)) {
        // Column names are taken from the table definition and not typed into the SQL, so the
        // conditions follow a renamed column.
        const QString keyFile = genCode->getField(TableGeneratedCode::F_KEYFILE)->sqlName();
        // The single module rows: the global settings and the promotions.
        const auto singleModuleRow = [genCode, &keyFile](const QString& unid, const QString& moduleId) {
            // Three tests joined by AND pick the record: the processor type, the module group and
            // the key file. The first four markers are filled one call at a time in ascending
            // order, the last two together. Only the module id is text, hence the quotes around
            // %6.
            return FixedUnidRow{TableGeneratedCode::TABLE_NAME, unid,
                                QStringLiteral("%1 = %2 AND %3 = %4 AND %5 = '%6'")
                                    .arg(genCode->getField(TableGeneratedCode::FIELD_TYPE_PROCESSOR)->sqlName())
                                    .arg(ModuleShop::TYPE_PROCESSOR_MODULE)
                                    .arg(genCode->getField(TableGeneratedCode::F_TYPE_GROUP)->sqlName())
                                    .arg(int(ModuleShop::TYPE_MODULE_SINGLE_PARAMETERS))
                                    .arg(keyFile, moduleId)};
        };
        // The two entries differ only in their fixed id and module id; the processor type and the
        // group are the same for both.
        rows << singleModuleRow(DocumentModuleGlobalSerializableWrapper::FIXED_UNID,
                                ModuleGlobalSerializable::ID_MODULE_GLOBAL_SERIALIZABLE)
             << singleModuleRow(DocumentPromotionSerializableWrapper::FIXED_UNID,
                                ModulePromotionSerializable::ID_GLOBAL_PROMOTION_SERIALIZABLE);
    }
    return rows;
}

// Brings the shop parameters in line with how the project was started, then shares what the rest
// of the application needs from them. A new or copied shop loses its address, a new one also its
// contact email, and an existing one passes its address to the project's web service settings.
void MarketDatabaseModel::onDatasReady(const LocalSqlDatabase* db, bool creating,
                                       NetSqlProjectManager::TypeProjectInitialisation type)
{
    // One object serves the whole method: changes collect in it and reach the database at a save
    // call, so the order of changes and saves matters.
    DocumentGlobalShopParameters parameters(db, -1);
    // A new shop, or a copy of another one, is not at the other shop's address.
    if (type == NetSqlProjectManager::TYPE_INIT_FROM_COPY || creating)
        parameters.setShopCustomUrl(QString());
    // Done on each path, since the amount fields and price texts of FormProduct rely on this
    // currency and its decimals.
    FormProduct::setDefaultCurrency(parameters.currency());
    if (creating) {
        if (!parameters.contactEmail().isEmpty()) {
            parameters.setContactEmail(QString());
            // Saved at once, so that the email is already cleared in the database when
            // createDemoPayments() receives it below.
            parameters.saveAndMarkAsUpdated();
        }
        // A shop made from a demo shows the demo's payment methods, their details to be
        // replaced; an empty shop starts without any.
        if (type == NetSqlProjectManager::TYPE_INIT_FROM_COPY)
            ModulePayment::createDemoPayments(db);
    } else if (!parameters.shopCustomUrl().isEmpty() && Project::instance()) {
        // Reached only when the project isn't being created, has an address and is open. A copy
        // that arrives with `creating` false had its address cleared above, so it doesn't take
        // over the web service of the shop it was copied from.
        Project::instance()->setWebServiceSettings(WebServiceSettings(parameters.shopCustomUrl()));
    }
    // Needed even after the save above, which runs only for a new shop with a contact email. In
    // the other cases the cleared address would stay in memory and the old one in the database.
    parameters.saveAndMarkAsUpdated();
}

bool MarketDatabaseModel::checkValidityProjectToSynchronize(QWidget* parent) const
{
    Project* project = Project::instance();
    // Without an open project the check still runs, with a null database, and its result is
    // returned unchanged.
    return FinalShopCheckupHelper::checkValidity(project ? project->activeLocalDB() : nullptr, parent);
}

// Clears the template, resource and image caches whichever packs are named, because the list isn't
// looked at. A null database is ignored.
void MarketDatabaseModel::triggerUpdatePack(const LocalSqlDatabase* db, const QStringList&) const
{
    if (!db)
        return;
    DocumentModuleGlobalSerializableWrapper wrapper(db);
    wrapper.clearCache(DocumentModuleGlobalSerializableWrapper::TYPE_CACHE_TEMPLATE);
    wrapper.clearCache(DocumentModuleGlobalSerializableWrapper::TYPE_CACHE_RESOURCES);
    wrapper.clearCache(DocumentModuleGlobalSerializableWrapper::TYPE_CACHE_IMAGE);
}

// Collects the settings that go into the server's configuration, at present only the "mail" entry.
// True with an empty object is a normal result: it is what a null database or a contact address
// that isn't valid gives. False means that the entries can't be built, and `why` then holds the
// message to show.
bool MarketDatabaseModel::serverConfigEntries(const LocalSqlDatabase* db, QJsonObject& entries, QString* why) const
{
    // Emptied first, so an early return can't leave entries from an earlier call.
    entries = QJsonObject();
    if (!db)
        return true;
    DocumentGlobalShopParameters parameters(nullptr, -1);
    parameters.load(db);
    DocumentModuleGlobalSerializableWrapper wrapper(db);
    // settings() can be null; default email settings are used then, so the lines below need no
    // further test.
    const SendEmailSettings email = wrapper.settings() ? wrapper.settings()->emailSettings() : SendEmailSettings();
    // Tested before the contact address, so a password that can't be opened stops the method even
    // when no mail entry would be written.
    if (!email.smtpSettings().passwordOpensHere()) {
        *why = FinalShopCheckupHelper::messageSmtpPassword();
        return false;
    }
    // Blanks around the address are removed before the check, so that one pasted with a trailing
    // space is still accepted.
    const QString from = parameters.contactEmail().simplified();
    if (NetUtils::isEmailAddress(from)) {
        const QString name = parameters.valueString(TableGlobalShopParameters::F_SHOP_OFFICIAL_NAME_FOR_CONTACT).simplified();
        entries.insert(QStringLiteral("mail"), email.serverMailEntry(from, name));
    }
    return true;
}

// Sets, for the whole application, which folders synchronization leaves out or forces and what a
// server must offer. The values are stored through static setters, so no model has to exist.
void MarketDatabaseModel::initSettingsNexaDBForShop()
{
    GlobalSyncSettings::setCodeNexaDBApp(QStringLiteral("tlshop"));
    // Leaves out the theme folder and the server's cache folder. cleanPath() drops a trailing
    // slash before one is added, so "cache" and "cache/" both end as "cache/".
    GlobalSyncSettings::setNoSynchronizedFolders(
        QStringList() << ThemeConstants::relativeFolder()
                      << GlobalSyncSettings::serverAppFolder() + QStringLiteral("/")
                             + QDir::cleanPath(PhpAppShopGlobalConstants::SUB_FOLDER_CACHE) + QStringLiteral("/"));
    // This file lies in the theme folder left out above, so it has to be named on its own. The
    // path is right only while relativeFolder() ends with a slash.
    GlobalSyncSettings::setForcedSynchronizedFiles(QStringList() << ThemeConstants::relativeFolder() + QStringLiteral(".htaccess"));
    GlobalSyncSettings::setForcedSynchronizedFolders(ThemeConstants::predefinedFolderThemes());

    // Starts from the full set of tests and changes only the PHP version; this is done before the
    // configuration is handed over as the default.
    ServerTesterConfig config = ServerTesterConfig::allTests();
    config.setMinPhpVersion(QStringLiteral("7.1.0"));
    ConnexionWalletDialog::setDefaultServerTesterConfig(config);
}

// Replaces the general texts of the login, install and join dialogs with the shop's. The texts are
// translated when this method runs, so the translators have to be installed before it, and a later
// change of language needs another call. The quoted strings are lookup keys: editing one, even its
// spacing, loses its translation.
void MarketDatabaseModel::initCustomTranslationNexaDBForShop()
{
    AuthenticationWidget::setCustomSettings(
        CustomSettingAuthentication(QCoreApplication::translate("ShopAuthentication", "title Shop Authentication"),
                                    QCoreApplication::translate("ShopAuthentication", "Type shop password")));

    // Looked up in the DashboardWidget context and inserted in both descriptions, so they name the
    // button with the same word.
    const QString synchronize = QCoreApplication::translate("DashboardWidget", "Synchronize");
    WizardInstallDialog::setCustomSettings(CustomSettingNexaDBInstall(
        QCoreApplication::translate("WizardShopInstallDialog", "title install cloud"),
        QCoreApplication::translate("WizardShopInstallDialog", "Description shop install sync with button '%1'").arg(synchronize),
        QStringLiteral(":/illustrations_panel/portrait/cloud.jpg"),
        QCoreApplication::translate("WizardShopInstallDialog", "Choose Shop admin Password"),
        QCoreApplication::translate("WizardShopInstallDialog", "The project is actually connected to server,Are you sure you "
                                                               "want to detach it in order to do new installation?")));
    WizardJoinDialog::setCustomSettings(CustomSettingNexaDBJoin(
        QCoreApplication::translate("WizardShopJoinDialog", "title join cloud"),
        QCoreApplication::translate("WizardShopJoinDialog", "Description shop join, sync with button '%1'").arg(synchronize),
        QStringLiteral(":/illustrations_panel/portrait/cloud_several_users.jpg"),
        QCoreApplication::translate("WizardShopJoinDialog", "Fill server admin password"),
        QCoreApplication::translate("WizardShopJoinDialog", "The project is actually connected to server,Are you sure you "
                                                            "want to detach it in order to do join operation?")));

    DrawGuiElement::setCustomTooltipMultilangElement(
        QCoreApplication::translate("CustomMultilangMessage", "Tooltip icon multilang:This element is dependant of shop language"));
}

// Registers the entry files, then declares the packs and finalizes their version data. The steps
// build on each other: the registry is initialized before files are added, and the packs are
// complete before they are finalized. A null or invalid context returns false before the registry
// is touched.
bool MarketDatabaseModel::initializeVersionInfos(const InstallContextForGeneratedFile* context) const
{
    if (!context || !context->isValid())
        return false;
    GeneratedResourceFileManager* registry = GeneratedResourceFileManager::instance();
    registry->init(context);

    // Entry files, in this order:
    registry->add(new FileIndexAppApi);
    registry->add(new FileHtaccessRoot);
    registry->add(new FileIndexApplication);
    // The test entry file is added only when the context asks for developer files, so other
    // installs don't get it.
    if (PackagesInfos::withDeveloperFiles(context)) {
        registry->add(new FileIndexTestUnit);
    }

    PackagingManager packs;
    // The common packs are put in first; the shop's own are then added to the same manager.
    PackagesInfos::initializeVersionInfos(packs, context, this);

    const QString app = BaseFilePhp::RES_APP_FOLDER;
    packs.addDeclaration(PackDeclaration(QStringLiteral("frontend_PHPLibs"), 58) << app + QStringLiteral("/PHPLibs/"));
    packs.addDeclaration(PackDeclaration(QStringLiteral("frontend_PaymentModules"), 61)
                         << app + QStringLiteral("/PaymentModules/"));
    packs.addDeclaration(PackDeclaration(QStringLiteral("frontend_WebCommon"), 65) << app + QStringLiteral("/WebCommon/"));
    PackDeclaration frontend(QStringLiteral("frontend"), 119);
    // This folder also contains the PHPLibs, PaymentModules and WebCommon folders, which have
    // packs of their own declared above. The entry files are added one by one, from the list that
    // PackagesInfos keeps.
    frontend << app + QStringLiteral("/");
    for (const QString& entry : PackagesInfos::frontendEntryFiles())
        frontend << entry;
    packs.addDeclaration(frontend);

    // Has to stay last: a pack declared after this call would not be in the manager when the
    // versions are finalized.
    VersionNexaDBCentralizer::finalizePackVersionInfos(context, this, packs);
    return true;
}
