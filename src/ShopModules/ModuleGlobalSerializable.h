#pragma once
#include "ModuleShop.h"

// The global settings module: one row per project holding the shop's global settings.
class ModuleGlobalSerializable : public ModuleShop
{
public:
    // "global_serializable".
    static const QString ID_MODULE_GLOBAL_SERIALIZABLE;

    int typeModule() const override { return TYPE_MODULE_SINGLE_PARAMETERS; }
    QString idModule() const override { return ID_MODULE_GLOBAL_SERIALIZABLE; }
    ModuleSettings* newInstanceOfModuleSettings() const override;
    // "class Class_<unid> {" and the ten constants of the settings (an empty text for settings
    // of another class).
    QString computePhpFile(const Document* doc, const Serializable* settings) const override;
};
