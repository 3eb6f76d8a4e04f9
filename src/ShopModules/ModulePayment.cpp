/*
 * Picks the payment rows out of the generated-code rows and gives a project without any its two
 * demo rows. createDemoPayments() starts from retrievePaymentSystems(), so once the demo rows
 * exist a second call finds them and adds nothing.
 */
#include "ModulePayment.h"

#include "Cheque.h"
#include "Document.h"
#include "DocumentInfos.h"
#include "GenCodeManager.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LogUtils.h"
#include "SystemTables.h"
#include "TransactionSqlToken.h"
#include "Virement.h"

const QString ModulePayment::ID_MODULE_CHECK = QStringLiteral("check");
const QString ModulePayment::ID_MODULE_WIRE = QStringLiteral("wire");

bool ModulePayment::retrievePaymentSystems(const LocalSqlDatabase* db, QList<Document>& result)
{
    QList<Document> rows;
    if (!GenCodeManager(db).getAllDocumentsGenCodes(rows, -1, false))
        return false;
    for (const Document& row : qAsConst(rows)) {
        // A row without a group type reads as -1 and is not taken for a payment. Matches are added
        // behind whatever the caller's list already holds.
        if (row.intValue(TableGeneratedCode::F_TYPE_GROUP, -1) == TYPE_MODULE_PAYMENT)
            result.append(row);
    }
    return true;
}

bool ModulePayment::createDemoPayments(const LocalSqlDatabase* db)
{
    QList<Document> payments;
    if (!retrievePaymentSystems(db, payments)) {
        LOG_STREAM(2) << "demo payments not created: the payment rows cannot be read";
        return false;
    }
    // The merchant's own payment methods are never replaced.
    if (!payments.isEmpty())
        return true;
    TransactionSqlToken transaction(db);
    // The bank transfer is tried only after the cheque succeeded. Returning here skips commit(),
    // so a cheque row already written is not kept when the transfer row fails.
    if (!Cheque::createDemoPaymentCheck(db, GlobalNexaDBEventDispatcher::currentIdLang())
        || !Virement::createDemoPaymentWire(db, GlobalNexaDBEventDispatcher::currentIdLang()))
        return false;
    if (!transaction.commit()) {
        LOG_STREAM(2) << "demo payments not created: the transaction cannot be committed";
        return false;
    }
    return true;
}
