#pragma once
#include <QObject>

// Field models of products, combinations and categories, the weight impact validator, and
// the product and category tables built from them.
class TestForms : public QObject
{
    Q_OBJECT
private slots:
    void formFields_data();
    void formFields();
    void formFieldOrder_data();
    void formFieldOrder();
    void fieldValidators_data();
    void fieldValidators();
    void metaDescriptionFinalValidator();
    void productFormRefusesInvalidText_data();
    void productFormRefusesInvalidText();
    void weightImpactValidate_data();
    void weightImpactValidate();
    void weightImpactFixupAndPreformat_data();
    void weightImpactFixupAndPreformat();
    void productTypesAndCurrency();

    void tableIdentifier_data();
    void tableIdentifier();
    void phpDefinition_data();
    void phpDefinition();
    void columns_data();
    void columns();
    void columnProperties_data();
    void columnProperties();
    void schemaInSqlite();
};
