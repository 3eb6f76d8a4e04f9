#pragma once
// The SQL of the orders list: a keyword search finds the order itself or one of its order addresses.

#include "DocumentAddressOwnerRequester.h"

class DocumentOrdersRequester : public DocumentAddressOwnerRequester
{
    Q_OBJECT
public:
    // The database comes later, through initRequest().
    DocumentOrdersRequester(SynchroConstant::SqlFormat format, QObject* parent = nullptr);
};
