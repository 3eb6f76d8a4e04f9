#pragma once
#include <QString>

class Document;
class Serializable;

// Turns one row of the generated-code table (TableGeneratedCode) into one generated server
// file. A processor class is registered with GenCodeProcessorFactory under its Qt meta-type
// name and the processor type it serves (the rows' FIELD_TYPE_PROCESSOR); at generation time
// GenCodeManager creates one processor per row, initializes it with the row's key
// (F_KEYFILE) and asks it for the file's path, text and version.
//
// The settings of a row are one Serializable stored as text in FIELD_SOURCE_CODE:
// saveValues() writes them, retrieveValues() reads them back.
class DocumentGenCodeProcessor
{
public:
    DocumentGenCodeProcessor();
    DocumentGenCodeProcessor(const DocumentGenCodeProcessor& other);
    DocumentGenCodeProcessor& operator=(const DocumentGenCodeProcessor& other);
    virtual ~DocumentGenCodeProcessor();

    // Keeps the row's key; false for an empty key. Subclasses bind what the key names.
    virtual bool initializeModule(const QString& key);
    // The FIELD_TYPE_PROCESSOR value of the rows this processor serves.
    virtual int typeGenCodeProcessor() const = 0;
    // The F_TYPE_GROUP of the rows it serves.
    virtual int typeGroupGenCode() const = 0;
    // The version of the generated code.
    virtual int version() const = 0;
    // The generated file's text for the row.
    virtual QString toTargetCode(const Document* doc) const = 0;
    // The generated file's path, relative to the generation folder.
    virtual QString targetFilepath(const Document* doc) const = 0;
    // The settings of the row (null while none are bound).
    virtual Serializable* serializable() const = 0;
    // Whether the row's file may be generated on this computer; false, with the reason for the
    // user in `why`, refuses the whole generation (nothing is sent). True in the base.
    virtual bool canGenerate(const Document* doc, QString* why) const;

    QString keyProcessor() const { return mKey; }

    // Writes `settings` into the row's FIELD_SOURCE_CODE (the row itself is not saved).
    // False without a row or settings, or when the settings cannot be written as text.
    static bool saveValues(Document* doc, const Serializable* settings);
    // Reads the row's FIELD_SOURCE_CODE into `settings`. A row without stored settings leaves
    // them as they are (true); unreadable text leaves them unchanged and returns false.
    static bool retrieveValues(const Document* doc, Serializable* settings);

private:
    QString mKey;
};
