#pragma once
#include <QDoubleSpinBox>

// A number spin box that reads what the merchant types as every number field of the program
// does (LineEdit::stringEditToDouble): a decimal comma or a decimal point, blanks ignored; it
// shows its value with a decimal point and no group separator, so that what it shows reads back
// as the same value.
class DecimalSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit DecimalSpinBox(QWidget* parent = nullptr);

    QValidator::State validate(QString& text, int& position) const override;
    double valueFromText(const QString& text) const override;
    QString textFromValue(double value) const override;
    void fixup(QString& text) const override;

private:
    // The typed number, without the box's prefix and suffix.
    QString numberText(const QString& text) const;
};
