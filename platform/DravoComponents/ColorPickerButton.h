#pragma once
// A button showing a colour swatch; a click opens the colour dialog and a confirmed choice
// becomes the button's colour. An invalid colour shows as an empty swatch.
//
//   auto* picker = new ColorPickerButton(QColor(), parent);
//   connect(picker, &ColorPickerButton::colorChanged, ...);

#include <QColor>
#include <QPushButton>

class ColorPickerButton : public QPushButton
{
    Q_OBJECT
public:
    explicit ColorPickerButton(const QColor& color, QWidget* parent = nullptr);

    QColor color() const { return mColor; }
    // Emits colorChanged() when the colour differs.
    void setColor(const QColor& color);

public slots:
    // Runs the colour dialog on the current colour; true when the user confirmed a colour.
    bool chooseColor();

signals:
    void colorChanged(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor mColor;
};
