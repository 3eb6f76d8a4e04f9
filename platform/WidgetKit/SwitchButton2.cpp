/*
 * Draws the state of a QAbstractButton as a switch; clicks, keys and toggling stay with the base
 * class. Each repaint derives colour and knob position from isChecked() and mInverse, so the
 * inverse flag alters the drawing alone and leaves isChecked() and toggled() as they are.
 */
#include "SwitchButton2.h"

#include <QPainter>
#include <QPainterPath>

SwitchButton2::SwitchButton2(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

SwitchButton2::~SwitchButton2() = default;

void SwitchButton2::setInverseState(bool inverse)
{
    mInverse = inverse;
    update();
}

void SwitchButton2::setCheckedSilently(bool checked)
{
    // The previous blocking state is restored, so signals a caller had already blocked stay
    // blocked.
    const bool blocked = blockSignals(true);
    setChecked(checked);
    blockSignals(blocked);
    update();
}

QSize SwitchButton2::sizeHint() const
{
    return QSize(44, 22);
}

QSize SwitchButton2::minimumSizeHint() const
{
    return QSize(34, 18);
}

void SwitchButton2::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
    // Limiting the height by the width leaves the knob room to slide. At 44 by 22 the area is 42
    // by 20, the track 40 by 20 and the knob 16 wide.
    const qreal height = qMin(area.height(), area.width() / 1.6);
    const QRectF track(area.left(), area.center().y() - height / 2, qMin(area.width(), height * 2), height);
    // Unchecked with mInverse set counts as on, checked with it as off.
    const bool on = isChecked() != mInverse;
    QColor trackColor = on ? QColor(76, 175, 80) : QColor(189, 189, 189);
    if (!isEnabled())
        trackColor = trackColor.lighter(130);
    painter.setPen(Qt::NoPen);
    painter.setBrush(trackColor);
    painter.drawRoundedRect(track, height / 2, height / 2);
    const qreal knob = height - 4;
    // On, the knob stands on the right, whichever state means on.
    const qreal x = on ? track.right() - knob - 2 : track.left() + 2;
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
    if (hasFocus()) {
        painter.setPen(QPen(palette().highlight().color(), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(track.adjusted(0.5, 0.5, -0.5, -0.5), height / 2, height / 2);
    }
}
