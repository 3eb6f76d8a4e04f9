#pragma once
#include "DocumentModuleWrapper.h"
#include "PromotionCatalog.h"

#include <QList>

#include <functional>

class LocalSqlDatabase;
class ModulePromotionSerializableSettings;

// The single promotions row of a project database, with its settings record. The promotions
// page edits settings() and then save(); the product editor reads the new-product duration.
class DocumentPromotionSerializableWrapper : public DocumentModuleWrapper
{
public:
    // The promotions row's unid in every shop.
    static const QString FIXED_UNID; // "00000000-0000-4000-8000-000000000005"

    // Opens (or creates) the row at once when `db` is given.
    explicit DocumentPromotionSerializableWrapper(const LocalSqlDatabase* db = nullptr);

    // Opens the single promotions row, creating it with the settings' defaults when there is
    // none yet. False when the rows or the stored settings cannot be read or a new row cannot
    // be written; the wrapper then holds nothing.
    bool initializeSingle(const LocalSqlDatabase* db);
    // Null while no row is held.
    ModulePromotionSerializableSettings* settings() const;

    // The stored days a new product counts as new, without making the row when there is none:
    // ModulePromotionSerializableSettings::DURATION_NOT_SET when none is set or it can't be read.
    static int storedDurationForNewProducts(const LocalSqlDatabase* db);
    // The stored catalogue rules, without making the row when there is none: empty then, or
    // when they can't be read.
    static QList<PromotionCatalog> storedCatalogRules(const LocalSqlDatabase* db);

protected:
    void initNewDocument(Document* row) override;

private:
    // Runs `read` on the stored settings; false, nothing run, when there are none or they can't
    // be read.
    static bool readStoredSettings(const LocalSqlDatabase* db,
                                   const std::function<void(const ModulePromotionSerializableSettings&)>& read);
};
