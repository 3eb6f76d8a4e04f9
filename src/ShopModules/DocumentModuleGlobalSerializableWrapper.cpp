/*
 * Opens the shop's one settings row through the base wrapper's find-or-create path, with a fixed
 * type and key. When a row has to be created, the base calls back initNewDocument(), which sets
 * the shared unid before the first save.
 */
#include "DocumentModuleGlobalSerializableWrapper.h"

#include "ModuleGlobalSerializable.h"
#include "ModuleGlobalSerializableSettings.h"
#include "NetSqlTable.h"

const QString DocumentModuleGlobalSerializableWrapper::FIXED_UNID = QStringLiteral("00000000-0000-4000-8000-000000000004");

DocumentModuleGlobalSerializableWrapper::DocumentModuleGlobalSerializableWrapper(const LocalSqlDatabase* db)
{
    // The call runs inside this constructor, so an initNewDocument() overridden in a further
    // subclass would not be reached. The result is not kept: a failure shows as a null settings().
    if (db)
        initializeSingle(db);
}

bool DocumentModuleGlobalSerializableWrapper::initializeSingle(const LocalSqlDatabase* db)
{
    return DocumentModuleWrapper::initializeSingle(db, ModuleShopManager::TYPE_MODULE_SINGLE_PARAMETERS,
                                                   ModuleGlobalSerializable::ID_MODULE_GLOBAL_SERIALIZABLE);
}

ModuleGlobalSerializableSettings* DocumentModuleGlobalSerializableWrapper::settings() const
{
    return dynamic_cast<ModuleGlobalSerializableSettings*>(DocumentModuleWrapper::settings());
}

void DocumentModuleGlobalSerializableWrapper::initNewDocument(Document* row)
{
    // Every shop's copy of the row is the same row for the synchronisation.
    row->setValue(NetSqlTable::FIELD_UNID_CREATION, FIXED_UNID);
}

bool DocumentModuleGlobalSerializableWrapper::clearCache(TypeCache type)
{
    ModuleGlobalSerializableSettings* global = settings();
    if (!global)
        return false;
    switch (type) {
    case TYPE_CACHE_IMAGE:
        global->cacheControl().clearImgCache();
        break;
    case TYPE_CACHE_TEMPLATE:
        global->cacheControl().clearTwigCache();
        break;
    case TYPE_CACHE_RESOURCES:
        global->cacheControl().clearResourcesCache();
        break;
    }
    // The raised counter leaves memory only through this save. If it fails, the result is false
    // and the counter in memory stays raised.
    return save();
}
