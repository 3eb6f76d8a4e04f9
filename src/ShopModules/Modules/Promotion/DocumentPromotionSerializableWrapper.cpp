#include "DocumentPromotionSerializableWrapper.h"

#include "ModulePromotionSerializable.h"
#include "ModulePromotionSerializableSettings.h"
#include "NetSqlTable.h"

const QString DocumentPromotionSerializableWrapper::FIXED_UNID = QStringLiteral("00000000-0000-4000-8000-000000000005");

DocumentPromotionSerializableWrapper::DocumentPromotionSerializableWrapper(const LocalSqlDatabase* db)
{
    if (db)
        initializeSingle(db);
}

bool DocumentPromotionSerializableWrapper::initializeSingle(const LocalSqlDatabase* db)
{
    return DocumentModuleWrapper::initializeSingle(db, ModuleShopManager::TYPE_MODULE_SINGLE_PARAMETERS,
                                                   ModulePromotionSerializable::ID_GLOBAL_PROMOTION_SERIALIZABLE);
}

ModulePromotionSerializableSettings* DocumentPromotionSerializableWrapper::settings() const
{
    return dynamic_cast<ModulePromotionSerializableSettings*>(DocumentModuleWrapper::settings());
}

int DocumentPromotionSerializableWrapper::storedDurationForNewProducts(const LocalSqlDatabase* db)
{
    QList<Document> rows;
    DocumentModuleProcessor processor;
    if (!db
        || !ModuleShopManager().getDocGenCodeByKeyModule(db, ModuleShopManager::TYPE_MODULE_SINGLE_PARAMETERS,
                                                        ModulePromotionSerializable::ID_GLOBAL_PROMOTION_SERIALIZABLE, rows)
        || rows.isEmpty() || !processor.initializeModule(ModulePromotionSerializable::ID_GLOBAL_PROMOTION_SERIALIZABLE)
        || !processor.initializeModuleFromDoc(&rows.first()))
        return ModulePromotionSerializableSettings::DURATION_NOT_SET;
    const auto* settings = dynamic_cast<const ModulePromotionSerializableSettings*>(processor.moduleSettings());
    return settings ? settings->durationForNewProducts() : ModulePromotionSerializableSettings::DURATION_NOT_SET;
}

void DocumentPromotionSerializableWrapper::initNewDocument(Document* row)
{
    // Every shop's copy of the row is the same row for the synchronisation.
    row->setValue(NetSqlTable::FIELD_UNID_CREATION, FIXED_UNID);
}
