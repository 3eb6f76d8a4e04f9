#include "DocumentModuleProcessor.h"

#include "Document.h"
#include "GenCodeProcessorFactory.h"
#include "ModuleSettings.h"
#include "ModuleShop.h"
#include "ModuleShopManager.h"
#include "SystemTables.h"

const char* const DocumentModuleProcessor::TYPE_NAME = "DocumentModuleProcessor";

DocumentModuleProcessor::DocumentModuleProcessor() = default;

DocumentModuleProcessor::DocumentModuleProcessor(const DocumentModuleProcessor& other)
    : DocumentGenCodeProcessor(other)
{
    *this = other;
}

DocumentModuleProcessor& DocumentModuleProcessor::operator=(const DocumentModuleProcessor& other)
{
    if (this == &other)
        return *this;
    DocumentGenCodeProcessor::operator=(other);
    reset();
    mModule = other.mModule;
    if (mModule && other.mSettings) {
        mSettings = mModule->newInstanceOfModuleSettings();
        if (mSettings)
            mSettings->copy(other.mSettings);
    }
    return *this;
}

DocumentModuleProcessor::~DocumentModuleProcessor()
{
    reset();
}

void DocumentModuleProcessor::reset()
{
    delete mSettings;
    mSettings = nullptr;
    mModule = nullptr;
}

bool DocumentModuleProcessor::initializeModule(const QString& key)
{
    reset();
    if (!DocumentGenCodeProcessor::initializeModule(key))
        return false;
    ModuleShop* module = ModuleShopManager().module(keyProcessor());
    if (!module)
        return false;
    mModule = module;
    mSettings = module->newInstanceOfModuleSettings();
    return true;
}

int DocumentModuleProcessor::typeGenCodeProcessor() const
{
    return TYPE_PROCESSSOR_MODULE;
}

int DocumentModuleProcessor::typeGroupGenCode() const
{
    return mModule ? mModule->typeModule() : -1;
}

int DocumentModuleProcessor::version() const
{
    return mModule ? mModule->versionTargetCode() : 0;
}

QString DocumentModuleProcessor::toTargetCode(const Document* doc) const
{
    return mModule ? mModule->computePhpFile(doc, mSettings) : QString();
}

QString DocumentModuleProcessor::targetFilepath(const Document* doc) const
{
    if (!mModule || !doc)
        return QString();
    QString name = mModule->patternFilename(mSettings);
    name.replace(QStringLiteral("%1"), doc->valueString(TableGeneratedCode::F_UNID_GENCODE), Qt::CaseSensitive);
    return mModule->targetModuleFolder() + name;
}

Serializable* DocumentModuleProcessor::serializable() const
{
    return mSettings;
}

bool DocumentModuleProcessor::initializeModuleFromDoc(Document* doc)
{
    if (!mSettings)
        return false;
    return DocumentGenCodeProcessor::retrieveValues(doc, mSettings);
}

bool DocumentModuleProcessor::saveProcessorValues(Document* doc)
{
    if (!mSettings)
        return false;
    return DocumentGenCodeProcessor::saveValues(doc, mSettings);
}

void DocumentModuleProcessor::registerProcessor()
{
    GenCodeProcessorFactory::instance()->registerGenCodeProcessor(QLatin1String(TYPE_NAME),
                                                                  DocumentModuleProcessor().typeGenCodeProcessor());
    qRegisterMetaType<DocumentModuleProcessor>(TYPE_NAME);
}
