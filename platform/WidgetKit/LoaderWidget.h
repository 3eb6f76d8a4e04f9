#pragma once
#include <QColor>
#include <QWidget>

class QTimer;

// Busy indicator: a square widget animated while it is visible.
// Type 0 draws a turning arc, type 1 a ring of dots of fading colour.
class LoaderWidget : public QWidget
{
    Q_OBJECT
public:
    LoaderWidget(int type, int size, QColor const& color = QColor(Qt::darkGray), QWidget* parent = nullptr);

    int type() const { return m_type; }
    QColor color() const { return m_color; }
    void setColor(QColor const& color);
    // Current animation step, 0 to 11.
    int step() const { return m_step; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_type;
    QColor m_color;
    int m_step = 0;
    QTimer* m_timer;
};
