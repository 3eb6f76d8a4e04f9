#include "ModuleShopManager.h"

#include "ClassicDelivery.h"
#include "ClassicTaxRule.h"

#include <QCoreApplication>

#include <memory>
#include <vector>

const QList<ModuleShop*>& ModuleShopManager::modules()
{
    static std::vector<std::unique_ptr<ModuleShop>> owned;
    static QList<ModuleShop*> list;
    if (owned.empty()) {
        owned.emplace_back(new ClassicDelivery());
        owned.emplace_back(new ClassicTaxRule());
        for (const auto& module : owned)
            list.append(module.get());
    }
    return list;
}

ModuleShop* ModuleShopManager::module(const QString& id)
{
    for (ModuleShop* candidate : modules()) {
        if (candidate->idModule().compare(id, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    return nullptr;
}

QList<ModuleShop*> ModuleShopManager::listModules(ModuleShop::TypeShopModule type) const
{
    QList<ModuleShop*> result;
    for (ModuleShop* candidate : modules()) {
        if (candidate->typeModule() == type)
            result.append(candidate);
    }
    return result;
}
