/*
 * Ties a generated-code row to a registered module. initializeModule() finds the module and
 * creates its settings, initializeModuleFromDoc() and saveProcessorValues() move them between row
 * and memory, and the path, text and version queries are passed on to the module. The module is
 * borrowed from the registry, while the settings belong to this object and are deleted by reset().
 */
#include "DocumentModuleProcessor.h"

#include "Document.h"
#include "GenCodeProcessorFactory.h"
#include "ModuleSettings.h"
#include "ModuleShop.h"
#include "ModuleShopManager.h"
#include "SystemTables.h"

#include <QCoreApplication>

const char* const DocumentModuleProcessor::TYPE_NAME = "DocumentModuleProcessor";

DocumentModuleProcessor::DocumentModuleProcessor() = default;

// Both pointers are already null from their in-class initialisers when the assignment runs, so its
// reset() has nothing to delete.
DocumentModuleProcessor::DocumentModuleProcessor(const DocumentModuleProcessor& other)
    : DocumentGenCodeProcessor(other)
{
    *this = other;
}

DocumentModuleProcessor& DocumentModuleProcessor::operator=(const DocumentModuleProcessor& other)
{
    // Without this test, reset() would delete the very settings about to be copied.
    if (this == &other)
        return *this;
    DocumentGenCodeProcessor::operator=(other);
    reset();
    mModule = other.mModule;
    if (mModule && other.mSettings) {
        // The module creates the record so that it has the right concrete type. Sharing the
        // other's pointer would make both destructors delete it.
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
    // The old binding goes first, so a failed call leaves the processor unbound, not attached to
    // the former module.
    reset();
    if (!DocumentGenCodeProcessor::initializeModule(key))
        return false;
    // The lookup uses the key held by the base, hence the base call has to come before it.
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
    // The row's unid makes the file name distinct: a pattern "mod_x_%1.php" with the unid "ab-1"
    // gives "mod_x_ab-1.php".
    name.replace(QStringLiteral("%1"), doc->valueString(TableGeneratedCode::F_UNID_GENCODE), Qt::CaseSensitive);
    return mModule->targetModuleFolder() + name;
}

Serializable* DocumentModuleProcessor::serializable() const
{
    // Still owned here: a rebinding or an assignment deletes the record, so the pointer must not
    // be kept across them.
    return mSettings;
}

bool DocumentModuleProcessor::canGenerate(const Document* doc, QString* why) const
{
    // The message doubles as the test: empty means that generation may go on. `why` is optional.
    const QString message = unsealedSecretsMessage(doc);
    if (message.isEmpty())
        return true;
    if (why)
        *why = message;
    return false;
}

QString DocumentModuleProcessor::displayName(const Document* doc) const
{
    const QString own = mModule ? mModule->label(ModuleShop::LABEL_NAME) : keyProcessor();
    const QString given = doc ? doc->valueString(TableGeneratedCodeLocalized::F_LOC_NAME).simplified() : QString();
    // With the module's own name "Payment", a given name "Card" shows as "Card (Payment)", while
    // an empty one or "Payment" shows as "Payment". Passing both texts to one arg() call keeps a
    // "%2" typed in the given name from being replaced.
    return given.isEmpty() || given == own ? own : QStringLiteral("%1 (%2)").arg(given, own);
}

QString DocumentModuleProcessor::unsealedSecretsMessage(const Document* doc) const
{
    // Without settings there is no secret to check, so an unbound processor gives no message and
    // canGenerate() accepts it.
    if (!mSettings || mSettings->secretsOpenHere())
        return QString();
    return QCoreApplication::translate("DocumentModuleProcessor",
                                       "The keys of the module \"%1\" were saved by another user or on another computer: "
                                       "type them again in its settings on this computer. Until then the shop's server "
                                       "keeps the module as it is.")
        .arg(displayName(doc));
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
    // The meta-type system creates and copies values by this name, which is why the class needs
    // its public default and copy constructors.
    qRegisterMetaType<DocumentModuleProcessor>(TYPE_NAME);
}
