#pragma once
#include "Document.h"
#include "DocumentModuleProcessor.h"
#include "ModuleShopManager.h"

class LocalSqlDatabase;
class ModuleSettings;

// One configured module instance: its row of the generated-code table and the processor bound
// to the row's module, which owns the settings. Opens a row by SQL id, creates a new one, or
// opens the single row of a module kind (creating it when missing); saves the settings into
// the row and trashes it. Every opening reports its failure: the wrapper then stays unbound
// and settings() is null.
class DocumentModuleWrapper
{
public:
    DocumentModuleWrapper();
    virtual ~DocumentModuleWrapper();

    // Creates a row of that type and key, fills the defaults (initDefaultValues) and saves it.
    bool initializeNew(const LocalSqlDatabase* db, ModuleShopManager::TypeShopModule type, const QString& key);
    // Opens the first row of that type and key, or creates and saves it with its defaults.
    bool initializeSingle(const LocalSqlDatabase* db, ModuleShopManager::TypeShopModule type, const QString& key);
    // Opens the module row with that SQL id; false for -1, an unknown id, a module that is not
    // registered or settings that cannot be read.
    bool initialize(const LocalSqlDatabase* db, qint64 sqlId);
    // Writes the settings into the row and saves it (recorded for the next synchronisation).
    bool save();
    // Trashes the row (recorded for the next synchronisation).
    bool remove();

    // Null while unbound.
    ModuleSettings* settings() const { return mProcessor.moduleSettings(); }
    qint64 sqlId() const { return mDocument.sqlId(); }

    // Fills the settings of a row just created with its defaults; nothing in the base.
    virtual void initDefaultValues();

protected:
    // Completes a row about to be created (before its settings are bound); nothing in the base.
    virtual void initNewDocument(Document* row);
    const Document& document() const { return mDocument; }

private:
    // Binds the processor to the row and reads its settings; unbound again on failure.
    bool bindRow(const QString& key);
    void unbind();

    Document mDocument;
    DocumentModuleProcessor mProcessor;
};
