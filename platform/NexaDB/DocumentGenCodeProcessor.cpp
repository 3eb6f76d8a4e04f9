/*
 * Gives generated-code processors their default behaviour and keeps a row's settings as XML text
 * in one field. saveValues asks the settings object for its text and stores it only if it parses;
 * retrieveValues passes the stored text back to such an object. Both log and return false when the
 * conversion fails.
 */
#include "DocumentGenCodeProcessor.h"

#include "Document.h"
#include "LogUtils.h"
#include "Serializable.h"
#include "SystemTables.h"

#include <QXmlStreamReader>

namespace {
// Whether `text` reads back as XML (a text with characters XML cannot hold does not).
bool isReadableXml(const QString& text)
{
    // An error shows only once the reader gets to it, so the whole text is read; atEnd() also
    // turns true on an error, which ends the loop.
    QXmlStreamReader reader(text);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}
} // namespace

DocumentGenCodeProcessor::DocumentGenCodeProcessor() = default;

DocumentGenCodeProcessor::DocumentGenCodeProcessor(const DocumentGenCodeProcessor& other) = default;

DocumentGenCodeProcessor& DocumentGenCodeProcessor::operator=(const DocumentGenCodeProcessor& other) = default;

DocumentGenCodeProcessor::~DocumentGenCodeProcessor() = default;

bool DocumentGenCodeProcessor::initializeModule(const QString& key)
{
    mKey = key;
    return !key.isEmpty();
}

bool DocumentGenCodeProcessor::canGenerate(const Document*, QString*) const
{
    return true;
}

bool DocumentGenCodeProcessor::saveValues(Document* doc, const Serializable* settings)
{
    if (!doc || !settings)
        return false;
    const QString text = settings->toString();
    // Checked before setValue, so a refused text leaves the row's former settings in place.
    if (text.isEmpty() || !isReadableXml(text)) {
        LOG_STREAM(2) << "settings of generated-code row " << doc->sqlId() << " can't be written";
        return false;
    }
    doc->setValue(TableGeneratedCode::FIELD_SOURCE_CODE, text);
    return true;
}

bool DocumentGenCodeProcessor::retrieveValues(const Document* doc, Serializable* settings)
{
    if (!doc || !settings)
        return false;
    const QString text = doc->valueString(TableGeneratedCode::FIELD_SOURCE_CODE);
    if (text.isEmpty())
        return true;
    QString error;
    if (!settings->fromString(text, &error)) {
        LOG_STREAM(2) << "settings of generated-code row " << doc->sqlId() << " can't be read: " << error;
        return false;
    }
    return true;
}
