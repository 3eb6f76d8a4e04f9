#pragma once
#include <QString>

// Base of the shop's modules (payments, delivery, tax rules, settings).
class ModuleShop
{
public:
    // Module types, the generated-code rows' "type_group".
    enum TypeShopModule {
        TYPE_MODULE_PAYMENT = 1,
        TYPE_MODULE_DELIVERY = 2,
        TYPE_MODULE_TAX_RULE = 4,
        TYPE_MODULE_SINGLE_PARAMETERS = 5,
        TYPE_MODULE_CUSTOM_LANG = 6
    };
    // The "type_processor" of every module row.
    static const int TYPE_PROCESSOR_MODULE = 2;

    virtual ~ModuleShop();

    // Folder of the generated module files, relative to the generated code root: "Modules/".
    static QString relativeFolderModules();
};
