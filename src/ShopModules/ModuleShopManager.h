#pragma once
#include "ModuleShop.h"

#include <QList>

// The registry of the shop's modules: each module is created once, on first use, and
// deleted at exit. A ModuleShopManager value is only a handle on the shared registry.
class ModuleShopManager
{
public:
    // The registered module with that key, ignoring case; null when none.
    static ModuleShop* module(const QString& id);
    // The registered modules of a type, in registration order.
    QList<ModuleShop*> listModules(ModuleShop::TypeShopModule type) const;

private:
    static const QList<ModuleShop*>& modules();
};
