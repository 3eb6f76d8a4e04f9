/*
 * Maps processor types to Qt meta-type names in one shared factory, and turns a type back into a
 * new processor object through the meta-type system. A type must be registered before
 * createProcessor() can find it.
 */
#include "GenCodeProcessorFactory.h"

#include "DocumentGenCodeProcessor.h"
#include "LogUtils.h"

#include <QMetaType>

GenCodeProcessorFactory* GenCodeProcessorFactory::instance()
{
    static GenCodeProcessorFactory factory;
    return &factory;
}

bool GenCodeProcessorFactory::registerGenCodeProcessor(const QString& typeName, int typeProcessor)
{
    if (typeName.isEmpty())
        return false;
    const auto it = mTypes.constFind(typeProcessor);
    if (it != mTypes.constEnd()) {
        // Registering the same pair again counts as success, so only a conflicting name is
        // refused.
        if (it.value() == typeName)
            return true;
        LOG_STREAM(4) << "processor type " << typeProcessor << " already registered as " << it.value();
        return false;
    }
    mTypes.insert(typeProcessor, typeName);
    return true;
}

QString GenCodeProcessorFactory::typeName(int typeProcessor) const
{
    return mTypes.value(typeProcessor);
}

DocumentGenCodeProcessor* GenCodeProcessorFactory::createProcessor(int typeProcessor) const
{
    const QString name = mTypes.value(typeProcessor);
    if (name.isEmpty())
        return nullptr;
    // A name in the map can still be unknown here, since registration does not check it against
    // the meta-type system.
    const int id = QMetaType::type(name.toLatin1().constData());
    if (id == QMetaType::UnknownType) {
        LOG_STREAM(2) << "processor " << name << " not known to the meta-type system";
        return nullptr;
    }
    return static_cast<DocumentGenCodeProcessor*>(QMetaType::create(id));
}
