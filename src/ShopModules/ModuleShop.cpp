#include "ModuleShop.h"

ModuleShop::~ModuleShop() = default;

QString ModuleShop::relativeFolderModules()
{
    return QStringLiteral("Modules/");
}
