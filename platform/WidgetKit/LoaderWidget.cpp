/*
 * Paints a busy indicator that advances one step per timer tick and wraps after a full turn. Type
 * 0 is a ring with a moving arc, any other type a circle of fading dots. The timer runs between
 * the show and hide events, so a hidden widget causes no repaints.
 */
#include "LoaderWidget.h"

#include <QPainter>
#include <QTimer>

namespace {
constexpr int kSteps = 12;
constexpr int kIntervalMs = 80;
}

LoaderWidget::LoaderWidget(int type, int size, QColor const& color, QWidget* parent)
    : QWidget(parent), m_type(type), m_color(color), m_timer(new QTimer(this))
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TranslucentBackground);
    m_timer->setInterval(kIntervalMs);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % kSteps;
        update();
    });
}

void LoaderWidget::setColor(QColor const& color)
{
    m_color = color;
    update();
}

QSize LoaderWidget::sizeHint() const
{
    return size();
}

void LoaderWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_timer->start();
}

void LoaderWidget::hideEvent(QHideEvent* event)
{
    m_timer->stop();
    QWidget::hideEvent(event);
}

void LoaderWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    const QPointF centre(width() / 2.0, height() / 2.0);
    if (m_type == 0) {
        const qreal pen = qMax<qreal>(2.0, side / 10.0);
        // Inset by the pen's width because the stroke extends half of it beyond the rectangle and
        // would be cut at the widget's edge.
        QRectF ring(centre.x() - side / 2 + pen, centre.y() - side / 2 + pen, side - 2 * pen, side - 2 * pen);
        QColor faint = m_color;
        faint.setAlphaF(0.25);
        p.setPen(QPen(faint, pen));
        p.drawEllipse(ring);
        p.setPen(QPen(m_color, pen, Qt::SolidLine, Qt::RoundCap));
        // Angles are in sixteenths of a degree and negative means clockwise: step 3 gives -1440, a
        // start at -90 degrees.
        p.drawArc(ring, -m_step * 16 * 360 / kSteps, 90 * 16);
        return;
    }
    const qreal dot = qMax<qreal>(2.0, side / 8.0);
    const qreal radius = side / 2 - dot;
    p.setPen(Qt::NoPen);
    p.translate(centre);
    for (int i = 0; i < kSteps; ++i) {
        QColor c = m_color;
        // The dot at the current step is opaque and those behind it fade, down to 0.3125 at 11
        // steps behind. Adding kSteps keeps the remainder from going negative.
        c.setAlphaF(1.0 - 0.75 * ((m_step - i + kSteps) % kSteps) / qreal(kSteps));
        p.setBrush(c);
        p.save();
        p.rotate(i * 360.0 / kSteps);
        p.drawEllipse(QPointF(0, -radius), dot / 2, dot / 2);
        p.restore();
    }
}
