/*
 * Paints a tile's background and icon itself and leaves label and custom face to child widgets.
 * layoutContent() positions all three; changes of label, icon, font or size go through it, and
 * paintEvent() only reads the rectangle it leaves in mIconRect. Hover and press change nothing but
 * the background colour.
 */
#include "TuileItemWidget.h"

#include <QLabel>
#include <QPainter>

namespace {

const int MARGIN = 10;
// Between the label and the icon.
const int GAP = 8;
// The least height of the room above the label for the icon to stand there.
const int ICON_MIN_ABOVE = 24;

} // namespace

TuileItemWidget::TuileItemWidget(const GridButtonDef& definition, QWidget* parent)
    : QAbstractButton(parent), mDefinition(definition), mLabelWidget(new QLabel(this))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);

    if (QWidget* face = mDefinition.widgetCustom()) {
        // Changing the parent hides a widget, so show() has to follow.
        face->setParent(this);
        face->show();
    }
    mLabelWidget->setTextFormat(Qt::RichText);
    mLabelWidget->setWordWrap(true);
    mLabelWidget->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    // Presses on the text must reach the button underneath.
    mLabelWidget->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Inside a button, a label would take the button's text colour.
    mLabelWidget->setForegroundRole(QPalette::WindowText);
    QPalette palette = mLabelWidget->palette();
    palette.setColor(QPalette::WindowText, mDefinition.secondColor());
    mLabelWidget->setPalette(palette);
    QFont font = mLabelWidget->font();
    font.setPixelSize(LABEL_PIXEL_SIZE);
    mLabelWidget->setFont(font);

    // These come after the font is set, because both lay out the tile and measure the label with
    // it.
    setLabel(mDefinition.label());
    updateIcon(mDefinition.iconPath());
}

void TuileItemWidget::setLabel(const QString& label)
{
    mLabel = label;
    mLabelWidget->setText(label);
    mLabelWidget->setVisible(!label.isEmpty());
    setAccessibleName(label);
    layoutContent();
}

void TuileItemWidget::updateIcon(const QString& iconPath)
{
    mIconPath = iconPath;
    // A file that cannot be loaded gives a null pixmap, which layout and painting treat as no
    // icon.
    mIcon = iconPath.isEmpty() ? QPixmap() : QPixmap(iconPath);
    layoutContent();
    update();
}

void TuileItemWidget::setFontFamily(const QString& family)
{
    QFont font = mLabelWidget->font();
    font.setFamily(family);
    mLabelWidget->setFont(font);
    layoutContent();
}

void TuileItemWidget::layoutContent()
{
    const QRect inner = rect().adjusted(MARGIN, MARGIN, -MARGIN, -MARGIN);
    const bool hasLabel = !mLabel.isEmpty();
    const auto labelHeight = [this, hasLabel](int width) {
        // The bounds keep a tiny tile from asking for a width below 1 and turn a negative height
        // into 0.
        return hasLabel ? qMax(0, mLabelWidget->heightForWidth(qMax(1, width))) : 0;
    };

    // The icon keeps its size, within half the tile.
    QSize icon;
    if (!mIcon.isNull()) {
        // Layout works in logical pixels: an image 96 pixels wide at ratio 2 counts as 48.
        icon = mIcon.size() / mIcon.devicePixelRatio();
        const QSize half = size() / 2;
        if (icon.width() > half.width() || icon.height() > half.height())
            icon.scale(half, Qt::KeepAspectRatio);
    }

    QWidget* face = mDefinition.widgetCustom();
    int labelWidth = inner.width();
    int height = labelHeight(labelWidth);
    const int above = inner.height() - (hasLabel ? height + GAP : 0);
    // With 74 pixels of inner height, a label 20 high leaves 46 above it and the icon stands
    // there; one 45 high leaves 21, so the icon moves beside it. A custom face rules this out, as
    // it fills the room above.
    const bool beside = icon.isValid() && !face && hasLabel && above < ICON_MIN_ABOVE;
    if (beside) {
        if (icon.height() > inner.height())
            icon.scale(QSize(icon.width(), inner.height()), Qt::KeepAspectRatio);
        labelWidth = qMax(0, inner.width() - icon.width() - GAP);
        // The narrower label may wrap onto more lines, so its height is measured again.
        height = labelHeight(labelWidth);
    }
    // QRect::bottom() is the last row inside, hence the 1. With inner rows 10 to 83 and a label 20
    // high, the label starts at 64 and the room below ends at 55, leaving the 8 rows of GAP free.
    const int labelTop = inner.bottom() + 1 - height;
    mLabelWidget->setGeometry(inner.left(), labelTop, labelWidth, height);

    const QRect room(inner.topLeft(), QPoint(inner.right(), hasLabel ? labelTop - GAP - 1 : inner.bottom()));
    if (face)
        face->setGeometry(room);

    // Cleared first, so that a tile whose icon was removed keeps no old rectangle.
    mIconRect = QRect();
    if (!icon.isValid())
        return;
    if (beside) {
        mIconRect = QRect(QPoint(inner.right() + 1 - icon.width(), 0), icon);
        mIconRect.moveTop(inner.top() + (inner.height() - icon.height()) / 2);
    } else {
        // A second reduction, for a room lower than half the tile; with no room at all the icon
        // shrinks to nothing.
        if (icon.height() > room.height())
            icon.scale(QSize(icon.width(), qMax(0, room.height())), Qt::KeepAspectRatio);
        mIconRect = QRect(QPoint(0, 0), icon);
        mIconRect.moveCenter(QPoint(rect().center().x(), room.center().y()));
    }
}

void TuileItemWidget::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    layoutContent();
}

void TuileItemWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QColor background = mDefinition.backgroundColor();
    // Pressed is tested before hover, and darkens the tile even when its definition turns hover
    // highlighting off.
    if (isDown())
        background = background.darker(115);
    else if (mHovered && mDefinition.hoverHighlight())
        background = background.lighter(115);
    painter.fillRect(rect(), background);

    // An icon shrunk to nothing leaves an invalid rectangle and is not drawn.
    if (!mIcon.isNull() && mIconRect.isValid())
        painter.drawPixmap(mIconRect, mIcon);
}

void TuileItemWidget::enterEvent(QEvent* event)
{
    mHovered = true;
    update();
    QAbstractButton::enterEvent(event);
    // Emitted last, when mHovered already holds the new state for whoever reacts.
    emit hoverChanged(true);
}

void TuileItemWidget::leaveEvent(QEvent* event)
{
    mHovered = false;
    update();
    QAbstractButton::leaveEvent(event);
    emit hoverChanged(false);
}
