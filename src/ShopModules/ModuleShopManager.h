#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class Document;
class LocalSqlDatabase;
class ModuleShop;

// The registry of the shop's module kinds, and the look-up of module rows (rows of the
// generated-code table whose processor type is DocumentModuleProcessor's) in a project
// database. A ModuleShopManager value is a cheap handle: the first one constructed fills the
// registry, on the main thread, before any other thread reaches it; the modules are deleted
// when the application object is destroyed (cleanup_ptr).
class ModuleShopManager
{
public:
    // The module type, the rows' TableGeneratedCode::F_TYPE_GROUP.
    enum TypeShopModule {
        TYPE_MODULE_PAYMENT = 1,
        TYPE_MODULE_DELIVERY = 2,
        TYPE_MODULE_PROMOTION = 3, // used by no module
        TYPE_MODULE_TAX_RULE = 4,
        TYPE_MODULE_SINGLE_PARAMETERS = 5,
        TYPE_MODULE_CUSTOM_LANG = 6
    };

    ModuleShopManager();

    // The first registered module whose idModule() equals `id` ignoring case; null, logged,
    // when there is none. Modules registered for developer machines only are found here on
    // every machine, so that a project holding their rows still loads and generates.
    ModuleShop* module(const QString& id) const;
    // The modules offered on this machine, in registration order.
    QList<ModuleShop*> listModules() const;
    QList<ModuleShop*> listModules(TypeShopModule type) const;

    // Appends every module row of that type and key; false when the query fails.
    bool getDocGenCodeByKeyModule(const LocalSqlDatabase* db, TypeShopModule type, const QString& key,
                                  QList<Document>& result);
    // Puts the module row with that SQL id into `result` (left as it was when there is none);
    // false when the query fails.
    bool getDocGenCodeById(const LocalSqlDatabase* db, qint64 id, Document& result);
    // A new, unsaved module row of that type and key.
    Document intializeDocument(const LocalSqlDatabase* db, TypeShopModule type, const QString& key);

    // Deletes every registered module and leaves the registry empty.
    static void cleanup_ptr();

protected:
    // Registers `module` (owned from then on). A module for developer machines only is offered
    // (listModules) on those machines alone, yet found by module() on all of them.
    static void registerModule(ModuleShop* module, bool developerMachineOnly = false);

private:
    static bool selectModuleRows(const LocalSqlDatabase* db, const QStringList& conditions,
                                 const QVariantList& values, QList<Document>& result, int maxRows);

    // The modules offered on this machine, in registration order; owned.
    static QList<ModuleShop*> mListModules;
    // Developer-machine modules on any other machine: found, not offered; owned.
    static QList<ModuleShop*> mUnlistedModules;
};
