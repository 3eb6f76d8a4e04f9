#pragma once
#include <QObject>

// Table classes of orders, customers, attributes, characteristics, stock and shop parameters:
// identifiers, PHP constant maps, declared columns and the order status helpers.
class TstTables : public QObject
{
    Q_OBJECT
private slots:
    void tableIdentifier_data();
    void tableIdentifier();
    void identifiersAreUniqueAndReserved();
    void phpDefinition_data();
    void phpDefinition();
    void columns_data();
    void columns();
    void orderStatusWorkflow_data();
    void orderStatusWorkflow();
    void orderStatusColorAndName_data();
    void orderStatusColorAndName();
    void orderTypePaymentTranlation_data();
    void orderTypePaymentTranlation();
    void labelField_data();
    void labelField();
    void customerPasswordIsSecret();
    void categoryImageTable();
};
