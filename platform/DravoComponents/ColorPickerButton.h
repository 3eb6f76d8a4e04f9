#pragma once
// A button showing a colour swatch; a click opens the colour dialog and a confirmed choice
// becomes the button's colour. An invalid colour shows as an empty swatch.
//
//   auto* picker = new ColorPickerButton(QColor(), parent);
//   connect(picker, &ColorPickerButton::colorChanged, ...);
//
// Bound to a colour variable (synchronizeProperty), the button shows it and writes the user's
// choice into it, then emits modified(). The variable must outlive the binding (bind again, or
// to nothing, before it goes).

#include <QColor>
#include <QPushButton>

class ColorPickerButton : public QPushButton
{
    Q_OBJECT
public:
    explicit ColorPickerButton(const QColor& color, QWidget* parent = nullptr);
    // alphaEnabled: the colour dialog offers the opacity too.
    ColorPickerButton(QWidget* parent, bool alphaEnabled, const QColor& color, const QString& name);

    QColor color() const { return mColor; }
    // Emits colorChanged() when the colour differs.
    void setColor(const QColor& color);
    // Shows `color` and writes the user's choices into it; null unbinds.
    void synchronizeProperty(QColor* color);
    void synchronizeProperty(QColor& color) { synchronizeProperty(&color); }
    bool isAlphaEnabled() const { return mAlphaEnabled; }

public slots:
    // Runs the colour dialog on the current colour; true when the user confirmed a colour.
    bool chooseColor();

signals:
    void colorChanged(const QColor& color);
    // The user chose a colour (written into the bound variable first).
    void modified();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor mColor;
    QColor* mBound = nullptr;
    bool mAlphaEnabled = false;
};
