#pragma once
#include "ModuleShopManager.h"

#include <QList>
#include <QString>

class Document;
class LocalSqlDatabase;
class ModuleSettings;
class ModuleSettingsWidget;
class QPainter;
class QRect;
class QTextStream;
class QWidget;
class Serializable;

// Base of the shop's modules (payments, delivery, tax rules, global settings, promotions,
// custom languages). A module describes one kind of module and holds no data: one object per
// kind lives in the registry (ModuleShopManager) for the whole run; each configured instance
// is a row of the generated-code table holding the module's settings, turned at generation
// time into one PHP file, "Modules/<type>/mod_<id>_<row unid>.php", holding the class
// "Class_<id>_<row unid>".
class ModuleShop
{
public:
    using TypeShopModule = ModuleShopManager::TypeShopModule;
    static constexpr TypeShopModule TYPE_MODULE_PAYMENT = ModuleShopManager::TYPE_MODULE_PAYMENT;
    static constexpr TypeShopModule TYPE_MODULE_DELIVERY = ModuleShopManager::TYPE_MODULE_DELIVERY;
    static constexpr TypeShopModule TYPE_MODULE_PROMOTION = ModuleShopManager::TYPE_MODULE_PROMOTION;
    static constexpr TypeShopModule TYPE_MODULE_TAX_RULE = ModuleShopManager::TYPE_MODULE_TAX_RULE;
    static constexpr TypeShopModule TYPE_MODULE_SINGLE_PARAMETERS = ModuleShopManager::TYPE_MODULE_SINGLE_PARAMETERS;
    static constexpr TypeShopModule TYPE_MODULE_CUSTOM_LANG = ModuleShopManager::TYPE_MODULE_CUSTOM_LANG;
    // Kinds of label: the module's name, its description.
    enum TypeLabel { LABEL_NAME = 0, LABEL_DESCRIPTION = 1 };
    // The "type_processor" of every module row (DocumentModuleProcessor::TYPE_PROCESSSOR_MODULE).
    static const int TYPE_PROCESSOR_MODULE = 2;
    // The version of the generated code of a module.
    static const int VERSION_TARGET_CODE = 13;

    virtual ~ModuleShop();

    // A TypeShopModule.
    virtual int typeModule() const = 0;
    // The module's key: short lower-case ASCII, stored in its rows' "keyfile".
    virtual QString idModule() const = 0;
    // Whether each row carries a display name per language (TableGeneratedCodeLocalized::F_LOC_NAME).
    virtual bool hasLocalizedName() const;
    virtual QString label(TypeLabel kind) const;
    // Empty: no icon.
    virtual QString iconFilePath() const;
    virtual int versionTargetCode() const;
    // The PHP file of one row with its settings; empty in the base.
    virtual QString computePhpFile(const Document* doc, const Serializable* settings) const;
    // "Modules/<type>/".
    virtual QString targetModuleFolder() const;
    // "mod_<id>_%1.php", %1 standing for the row's unid.
    virtual QString patternFilename(const ModuleSettings* settings) const;
    // A new settings object of the module, owned by the caller.
    virtual ModuleSettings* newInstanceOfModuleSettings() const = 0;
    // A new settings form, owned by the caller (or its parent); null when the module has none.
    virtual ModuleSettingsWidget* newInstanceOfModuleSettingsWidget(QWidget* parent) const;
    // Whether a project holds at most one row of the module.
    virtual bool isUnique() const;
    virtual void paintPaymentItem(QPainter* painter, const QRect& rect) const;

    // Folder of the generated module files, relative to the generated code root: "Modules/".
    static QString relativeFolderModules();
    // Attaches `stream` to `target` (UTF-8) and writes the PHP opening tag.
    void initStreamPhpClass(QTextStream& stream, QString& target) const;
    // idModule() + "_" + the row's TableGeneratedCode::F_UNID_GENCODE.
    QString unid(const Document* doc) const;
    // The module's own name (its label of kind LABEL_NAME).
    QString name() const;
    // Whether the module has a settings form (one is built to know, and deleted at once).
    bool hasWidgetSettings() const;
    // Draws the module as one entry of the module choice list: icon, bold name, description.
    void paintPaymentInChoiceList(QPainter* painter, const QRect& rect) const;

protected:
    // Appends the module rows of `type` to `records`, localized fields in `idLang`; false
    // (the list unchanged) when they cannot be read.
    static bool moduleDocuments(const LocalSqlDatabase* db, TypeShopModule type, QList<Document>& records,
                                long long idLang);
};
