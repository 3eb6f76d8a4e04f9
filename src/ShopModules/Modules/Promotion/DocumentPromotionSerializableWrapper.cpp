/*
 * Gives access to the one database row holding a shop's promotions, in two ways. An opened wrapper
 * holds the row and its editable settings, and makes the row if needed. The static readers go
 * through readStoredSettings() instead, which loads the row into a temporary processor and so
 * never creates one. What they return is copied out before that processor is destroyed.
 */
#include "DocumentPromotionSerializableWrapper.h"

#include "ModulePromotionSerializable.h"
#include "ModulePromotionSerializableSettings.h"
#include "NetSqlTable.h"

const QString DocumentPromotionSerializableWrapper::FIXED_UNID = QStringLiteral("00000000-0000-4000-8000-000000000005");

DocumentPromotionSerializableWrapper::DocumentPromotionSerializableWrapper(const LocalSqlDatabase* db)
{
    // A failure to open is not reported from here; callers find out by testing settings() for
    // null.
    if (db)
        initializeSingle(db);
}

bool DocumentPromotionSerializableWrapper::initializeSingle(const LocalSqlDatabase* db)
{
    // The base class name is required: this class's one-argument method hides the base method of
    // the same name.
    return DocumentModuleWrapper::initializeSingle(db, ModuleShopManager::TYPE_MODULE_SINGLE_PARAMETERS,
                                                   ModulePromotionSerializable::ID_GLOBAL_PROMOTION_SERIALIZABLE);
}

ModulePromotionSerializableSettings* DocumentPromotionSerializableWrapper::settings() const
{
    // Without the base class name this would call itself without end. The cast gives null if the
    // held settings are of another class.
    return dynamic_cast<ModulePromotionSerializableSettings*>(DocumentModuleWrapper::settings());
}

bool DocumentPromotionSerializableWrapper::readStoredSettings(
    const LocalSqlDatabase* db, const std::function<void(const ModulePromotionSerializableSettings&)>& read)
{
    QList<Document> rows;
    DocumentModuleProcessor processor;
    // The order matters, as each test relies on those before it: first() needs a non-empty list,
    // and the processor is set up for the module before it loads the document.
    if (!db
        || !ModuleShopManager().getDocGenCodeByKeyModule(db, ModuleShopManager::TYPE_MODULE_SINGLE_PARAMETERS,
                                                        ModulePromotionSerializable::ID_GLOBAL_PROMOTION_SERIALIZABLE, rows)
        || rows.isEmpty() || !processor.initializeModule(ModulePromotionSerializable::ID_GLOBAL_PROMOTION_SERIALIZABLE)
        || !processor.initializeModuleFromDoc(&rows.first()))
        return false;
    const auto* settings = dynamic_cast<const ModulePromotionSerializableSettings*>(processor.moduleSettings());
    if (!settings)
        return false;
    // The settings belong to the local processor, so `read` must copy what it needs and keep no
    // reference or pointer to them.
    read(*settings);
    return true;
}

int DocumentPromotionSerializableWrapper::storedDurationForNewProducts(const LocalSqlDatabase* db)
{
    int duration = ModulePromotionSerializableSettings::DURATION_NOT_SET;
    // The result can be ignored: when nothing is read, the callback does not run and the duration
    // stays DURATION_NOT_SET.
    readStoredSettings(db, [&duration](const ModulePromotionSerializableSettings& settings) {
        duration = settings.durationForNewProducts();
    });
    return duration;
}

QList<PromotionCatalog> DocumentPromotionSerializableWrapper::storedCatalogRules(const LocalSqlDatabase* db)
{
    QList<PromotionCatalog> rules;
    readStoredSettings(db, [&rules](const ModulePromotionSerializableSettings& settings) {
        // Rules are copied by value, as the originals go away with the settings once the read is
        // over.
        for (const PromotionCatalog* rule : settings.catalogRules)
            rules << *rule;
    });
    return rules;
}

void DocumentPromotionSerializableWrapper::initNewDocument(Document* row)
{
    // Every shop's copy of the row is the same row for the synchronisation.
    row->setValue(NetSqlTable::FIELD_UNID_CREATION, FIXED_UNID);
}
