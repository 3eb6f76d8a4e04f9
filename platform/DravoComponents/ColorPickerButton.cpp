/*
 * Holds one colour, paints it over the normal button and lets a click change it. Later changes go
 * through setColor(), which repaints and emits colorChanged(); chooseColor() then also writes the
 * bound variable and emits modified(). A colour set by code therefore isn't written into the bound
 * variable.
 */
#include "ColorPickerButton.h"

#include <QColorDialog>
#include <QPainter>

ColorPickerButton::ColorPickerButton(const QColor& color, QWidget* parent)
    : QPushButton(parent)
    , mColor(color)
{
    setMinimumSize(60, 26);
    connect(this, &QPushButton::clicked, this, &ColorPickerButton::chooseColor);
}

ColorPickerButton::ColorPickerButton(QWidget* parent, bool alphaEnabled, const QColor& color, const QString& name)
    : ColorPickerButton(color, parent)
{
    mAlphaEnabled = alphaEnabled;
    if (!name.isEmpty())
        setObjectName(name);
}

void ColorPickerButton::synchronizeProperty(QColor* color)
{
    mBound = color;
    if (color)
        setColor(*color);
}

void ColorPickerButton::setColor(const QColor& color)
{
    if (color == mColor)
        return;
    mColor = color;
    update();
    emit colorChanged(mColor);
}

bool ColorPickerButton::chooseColor()
{
    QColorDialog dialog(mColor.isValid() ? mColor : QColor(Qt::white), this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setOption(QColorDialog::ShowAlphaChannel, mAlphaEnabled);
    if (dialog.exec() != QDialog::Accepted || !dialog.selectedColor().isValid())
        return false;
    setColor(dialog.selectedColor());
    // colorChanged() has gone out while the variable still held its old value; modified() follows
    // once it is written, even when the user confirmed the same colour.
    if (mBound)
        *mBound = mColor;
    emit modified();
    return true;
}

void ColorPickerButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    const QRect swatch = rect().adjusted(6, 6, -6, -6);
    painter.setPen(palette().color(QPalette::Mid));
    if (mColor.isValid())
        painter.setBrush(mColor);
    else
        painter.setBrush(Qt::NoBrush);
    painter.drawRect(swatch);
}
