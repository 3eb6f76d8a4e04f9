#include "DocumentModuleGlobalSerializableWrapper.h"

#include "DocumentInfos.h"
#include "GenericDocumentManager.h"
#include "LogUtils.h"
#include "ModuleGlobalSerializable.h"
#include "ModuleGlobalSerializableSettings.h"
#include "NetSqlTable.h"
#include "SystemTables.h"

const QString DocumentModuleGlobalSerializableWrapper::FIXED_UNID = QStringLiteral("00000000-0000-4000-8000-000000000004");

DocumentModuleGlobalSerializableWrapper::DocumentModuleGlobalSerializableWrapper(const LocalSqlDatabase* db)
{
    if (db)
        initializeSingle(db);
}

DocumentModuleGlobalSerializableWrapper::~DocumentModuleGlobalSerializableWrapper() = default;

bool DocumentModuleGlobalSerializableWrapper::initializeSingle(const LocalSqlDatabase* db)
{
    mSettings.reset();
    mRow = Document();
    if (!db)
        return false;
    QList<Document> rows;
    if (!GenericDocumentManager(db).getDocuments(DocumentInfos::DOCUMENT_GENERATED_CODE, rows, -1))
        return false;
    for (const Document& row : qAsConst(rows)) {
        if (row.intValue(TableGeneratedCode::FIELD_TYPE_PROCESSOR, -1) == ModuleShop::TYPE_PROCESSOR_MODULE
            && row.intValue(TableGeneratedCode::F_TYPE_GROUP, -1) == ModuleShop::TYPE_MODULE_SINGLE_PARAMETERS
            && row.valueString(TableGeneratedCode::F_KEYFILE) == ModuleGlobalSerializable::ID_MODULE_GLOBAL_SERIALIZABLE) {
            mRow = row;
            break;
        }
    }
    mSettings.reset(new ModuleGlobalSerializableSettings());
    if (mRow.sqlId() >= 0) {
        const QString text = mRow.valueString(TableGeneratedCode::FIELD_SOURCE_CODE);
        if (!text.isEmpty() && !mSettings->fromString(text))
            LOG_STREAM(2) << "global settings can't be read: " << mSettings->errorString();
        return true;
    }
    mRow = Document(db, DocumentInfos::DOCUMENT_GENERATED_CODE, -1);
    mRow.setValue(NetSqlTable::FIELD_UNID_CREATION, FIXED_UNID);
    mRow.setValue(TableGeneratedCode::FIELD_TYPE_PROCESSOR, ModuleShop::TYPE_PROCESSOR_MODULE);
    mRow.setValue(TableGeneratedCode::F_TYPE_GROUP, ModuleShop::TYPE_MODULE_SINGLE_PARAMETERS);
    mRow.setValue(TableGeneratedCode::F_KEYFILE, ModuleGlobalSerializable::ID_MODULE_GLOBAL_SERIALIZABLE);
    return save();
}

bool DocumentModuleGlobalSerializableWrapper::save()
{
    if (!mSettings)
        return false;
    mRow.setValue(TableGeneratedCode::FIELD_SOURCE_CODE, mSettings->toString());
    return mRow.saveAndMarkAsUpdated();
}

bool DocumentModuleGlobalSerializableWrapper::clearCache(TypeCache type)
{
    if (!mSettings)
        return false;
    switch (type) {
    case TYPE_CACHE_IMAGE:
        mSettings->cacheControl().clearImgCache();
        break;
    case TYPE_CACHE_TEMPLATE:
        mSettings->cacheControl().clearTwigCache();
        break;
    case TYPE_CACHE_RESOURCES:
        mSettings->cacheControl().clearResourcesCache();
        break;
    }
    return save();
}
