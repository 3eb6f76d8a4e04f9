/*
 * Turns the stored generated-code rows into files that a resource registry can write.
 * declareGeneratedFiles reads the rows in all languages, pairs each usable one with a processor
 * loaded with that row's settings, and adds the pair to the registry as a file object. No code is
 * generated at that point: path, content and readiness are asked of the processor later, through
 * the file object.
 */
#include "GenCodeManager.h"

#include "DocumentGenCodeProcessor.h"
#include "DocumentInfos.h"
#include "GenCodeProcessorFactory.h"
#include "GeneratedResourceFile.h"
#include "GeneratedResourceFileManager.h"
#include "GenericDocumentManager.h"
#include "LogUtils.h"
#include "SystemTables.h"

#include <QCoreApplication>

#include <memory>

namespace {

// The file of one generated-code row, computed by its processor when the generation is written.
class GenCodeFile : public GeneratedResourceFile
{
public:
    GenCodeFile(DocumentGenCodeProcessor* processor, const Document& row) : mProcessor(processor), mRow(row) {}

    QString filepath() const override { return mProcessor->targetFilepath(&mRow); }
    QByteArray toFileData() const override { return mProcessor->toTargetCode(&mRow).toUtf8(); }
    bool fileData(QByteArray* data, QString* error) const override
    {
        // The processor is asked first: when it refuses, the base class is not called and the
        // reason in error is the processor's.
        return mProcessor->canGenerate(&mRow, error) && GeneratedResourceFile::fileData(data, error);
    }
    bool waitsHere(QString* why) const override { return !mProcessor->canGenerate(&mRow, why); }

private:
    // Owned: the constructor takes over the raw pointer, so its caller must not delete it.
    std::unique_ptr<DocumentGenCodeProcessor> mProcessor;
    // A copy, because the list the row comes from ends with declareGeneratedFiles while this file
    // is used afterwards.
    Document mRow;
};

} // namespace

GenCodeManager::GenCodeManager(const LocalSqlDatabase* database) : mDatabase(database)
{
}

bool GenCodeManager::getAllDocumentsGenCodes(QList<Document>& documents, long long idLang, bool allLanguages) const
{
    if (!mDatabase)
        return false;
    return GenericDocumentManager(mDatabase).getDocuments(DocumentInfos::DOCUMENT_GENERATED_CODE, documents, idLang,
                                                          allLanguages);
}

bool GenCodeManager::declareGeneratedFiles(GeneratedResourceFileManager* registry, QString* reason) const
{
    QList<Document> rows;
    if (!registry || !getAllDocumentsGenCodes(rows, -1, true)) {
        if (reason)
            *reason = QCoreApplication::translate("GenCodeManager", "the shop's module settings can't be read");
        return false;
    }
    const GenCodeProcessorFactory* factory = GenCodeProcessorFactory::instance();
    for (const Document& row : qAsConst(rows)) {
        const int type = int(row.intValue(TableGeneratedCode::FIELD_TYPE_PROCESSOR, -1));
        // A row of an unregistered type is passed over without a log entry and does not fail the
        // declaration.
        if (!factory->isRegistered(type))
            continue;
        std::unique_ptr<DocumentGenCodeProcessor> processor(factory->createProcessor(type));
        const QString key = row.valueString(TableGeneratedCode::F_KEYFILE);
        if (!processor || !processor->initializeModule(key)) {
            LOG_STREAM(2) << "generated-code row " << row.sqlId() << " skipped: no processor for " << key;
            continue;
        }
        // Unlike the skips above, unreadable settings stop the whole declaration; files added for
        // earlier rows stay in the registry.
        if (!DocumentGenCodeProcessor::retrieveValues(&row, processor->serializable())) {
            if (reason)
                *reason = QCoreApplication::translate("GenCodeManager", "the settings of the module %1 can't be read")
                              .arg(key);
            return false;
        }
        // Rows written before the framework gave them a unid of their own take it from their unid.
        Document fileRow = row;
        // Only the copy is changed; the stored row is not written here.
        if (fileRow.valueString(TableGeneratedCode::F_UNID_GENCODE).isEmpty())
            fileRow.setValue(TableGeneratedCode::F_UNID_GENCODE, TableGeneratedCode::unidGencode(row.mainRecord().unid()));
        registry->add(new GenCodeFile(processor.release(), fileRow));
    }
    return true;
}
