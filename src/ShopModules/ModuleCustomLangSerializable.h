#pragma once
#include "ModuleShop.h"

// The custom-language module: one row per customised shop language.
class ModuleCustomLangSerializable : public ModuleShop
{
public:
    // "custom_lang_".
    static const QString ID_MODULE_CUSTOM_LANG_SERIALIZABLE;

    int typeModule() const override { return TYPE_MODULE_CUSTOM_LANG; }
    QString idModule() const override { return ID_MODULE_CUSTOM_LANG_SERIALIZABLE; }
    bool isUnique() const override { return false; }
    ModuleSettings* newInstanceOfModuleSettings() const override;
};
