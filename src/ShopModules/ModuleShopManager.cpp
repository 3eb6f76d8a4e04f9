/*
 * Holds the one registry of module objects and reads or prepares their rows in the generated-code
 * table. The first manager built fills two static lists, and later managers find them filled and
 * share the same objects. The registry owns the modules until cleanup_ptr() deletes them, so
 * callers must neither delete a pointer they receive nor use it after the application object is
 * gone. The two row lookups both run through selectModuleRows(), and intializeDocument() sets the
 * fields by which such rows are found.
 */
#include "ModuleShopManager.h"

#include "ApplicationUtils.h"
#include "AtosGeneric.h"
#include "Cheque.h"
#include "ClassicDelivery.h"
#include "ClassicTaxRule.h"
#include "Document.h"
#include "DocumentInfos.h"
#include "DocumentModuleProcessor.h"
#include "DocumentRequester.h"
#include "Field.h"
#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "ModuleCustomLangSerializable.h"
#include "ModuleGlobalSerializable.h"
#include "ModulePromotionSerializable.h"
#include "NetSqlDatabase.h"
#include "NetSqlTable.h"
#include "PagSeguro.h"
#include "Payline.h"
#include "PaymentWhenDelivery.h"
#include "Paypal.h"
#include "PaypalRestV2.h"
#include "PayPlug.h"
#include "SqliteQueryMultiThread.h"
#include "Stripe.h"
#include "StripeV3.h"
#include "SystemPay.h"
#include "SystemTables.h"
#include "Virement.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

QList<ModuleShop*> ModuleShopManager::mListModules;
// Modules kept out of listModules() but still found by module(), so that a row that uses one can
// be resolved.
QList<ModuleShop*> ModuleShopManager::mUnlistedModules;

namespace {

// Runs when the application object is built: the modules are deleted when it is destroyed,
// and module rows can be generated.
void registerModuleFramework()
{
    qAddPostRoutine(ModuleShopManager::cleanup_ptr);
    DocumentModuleProcessor::registerProcessor();
}

// The comma expression registers the routine during static initialisation, before main() builds
// the application object. The value true has no meaning of its own.
const bool MODULE_FRAMEWORK_ROUTINE = (qAddPreRoutine(registerModuleFramework), true);

} // namespace

ModuleShopManager::ModuleShopManager()
{
    Q_UNUSED(MODULE_FRAMEWORK_ROUTINE);
    // One filled list is enough to show that the registry exists. Without this test a second
    // manager would register each module again.
    if (!mListModules.isEmpty() || !mUnlistedModules.isEmpty())
        return;
    // In this order; the payment modules come first.
    registerModule(new StripeV3());
    registerModule(new PayPlug());
    registerModule(new Payline());
    registerModule(new PaypalRestV2());
    registerModule(new Virement());
    registerModule(new Cheque());
    registerModule(new PagSeguro());
    registerModule(new PaymentWhenDelivery());
    registerModule(new AtosGeneric());
    // Offered in the lists on a developer machine only; elsewhere it goes to the unlisted modules.
    registerModule(new SystemPay(), true);
    registerModule(new Paypal());
    registerModule(new Stripe());
    registerModule(new ClassicDelivery());
    registerModule(new ClassicTaxRule());
    registerModule(new ModuleGlobalSerializable());
    registerModule(new ModulePromotionSerializable());
    registerModule(new ModuleCustomLangSerializable());
}

// Takes ownership of the module, whichever list it goes to; null is ignored.
void ModuleShopManager::registerModule(ModuleShop* module, bool developerMachineOnly)
{
    if (!module)
        return;
    // The machine is examined only for a module registered with the flag.
    if (developerMachineOnly && !ApplicationUtils::detectDeveloperMachine())
        mUnlistedModules.append(module);
    else
        mListModules.append(module);
}

void ModuleShopManager::cleanup_ptr()
{
    qDeleteAll(mListModules);
    // Emptying the list after the deletion leaves no dangling pointer behind, and a second call
    // has nothing to delete.
    mListModules.clear();
    qDeleteAll(mUnlistedModules);
    mUnlistedModules.clear();
}

ModuleShop* ModuleShopManager::module(const QString& id) const
{
    // The listed modules are searched first and the first match wins, so ids have to differ by
    // more than case: "CHECK" finds the module "check".
    for (const QList<ModuleShop*>* list : {&mListModules, &mUnlistedModules}) {
        for (ModuleShop* candidate : *list) {
            if (candidate->idModule().compare(id, Qt::CaseInsensitive) == 0)
                return candidate;
        }
    }
    LOG_STREAM(4) << "module " << id << " no registered";
    return nullptr;
}

QList<ModuleShop*> ModuleShopManager::listModules() const
{
    // The caller gets its own list, which it can change without touching the registry; the modules
    // in it are the shared ones.
    return mListModules;
}

QList<ModuleShop*> ModuleShopManager::listModules(TypeShopModule type) const
{
    QList<ModuleShop*> result;
    // Keeps the registration order and leaves out unlisted modules, so a type without a listed
    // module gives an empty list.
    for (ModuleShop* candidate : qAsConst(mListModules)) {
        if (candidate->typeModule() == type)
            result.append(candidate);
    }
    return result;
}

// Each condition is a field name compared for equality with the value at the same position, so
// both lists need the same length. At least one condition is required, because WHERE is written
// regardless. A negative maxRows means no limit, and rows are appended to result.
bool ModuleShopManager::selectModuleRows(const LocalSqlDatabase* db, const QStringList& conditions,
                                         const QVariantList& values, QList<Document>& result, int maxRows)
{
    // The model describes the tables and their fields. A null database, a missing model and an
    // unknown table end in the same error below.
    const NetSqlDatabase* model = db ? db->base_modele() : nullptr;
    const NetSqlTable* table = model ? model->getNsTable(TableGeneratedCode::TABLE_NAME) : nullptr;
    if (!table) {
        LOG_STREAM(2) << "getDocuments error no generated-code table";
        return false;
    }
    const DocumentRequester requester(db, SynchroConstant::SQL_FORMAT_LOCAL, nullptr);
    QStringList where;
    for (const QString& condition : conditions) {
        // Names are looked up in the table's description, so an unknown one stops the request
        // before any SQL is run.
        const Field* field = condition.isEmpty() ? table->syncId() : table->getField(condition);
        if (!field) {
            LOG_STREAM(2) << "getDocuments error no field " << condition;
            return false;
        }
        // Values are bound: the key is text from a row or a caller.
        where << field->sqlNameWithTable(SynchroConstant::SQL_FORMAT_LOCAL) + QStringLiteral(" = ?");
    }
    // Two conditions give a text ending in "WHERE a = ? AND b = ?", with a and b standing for the
    // full field names.
    const QString sql = QStringLiteral("SELECT ") + requester.buildRequestSelect({table}) + QStringLiteral(" FROM ")
                        + table->sqlName(SynchroConstant::SQL_FORMAT_LOCAL) + QStringLiteral(" ")
                        + QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    QSqlQuery query{QSqlDatabase()};
    // The query is built without the connection of db, so this has to come before prepare().
    SqliteQueryMultiThread::initQuery(db, query);
    if (!query.prepare(sql)) {
        LOG_STREAM(2) << "getDocuments error " << query.lastError().text();
        return false;
    }
    // Placeholders are filled by position, which is why the values must follow the order of the
    // conditions.
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        LOG_STREAM(2) << "getDocuments error " << query.lastError().text();
        return false;
    }
    int found = 0;
    while (query.next() && (maxRows < 0 || found < maxRows)) {
        Document doc(db, DocumentInfos::DOCUMENT_GENERATED_CODE, -1);
        // A row that can't be converted is logged and skipped. It doesn't count towards maxRows,
        // and the call still returns true.
        if (!doc.fromJsonSqlResult(query)) {
            LOG_STREAM(2) << "Document doc fromJsonSqlResult";
            continue;
        }
        result.append(doc);
        ++found;
    }
    return true;
}

bool ModuleShopManager::getDocGenCodeByKeyModule(const LocalSqlDatabase* db, TypeShopModule type,
                                                 const QString& key, QList<Document>& result)
{
    // The group type is part of the search, so the same key under another module type is not
    // returned. The -1 asks for every match.
    return selectModuleRows(db,
                            {TableGeneratedCode::FIELD_TYPE_PROCESSOR, TableGeneratedCode::F_TYPE_GROUP,
                             TableGeneratedCode::F_KEYFILE},
                            {DocumentModuleProcessor::TYPE_PROCESSSOR_MODULE, int(type), key}, result, -1);
}

bool ModuleShopManager::getDocGenCodeById(const LocalSqlDatabase* db, qint64 id, Document& result)
{
    QList<Document> rows;
    // An empty field name stands for the row id.
    if (!selectModuleRows(db, {TableGeneratedCode::FIELD_TYPE_PROCESSOR, QString()},
                          {DocumentModuleProcessor::TYPE_PROCESSSOR_MODULE, id}, rows, 1))
        return false;
    // When no row matches, result keeps what it held and the method still returns true. A caller
    // has to look at result itself to tell a missing row from a found one; false means that the
    // query failed.
    if (!rows.isEmpty())
        result = rows.first();
    return true;
}

// Builds the document in memory and writes nothing to the database. The three fields are those
// getDocGenCodeByKeyModule() searches by, so once saved the row is found under the same type and
// key.
Document ModuleShopManager::intializeDocument(const LocalSqlDatabase* db, TypeShopModule type, const QString& key)
{
    Document doc(db, DocumentInfos::DOCUMENT_GENERATED_CODE, -1);
    doc.setValue(TableGeneratedCode::FIELD_TYPE_PROCESSOR, DocumentModuleProcessor::TYPE_PROCESSSOR_MODULE);
    doc.setValue(TableGeneratedCode::F_TYPE_GROUP, int(type));
    doc.setValue(TableGeneratedCode::F_KEYFILE, key);
    return doc;
}
