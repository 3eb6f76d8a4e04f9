#pragma once
#include "AttributeCaracteristicProperties.h"

#include <QVariant>
#include <QWidget>

class DocumentCaracteristic;
class DocumentProductCaracteristic;
class LineEdit;
class QLineEdit;

// The editor of a value typed for one product: a number with the characteristic's unit, or
// a custom text. Writes what is typed into the product-characteristic document.
class CaractCustomValueEditWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CaractCustomValueEditWidget(QWidget* parent = nullptr);

    // Shows the edit that fits the characteristic's type, filled from `row` (not owned).
    void initVal(DocumentCaracteristic* caract, DocumentProductCaracteristic* row);
    // Numeric: the typed number (invalid when empty or no number); custom text: the text;
    // text: an empty text; other types: invalid.
    QVariant currentValue() const;
    // False, with a message naming the characteristic and the numbers it takes, when the
    // typed number is not one from -100000 to 100000 with at most 2 decimals (an empty text
    // is no typed number and passes).
    bool validate();
    // Gives the focus to the edit shown (false when none is).
    bool focusEdit();

    LineEdit* numericEdit() const { return mEditNumeric; }
    QLineEdit* textEdit() const { return mEditText; }

signals:
    void valueChanged(const QString& text);

public slots:
    void onValueChanged(const QString& text);

protected:
    // A decimal comma typed in the number becomes a point.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LineEdit* mEditNumeric;
    QLineEdit* mEditText;
    DocumentProductCaracteristic* mRow = nullptr;
    QString mName;
    AttributeCaracteristicProperties::TypeValue mType = AttributeCaracteristicProperties::TYPE_TEXTE_VALUE;
};
