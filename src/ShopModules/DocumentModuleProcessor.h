#pragma once
#include "DocumentGenCodeProcessor.h"

#include <QMetaType>
#include <QString>

class Document;
class ModuleSettings;
class ModuleShop;
class Serializable;

// The code-generation processor of module rows (processor type 2): binds a row to the module
// registered under the row's key, owns that module's settings, reads and writes them from and
// to the row, and answers the framework's questions (file path, text, version) by asking the
// module. Registered at start-up with GenCodeProcessorFactory and Qt's meta-type system under
// the name "DocumentModuleProcessor".
//
// Use: initializeModule(key); initializeModuleFromDoc(row) to load; saveProcessorValues(row)
// before the row is saved. A copy holds its own copy of the settings.
class DocumentModuleProcessor : public DocumentGenCodeProcessor
{
public:
    static const int TYPE_PROCESSSOR_MODULE = 2;
    static const char* const TYPE_NAME; // "DocumentModuleProcessor"

    DocumentModuleProcessor();
    DocumentModuleProcessor(const DocumentModuleProcessor& other);
    DocumentModuleProcessor& operator=(const DocumentModuleProcessor& other);
    ~DocumentModuleProcessor() override;

    // Binds the module registered under `key` (ignoring case) and creates its default
    // settings; false, unbound, when no module has that key.
    bool initializeModule(const QString& key) override;
    int typeGenCodeProcessor() const override;
    // The bound module's type (-1 while unbound).
    int typeGroupGenCode() const override;
    // The bound module's versionTargetCode() (0 while unbound).
    int version() const override;
    // The bound module's computePhpFile (empty while unbound).
    QString toTargetCode(const Document* doc) const override;
    // Modules/<type>/mod_<id>_<row unid>.php (empty while unbound).
    QString targetFilepath(const Document* doc) const override;
    Serializable* serializable() const override;
    // Refuses a module whose secrets don't open on this computer (unsealedSecretsMessage).
    bool canGenerate(const Document* doc, QString* why) const override;

    // The name the merchant knows the module of `doc` by: the name given to it, with the
    // module's own name when they differ.
    QString displayName(const Document* doc) const;
    // For the merchant, when a secret of the settings was sealed by another user or on another
    // computer: which module needs its keys typed again here. Empty when they all open here.
    QString unsealedSecretsMessage(const Document* doc) const;

    // Reads the settings stored in the row; false while unbound or when the stored text cannot
    // be read (the settings then keep the module's defaults).
    bool initializeModuleFromDoc(Document* doc);
    // Writes the settings into the row (the caller saves the row); false while unbound or
    // when they cannot be written.
    bool saveProcessorValues(Document* doc);

    // Null before initializeModule succeeds.
    ModuleSettings* moduleSettings() const { return mSettings; }
    ModuleShop* module() const { return mModule; }

    // Registers the processor with the framework (GenCodeProcessorFactory, meta-type).
    static void registerProcessor();

private:
    void reset();

    ModuleShop* mModule = nullptr;
    ModuleSettings* mSettings = nullptr;
};

Q_DECLARE_METATYPE(DocumentModuleProcessor)
