#pragma once
// A flat push button painted from a ButtonStyle.

#include "ButtonStyle.h"

#include <QPushButton>

class Button : public QPushButton
{
    Q_OBJECT
public:
    explicit Button(QWidget* parent = nullptr);
    explicit Button(const QString& text, QWidget* parent = nullptr);

    void applyStyle(const ButtonStyle& style);
    ButtonStyle buttonStyle() const;

private:
    ButtonStyle mStyle;
};
