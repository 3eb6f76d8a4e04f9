#pragma once
// The SQL of the customers list: a keyword search finds the customer account itself or one of its addresses.

#include "DocumentAddressOwnerRequester.h"

class DocumentCustomerRequester : public DocumentAddressOwnerRequester
{
    Q_OBJECT
public:
    // The database comes later, through initRequest().
    DocumentCustomerRequester(SynchroConstant::SqlFormat format, QObject* parent = nullptr);
};
