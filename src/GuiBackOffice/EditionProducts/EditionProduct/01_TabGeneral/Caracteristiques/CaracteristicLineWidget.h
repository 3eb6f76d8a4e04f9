#pragma once
#include "AttributeCaracteristicProperties.h"
#include "DocumentProductCaracteristic.h"
#include "MoveableIconView.h"

class CaractCustomValueEditWidget;
class CaracteristicsViewWidget;
class QComboBox;

// One line of the product characteristics block: a characteristic, and one of its values or
// a value typed for this product. Owns its product-characteristic document.
class CaracteristicLineWidget : public MoveableIconItem
{
    Q_OBJECT
public:
    CaracteristicLineWidget(CaracteristicsViewWidget* view, const LocalSqlDatabase* database, long long idLang);

    DocumentProductCaracteristic& document() { return mDocument; }
    const DocumentProductCaracteristic& document() const { return mDocument; }
    CaracteristicsViewWidget* parentView() const { return mView; }
    // The SQL id in the characteristic combo's current item (-1 for none).
    long long idCaracteristic() const;
    AttributeCaracteristicProperties::TypeValue typeCaracteristic() const;

    QComboBox* comboCaracteristic() const { return mComboCaracteristic; }
    QComboBox* comboValue() const { return mComboValue; }
    CaractCustomValueEditWidget* customValueEdit() const { return mCustomEdit; }

    // Shows the document: characteristic, values, typed value.
    void refresh();
    void refreshCaracteristicValues();
    // A typed value disables the predefined values.
    void updateEnableComboBoxCaracteristicValues();
    // Warns and focuses the faulty combo when no characteristic or no value is given.
    bool validate();
    void setFocusOnComboCaracteristic();

public slots:
    void onCaracteristicChange(int index);
    void onCaracteristicValueChange(int index);
    void onCustomValueChanged(const QString& text);

private:
    CaracteristicsViewWidget* mView;
    DocumentProductCaracteristic mDocument;
    QComboBox* mComboCaracteristic;
    QComboBox* mComboValue;
    CaractCustomValueEditWidget* mCustomEdit;
    bool mCustomValueUsed = false;
};
