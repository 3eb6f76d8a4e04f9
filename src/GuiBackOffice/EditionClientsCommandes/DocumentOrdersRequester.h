#pragma once
// The SQL of the orders list: a keyword search finds the order itself, one of its order
// addresses, or its customer account (the name the list shows).

#include "DocumentAddressOwnerRequester.h"

class DocumentOrdersRequester : public DocumentAddressOwnerRequester
{
    Q_OBJECT
public:
    // The database comes later, through initRequest().
    DocumentOrdersRequester(SynchroConstant::SqlFormat format, QObject* parent = nullptr);
};
