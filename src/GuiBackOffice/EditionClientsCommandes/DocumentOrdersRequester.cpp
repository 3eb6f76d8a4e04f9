/*
 * Binds the keyword search to order addresses, with the customer account as the owner type to
 * follow.
 */
#include "DocumentOrdersRequester.h"

#include "MarketDatabaseModel.h"

DocumentOrdersRequester::DocumentOrdersRequester(SynchroConstant::SqlFormat format, QObject* parent)
    : DocumentAddressOwnerRequester(MarketDatabaseModel::DOCUMENT_ORDER_ADDRESS, format, parent,
                                    MarketDatabaseModel::DOCUMENT_CUSTOMER_ACCOUNT)
{
}
