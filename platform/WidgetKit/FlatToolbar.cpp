#include "FlatToolbar.h"

#include "Button.h"

#include <QFrame>
#include <QHBoxLayout>

FlatToolbar::FlatToolbar(QWidget* parent)
    : QWidget(parent), mLayout(new QHBoxLayout(this))
{
    mLayout->setContentsMargins(5, 0, 5, 0);
    mLayout->setSpacing(2);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(QStringLiteral("#f4f4f4")));
    setPalette(palette);
}

Button* FlatToolbar::addButton(const QString& text, const QString& iconPath)
{
    auto* button = new Button(text, this);
    ButtonStyle style;
    style.mIconPath = iconPath;
    style.mColorText = QColor(QStringLiteral("#333333"));
    style.mColorBackground = Qt::transparent;
    style.mColorBackgroundHover = QColor(0, 0, 0, 20);
    style.mColorBackgroundPressed = QColor(0, 0, 0, 45);
    style.mFontPixelSize = 13;
    button->applyStyle(style);
    button->setCursor(Qt::PointingHandCursor);
    // In a dialog, Enter in a field must not press a toolbar button.
    button->setAutoDefault(false);
    mLayout->addWidget(button);
    return button;
}

Button* FlatToolbar::addCheckableButton(const QString& text, const QString& iconPath)
{
    Button* button = addButton(text, iconPath);
    button->setCheckable(true);
    return button;
}

void FlatToolbar::addWidget(QWidget* widget)
{
    mLayout->addWidget(widget);
}

QWidget* FlatToolbar::addSeparator()
{
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedWidth(1);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0, 40));
    line->setPalette(palette);
    mLayout->addWidget(line);
    return line;
}

void FlatToolbar::addStretch(int stretch)
{
    mLayout->addStretch(stretch);
}

void FlatToolbar::addSpacing(int size)
{
    mLayout->addSpacing(size);
}
