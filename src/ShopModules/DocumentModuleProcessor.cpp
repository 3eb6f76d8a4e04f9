#include "DocumentModuleProcessor.h"

#include "Document.h"
#include "LogUtils.h"
#include "ModuleSettings.h"
#include "ModuleShopManager.h"
#include "SystemTables.h"

DocumentModuleProcessor::DocumentModuleProcessor() = default;

DocumentModuleProcessor::~DocumentModuleProcessor() = default;

bool DocumentModuleProcessor::initializeModule(const QString& moduleId)
{
    mModule = ModuleShopManager::module(moduleId);
    mSettings.reset(mModule ? mModule->newInstanceOfModuleSettings() : nullptr);
    return mModule != nullptr;
}

bool DocumentModuleProcessor::initializeModuleFromDoc(Document* record)
{
    if (!mSettings || !record)
        return false;
    const QString text = record->valueString(TableGeneratedCode::FIELD_SOURCE_CODE);
    if (text.isEmpty())
        return true;
    std::unique_ptr<ModuleSettings> read(mModule->newInstanceOfModuleSettings());
    if (!read->fromString(text)) {
        LOG_STREAM(4) << "module settings of record " << record->sqlId() << " can't be read: " << read->errorString();
        return false;
    }
    mSettings = std::move(read);
    return true;
}
