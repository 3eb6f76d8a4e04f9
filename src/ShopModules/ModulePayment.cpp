#include "ModulePayment.h"

#include "Document.h"
#include "DocumentInfos.h"
#include "GenCodeManager.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LogUtils.h"
#include "SystemTables.h"

const QString ModulePayment::ID_MODULE_CHECK = QStringLiteral("check");
const QString ModulePayment::ID_MODULE_WIRE = QStringLiteral("wire");

bool ModulePayment::retrievePaymentSystems(const LocalSqlDatabase* db, QList<Document>& result)
{
    QList<Document> rows;
    if (!GenCodeManager(db).getAllDocumentsGenCodes(rows, -1, false))
        return false;
    for (const Document& row : qAsConst(rows)) {
        if (row.intValue(TableGeneratedCode::F_TYPE_GROUP, -1) == TYPE_MODULE_PAYMENT)
            result.append(row);
    }
    return true;
}

bool ModulePayment::createDemoPayments(const LocalSqlDatabase* db)
{
    QList<Document> payments;
    retrievePaymentSystems(db, payments);
    for (Document& payment : payments)
        payment.removeAndMarkAsTrashed();
    bool ok = createDemoPaymentRow(db, ID_MODULE_CHECK, GlobalNexaDBEventDispatcher::currentIdLang());
    ok = createDemoPaymentRow(db, ID_MODULE_WIRE, GlobalNexaDBEventDispatcher::currentIdLang()) && ok;
    return ok;
}

bool ModulePayment::createDemoPaymentRow(const LocalSqlDatabase* db, const QString& idModule, long long idLang)
{
    Document row(db, DocumentInfos::DOCUMENT_GENERATED_CODE, idLang);
    row.setValue(TableGeneratedCode::FIELD_TYPE_PROCESSOR, TYPE_PROCESSOR_MODULE);
    row.setValue(TableGeneratedCode::F_TYPE_GROUP, TYPE_MODULE_PAYMENT);
    row.setValue(TableGeneratedCode::F_KEYFILE, idModule);
    if (!row.saveAndMarkAsUpdated()) {
        LOG_STREAM(2) << "demo payment " << idModule << " not created";
        return false;
    }
    return true;
}
