#pragma once
#include "AttributeCaracteristicProperties.h"
#include "Document.h"

#include <QWidget>

class CaracteristicsProductWidget;
class QComboBox;
class QLineEdit;
class QToolButton;

// One line of the product characteristics block: a characteristic, and one of its values or
// a value typed for this product. Owns its product-characteristic document.
class CaracteristicLineWidget : public QWidget
{
    Q_OBJECT
public:
    CaracteristicLineWidget(CaracteristicsProductWidget* block, const LocalSqlDatabase* database, long long idLang);

    Document& document() { return mDocument; }
    const Document& document() const { return mDocument; }
    // The characteristic of the line (-1 when none is chosen).
    long long idCaracteristic() const;
    AttributeCaracteristicProperties::TypeValue typeCaracteristic() const;

    QComboBox* comboCaracteristic() const { return mComboCaracteristic; }
    QComboBox* comboValue() const { return mComboValue; }
    QLineEdit* editCustomValue() const { return mEditCustom; }
    QToolButton* removeButton() const { return mButtonRemove; }

    // Shows the document: characteristic, values, typed value.
    void refresh();
    void refreshCaracteristicValues();
    // Warns and focuses the faulty combo when no characteristic or no value is given.
    bool validate();
    void setFocusOnComboCaracteristic();

signals:
    void modified();
    void requestRemove(CaracteristicLineWidget* line);

public slots:
    void onCaracteristicChange(int index);
    void onCaracteristicValueChange(int index);
    void onCustomValueChanged(const QString& text);

private:
    bool hasCustomValue() const;

    CaracteristicsProductWidget* mBlock;
    Document mDocument;
    QComboBox* mComboCaracteristic = nullptr;
    QComboBox* mComboValue = nullptr;
    QLineEdit* mEditCustom = nullptr;
    QToolButton* mButtonRemove = nullptr;
};
