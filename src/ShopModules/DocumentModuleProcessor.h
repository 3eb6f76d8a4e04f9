#pragma once
#include <memory>

#include <QString>

class Document;
class ModuleSettings;
class ModuleShop;

// Binds a module record to its registered module and reads the settings it stores.
class DocumentModuleProcessor
{
public:
    DocumentModuleProcessor();
    ~DocumentModuleProcessor();

    // Binds the module registered under `moduleId` and creates its empty settings; false
    // when no module has that key.
    bool initializeModule(const QString& moduleId);
    // Reads the settings stored in the record into the processor's settings. False without
    // a bound module or when the stored text cannot be read (the settings stay empty).
    bool initializeModuleFromDoc(Document* record);

    // Not owned by the caller; null before initializeModule.
    ModuleShop* module() const { return mModule; }
    ModuleSettings* moduleSettings() const { return mSettings.get(); }

private:
    ModuleShop* mModule = nullptr;
    std::unique_ptr<ModuleSettings> mSettings;
};
