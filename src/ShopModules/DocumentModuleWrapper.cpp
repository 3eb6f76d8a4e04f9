/*
 * The openings share one path: drop the old binding, obtain a row, then let bindRow() attach the
 * module and read the settings. A created row also gets its defaults and is saved before success
 * is reported. The processor owns the settings and mDocument holds the row; save() writes the
 * former into the latter, then stores it.
 */
#include "DocumentModuleWrapper.h"

#include "LogUtils.h"
#include "SystemTables.h"

DocumentModuleWrapper::DocumentModuleWrapper() = default;

DocumentModuleWrapper::~DocumentModuleWrapper() = default;

void DocumentModuleWrapper::initDefaultValues()
{
}

void DocumentModuleWrapper::initNewDocument(Document*)
{
}

void DocumentModuleWrapper::unbind()
{
    // Assigning a fresh processor deletes the old settings, so a pointer taken earlier from
    // settings() is dead after a new opening.
    mProcessor = DocumentModuleProcessor();
    mDocument = Document();
}

bool DocumentModuleWrapper::bindRow(const QString& key)
{
    if (!mProcessor.initializeModule(key)) {
        LOG_STREAM(2) << "initializeModule";
        unbind();
        return false;
    }
    // Must follow initializeModule(), which creates the record to fill; without one the reading
    // fails.
    if (!mProcessor.initializeModuleFromDoc(&mDocument)) {
        LOG_STREAM(2) << "initializeModuleFromDoc";
        unbind();
        return false;
    }
    return true;
}

bool DocumentModuleWrapper::initializeNew(const LocalSqlDatabase* db, ModuleShopManager::TypeShopModule type,
                                          const QString& key)
{
    unbind();
    if (!db)
        return false;
    mDocument = ModuleShopManager().intializeDocument(db, type, key);
    initNewDocument(&mDocument);
    if (!bindRow(key))
        return false;
    // Placed after the bind, because settings() is null before it, and ahead of the save, so that
    // the defaults are stored with the row.
    initDefaultValues();
    if (!save()) {
        unbind();
        return false;
    }
    return true;
}

bool DocumentModuleWrapper::initializeSingle(const LocalSqlDatabase* db, ModuleShopManager::TypeShopModule type,
                                             const QString& key)
{
    unbind();
    if (!db)
        return false;
    ModuleShopManager manager;
    QList<Document> rows;
    // A failed read stops here: taken for an empty list, it would create a second row beside the
    // existing one.
    if (!manager.getDocGenCodeByKeyModule(db, type, key, rows))
        return false;
    const bool created = rows.isEmpty();
    mDocument = created ? manager.intializeDocument(db, type, key) : rows.first();
    if (created)
        initNewDocument(&mDocument);
    if (!bindRow(key))
        return false;
    // A row that already existed keeps its stored settings; the defaults would overwrite them.
    if (created) {
        initDefaultValues();
        if (!save()) {
            unbind();
            return false;
        }
    }
    return true;
}

bool DocumentModuleWrapper::initialize(const LocalSqlDatabase* db, qint64 sqlId)
{
    unbind();
    if (!db || sqlId < 0)
        return false;
    Document row;
    if (!ModuleShopManager().getDocGenCodeById(db, sqlId, row))
        return false;
    // A successful fetch does not prove that the row was found, so the id is compared as well.
    if (row.sqlId() != sqlId) {
        LOG_STREAM(2) << "no module row " << sqlId;
        return false;
    }
    mDocument = row;
    return bindRow(mDocument.valueString(TableGeneratedCode::F_KEYFILE));
}

bool DocumentModuleWrapper::save()
{
    if (!settings())
        return false;
    // The settings go into the row first, or the store below would write their former values.
    if (!mProcessor.saveProcessorValues(&mDocument)) {
        LOG_STREAM(2) << "saveProcessorValues";
        return false;
    }
    if (!mDocument.saveAndMarkAsUpdated()) {
        LOG_STREAM(2) << "saveAndMarkAsUpdated";
        return false;
    }
    return true;
}

bool DocumentModuleWrapper::remove()
{
    if (!settings() || mDocument.sqlId() < 0)
        return false;
    // The wrapper is not unbound here: settings() still gives the record afterwards.
    return mDocument.removeAndMarkAsTrashed();
}
