/*
 * Fetches the delivery ways as module records of type TYPE_MODULE_DELIVERY.
 */
#include "ModuleDelivery.h"

bool ModuleDelivery::getAllTransporters(const LocalSqlDatabase* db, QList<Document>& ways, long long idLang)
{
    return moduleDocuments(db, TYPE_MODULE_DELIVERY, ways, idLang);
}
