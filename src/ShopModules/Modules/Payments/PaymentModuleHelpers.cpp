/*
 * Gives the payment modules their shared pieces: the choice of a label text, the test for a
 * provider's test key, the PHP class wrapper and the creation of a saved payment row. Row creation
 * runs in a fixed order: load the module, let the caller fill its settings, put them into the row,
 * then save the row.
 */
#include "PaymentModuleHelpers.h"

#include "Document.h"
#include "DocumentInfos.h"
#include "DocumentModuleProcessor.h"
#include "LogUtils.h"
#include "SystemTables.h"

#include <QRegularExpression>
#include <QTextStream>

QString paymentModuleLabel(ModuleShop::TypeLabel kind, const QString& name, const QString& description,
                           const QString& other)
{
    switch (kind) {
    case ModuleShop::LABEL_NAME:
        return name;
    case ModuleShop::LABEL_DESCRIPTION:
        return description;
    }
    return other;
}

bool isProviderTestKey(const QString& key)
{
    // Two lowercase letters, then "_test_", at the very start: "sk_test_ab" matches, "sk_live_ab"
    // and an empty key do not.
    static const QRegularExpression testKey(QStringLiteral("^[a-z]{2}_test_"));
    return testKey.match(key.trimmed()).hasMatch();
}

QString paymentPhpFile(const ModuleShop& module, const Document* doc, const std::function<void(QTextStream*)>& body)
{
    QString result;
    QTextStream stream;
    // A default QTextStream has no target, so this call must come before the first write.
    module.initStreamPhpClass(stream, result);
    stream << "class Class_" << module.unid(doc) << " {\n";
    body(&stream);
    stream << "}\n";
    stream.flush();
    return result;
}

bool createPaymentRow(const LocalSqlDatabase* db, const QString& idModule, long long idLang,
                      const std::function<bool(ModuleSettings*)>& fill)
{
    DocumentModuleProcessor processor;
    if (!db || !processor.initializeModule(idModule)) {
        LOG_STREAM(2) << "payment " << idModule << " not created: module not available";
        return false;
    }
    Document row(db, DocumentInfos::DOCUMENT_GENERATED_CODE, idLang);
    row.setValue(TableGeneratedCode::FIELD_TYPE_PROCESSOR, ModuleShop::TYPE_PROCESSOR_MODULE);
    row.setValue(TableGeneratedCode::F_TYPE_GROUP, ModuleShop::TYPE_MODULE_PAYMENT);
    row.setValue(TableGeneratedCode::F_KEYFILE, idModule);
    if (!fill(processor.moduleSettings())) {
        LOG_STREAM(2) << "payment " << idModule << " not created: settings of another module";
        return false;
    }
    // The short circuit keeps a row from being saved when its settings could not be put into it.
    if (!processor.saveProcessorValues(&row) || !row.saveAndMarkAsUpdated()) {
        LOG_STREAM(2) << "payment " << idModule << " not created: the row cannot be saved";
        return false;
    }
    return true;
}
