/*
 * Binds the keyword search to customer addresses, with no owner type to follow.
 */
#include "DocumentCustomerRequester.h"

#include "MarketDatabaseModel.h"

DocumentCustomerRequester::DocumentCustomerRequester(SynchroConstant::SqlFormat format, QObject* parent)
    : DocumentAddressOwnerRequester(MarketDatabaseModel::DOCUMENT_CUSTOMER_ADDRESS, format, parent)
{
}
