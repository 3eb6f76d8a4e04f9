#pragma once
#include <QMap>
#include <QString>

class DocumentGenCodeProcessor;

// The code-generation processors known to the framework, one per processor type (the
// generated-code rows' FIELD_TYPE_PROCESSOR). A processor class is registered under its Qt
// meta-type name (qRegisterMetaType with default and copy construction); it must derive from
// DocumentGenCodeProcessor alone (single inheritance), so that the object the meta-type
// system creates is a DocumentGenCodeProcessor at the same address.
// Registration happens at start-up, on the main thread, before any generation.
class GenCodeProcessorFactory
{
public:
    static GenCodeProcessorFactory* instance();

    // Registers the meta-type name `typeName` for rows of `typeProcessor`. False for an empty
    // name, or a type already registered under another name (the first one stays).
    bool registerGenCodeProcessor(const QString& typeName, int typeProcessor);
    // The name registered for a processor type; empty when none.
    QString typeName(int typeProcessor) const;
    bool isRegistered(int typeProcessor) const { return mTypes.contains(typeProcessor); }
    // A new, uninitialized processor for rows of `typeProcessor`, owned by the caller; null
    // when the type is not registered or its name is not known to the meta-type system.
    DocumentGenCodeProcessor* createProcessor(int typeProcessor) const;

private:
    GenCodeProcessorFactory() = default;
    QMap<int, QString> mTypes;
};
