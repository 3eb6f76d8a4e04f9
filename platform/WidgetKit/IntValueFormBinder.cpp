/*
 * Keeps one integer between a form and a group of widgets, telling the two directions of change
 * apart by which signals go out.
 */
#include "IntValueFormBinder.h"

IntValueFormBinder::IntValueFormBinder(QObject* parent) : QObject(parent) {}

IntValueFormBinder::~IntValueFormBinder() = default;

void IntValueFormBinder::setFocusWidget(QWidget* widget)
{
    mFocusWidget = widget;
}

QWidget* IntValueFormBinder::bindableFocusWidget()
{
    return mFocusWidget;
}

void IntValueFormBinder::setBindableValue(const QVariant& value)
{
    mValue = value.toInt();
    emit valueChanged(mValue);
}

void IntValueFormBinder::setValue(int value)
{
    const bool changed = value != mValue;
    mValue = value;
    // Emitted even for an equal value, after mValue is stored, so slots calling value() read the
    // new one.
    emit valueChanged(value);
    if (changed)
        emit modified();
}
