#pragma once
#include <QList>
#include <QString>

class Document;
class LocalSqlDatabase;
class ModuleSettings;

// Base of the shop's modules (payments, delivery, tax rules, settings). A module is a
// stateless description; each of its records is a generated-code row holding the module's
// settings.
class ModuleShop
{
public:
    // Module types, the generated-code rows' "type_group".
    enum TypeShopModule {
        TYPE_MODULE_PAYMENT = 1,
        TYPE_MODULE_DELIVERY = 2,
        TYPE_MODULE_PROMOTION = 3,
        TYPE_MODULE_TAX_RULE = 4,
        TYPE_MODULE_SINGLE_PARAMETERS = 5,
        TYPE_MODULE_CUSTOM_LANG = 6
    };
    // Kinds of label: the module's name, its description.
    enum TypeLabel { LABEL_NAME = 0, LABEL_DESCRIPTION = 1 };
    // The "type_processor" of every module row.
    static const int TYPE_PROCESSOR_MODULE = 2;

    virtual ~ModuleShop();

    virtual TypeShopModule typeModule() const = 0;
    // The module's key, stored in its rows' "keyfile".
    virtual QString idModule() const = 0;
    virtual QString label(TypeLabel kind) const;
    // A new settings object of the module, owned by the caller.
    virtual ModuleSettings* newInstanceOfModuleSettings() const = 0;

    // The module's own name (its label of kind LABEL_NAME).
    QString name() const;

    // Folder of the generated module files, relative to the generated code root: "Modules/".
    static QString relativeFolderModules();

protected:
    // Appends the module rows of `type` to `records`, localized fields in `idLang`; false
    // (the list unchanged) when they cannot be read.
    static bool moduleDocuments(const LocalSqlDatabase* db, TypeShopModule type, QList<Document>& records,
                                long long idLang);
};
