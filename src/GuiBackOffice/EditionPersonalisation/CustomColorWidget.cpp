/*
 * Lays out a colour picker and its label in one row and passes the picker's modified() signal on
 * as its own. The picker starts with an invalid colour; synchronizeProperty() then hands it the
 * caller's colour by reference, so that colour must outlive the binding.
 */
#include "CustomColorWidget.h"

#include "ColorPickerButton.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CustomColorWidget::CustomColorWidget(QWidget* parent, const QString& key, bool pickerFlag, const QString& label)
    : QWidget(parent), mKey(key)
{
    setObjectName(key);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* box = new QGroupBox(this);
    layout->addWidget(box);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    mPicker = new ColorPickerButton(this, pickerFlag, QColor(), QString());
    mLabel = new QLabel(label, this);
    row->addWidget(mPicker);
    row->addWidget(mLabel);
    row->addStretch();
    connect(mPicker, &ColorPickerButton::modified, this, &CustomColorWidget::modified);
}

void CustomColorWidget::synchronizeProperty(QColor& color)
{
    mPicker->synchronizeProperty(color);
}
