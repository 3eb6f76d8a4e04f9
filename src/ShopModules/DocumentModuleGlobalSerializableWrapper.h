#pragma once
#include "DocumentModuleWrapper.h"

class LocalSqlDatabase;
class ModuleGlobalSerializableSettings;

// The single global settings row of a project database, with its settings record. Pages
// change members through settings() and then save().
class DocumentModuleGlobalSerializableWrapper : public DocumentModuleWrapper
{
public:
    enum TypeCache { TYPE_CACHE_IMAGE = 0, TYPE_CACHE_TEMPLATE = 1, TYPE_CACHE_RESOURCES = 2 };
    // The global settings row's unid in every shop.
    static const QString FIXED_UNID; // "00000000-0000-4000-8000-000000000004"

    // Opens (or creates) the row at once when `db` is given.
    explicit DocumentModuleGlobalSerializableWrapper(const LocalSqlDatabase* db);

    // Opens the single global settings row, creating it when there is none yet. False when
    // the rows cannot be read, the stored settings cannot be read or a new row cannot be
    // written; the wrapper then holds nothing.
    bool initializeSingle(const LocalSqlDatabase* db);
    // Null while no row is held.
    ModuleGlobalSerializableSettings* settings() const;
    // Raises the counter of that cache so that the server clears it, and saves. Does
    // nothing (false) without settings.
    bool clearCache(TypeCache type);

protected:
    void initNewDocument(Document* row) override;
};
