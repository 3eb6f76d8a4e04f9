/*
 * Turns a ButtonStyle into one Qt style sheet, with a rule for each state of the button, and keeps
 * the style for buttonStyle(). The rules select by the class name Button, which in Qt also matches
 * subclasses, so a derived button can call applyStyle() again with its own look.
 */
#include "Button.h"

#include <QIcon>

namespace {

QString cssColor(const QColor& color)
{
    // Alpha is written from 0 to 255 like the other channels: Qt::black gives rgba(0, 0, 0, 255).
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

} // namespace

Button::Button(QWidget* parent)
    : QPushButton(parent)
{
    applyStyle(mStyle);
}

Button::Button(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
    applyStyle(mStyle);
}

void Button::applyStyle(const ButtonStyle& style)
{
    mStyle = style;
    const QColor rest = style.mColorBackground;
    const QColor hover = style.mColorBackgroundHover.isValid() ? style.mColorBackgroundHover : rest;
    // Falls back in a chain: with only the hover colour set, pressing shows the hover colour; with
    // neither, the background never changes.
    const QColor pressed = style.mColorBackgroundPressed.isValid() ? style.mColorBackgroundPressed : hover;
    QString font = QStringLiteral("font-size: %1px;").arg(style.mFontPixelSize);
    if (!style.mFontFamily.isEmpty())
        font += QStringLiteral(" font-family: \"%1\";").arg(style.mFontFamily);
    // A disabled button shows it: its text faded, no hover.
    QColor faded = style.mColorText;
    // Scales the text's own alpha, so an opaque colour drops from 255 to about 89.
    faded.setAlphaF(faded.alphaF() * 0.35);
    // The last four texts go in through a single arg() call, so a percent sign in the font or the
    // extra declarations isn't taken for a placeholder. The disabled rule comes last to win over
    // hover and checked.
    setStyleSheet(QStringLiteral("Button { color: %1; background-color: %2; border: none;"
                                 " border-radius: %3px; padding: %4px %5px; %6 %7 }"
                                 " Button:hover { background-color: %8; }"
                                 " Button:pressed, Button:checked { background-color: %9; }")
                      .arg(cssColor(style.mColorText), cssColor(rest))
                      .arg(style.mBorderRadius)
                      .arg(style.mPaddingVertical)
                      .arg(style.mPaddingHorizontal)
                      .arg(font, style.mStyleSheet, cssColor(hover), cssColor(pressed))
                  + QStringLiteral(" Button:disabled { color: %1; background-color: %2; }").arg(cssColor(faded), cssColor(rest)));
    if (!style.mIconPath.isEmpty())
        setIcon(QIcon(style.mIconPath));
}

ButtonStyle Button::buttonStyle() const
{
    return mStyle;
}
