#pragma once
// One colour of the storefront design: a colour picker and its label, bound to the colour of
// one key of the design record.
#include <QString>
#include <QWidget>

class ColorPickerButton;
class QLabel;

class CustomColorWidget : public QWidget
{
    Q_OBJECT
public:
    // pickerFlag: the picker offers the opacity too.
    CustomColorWidget(QWidget* parent, const QString& key, bool pickerFlag, const QString& label);

    // The picker shows `color` and writes the merchant's choice into it.
    void synchronizeProperty(QColor& color);
    QString keyColor() const { return mKey; }
    ColorPickerButton* picker() const { return mPicker; }

signals:
    void modified();

private:
    ColorPickerButton* mPicker;
    QLabel* mLabel;
    QString mKey;
};
