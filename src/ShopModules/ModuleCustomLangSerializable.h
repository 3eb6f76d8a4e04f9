#pragma once
#include "ModuleShop.h"

// The custom-language module: one row per shop language whose storefront messages the merchant
// reworded (ModuleCustomLangSerializableSettings), generated as "Modules/6/CustomLang_<lang>.php"
// holding the class "Class_CustomLang_<lang>" with the constant TR_KEYS: lower-cased message key
// to its text, by key. Rows are told apart by their language, not by their module id (all share
// "custom_lang_").
//
// The language code names a file and a PHP class: it is used lower-cased, each character other
// than a-z, 0-9 and "-" made "_" (and "-" too in the class name), so that a stored code can
// neither leave the folder nor break the class ("fr-fr": CustomLang_fr-fr.php, Class_CustomLang_fr_fr).
class ModuleCustomLangSerializable : public ModuleShop
{
public:
    // "custom_lang_".
    static const QString ID_MODULE_CUSTOM_LANG_SERIALIZABLE;

    int typeModule() const override { return TYPE_MODULE_CUSTOM_LANG; }
    QString idModule() const override { return ID_MODULE_CUSTOM_LANG_SERIALIZABLE; }
    bool isUnique() const override { return false; }
    QString computePhpFile(const Document* doc, const Serializable* settings) const override;
    // "CustomLang_<lang>.php".
    QString patternFilename(const ModuleSettings* settings) const override;
    ModuleSettings* newInstanceOfModuleSettings() const override;

    // The language part of the file name and of the class name.
    static QString fileLangCode(const QString& lang);
    static QString classLangCode(const QString& lang);
};
