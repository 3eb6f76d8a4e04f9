#include "TuileItemWidget.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const int LABEL_PIXEL_SIZE = 15;
const int MARGIN = 10;

} // namespace

TuileItemWidget::TuileItemWidget(const GridButtonDef& definition, QWidget* parent)
    : QAbstractButton(parent), mDefinition(definition), mLabelWidget(new QLabel(this))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
    layout->setSpacing(0);
    if (QWidget* face = mDefinition.widgetCustom()) {
        face->setParent(this);
        layout->addWidget(face, 1);
        face->show();
    } else {
        layout->addStretch(1);
    }
    mLabelWidget->setTextFormat(Qt::RichText);
    mLabelWidget->setWordWrap(true);
    mLabelWidget->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = mLabelWidget->palette();
    palette.setColor(QPalette::WindowText, mDefinition.secondColor());
    mLabelWidget->setPalette(palette);
    QFont font = mLabelWidget->font();
    font.setPixelSize(LABEL_PIXEL_SIZE);
    mLabelWidget->setFont(font);
    layout->addWidget(mLabelWidget, 0, Qt::AlignLeft | Qt::AlignBottom);

    setLabel(mDefinition.label());
    updateIcon(mDefinition.iconPath());
}

void TuileItemWidget::setLabel(const QString& label)
{
    mLabel = label;
    mLabelWidget->setText(label);
    mLabelWidget->setVisible(!label.isEmpty());
    setAccessibleName(label);
}

void TuileItemWidget::updateIcon(const QString& iconPath)
{
    mIconPath = iconPath;
    mIcon = iconPath.isEmpty() ? QPixmap() : QPixmap(iconPath);
    update();
}

void TuileItemWidget::setFontFamily(const QString& family)
{
    QFont font = mLabelWidget->font();
    font.setFamily(family);
    mLabelWidget->setFont(font);
}

void TuileItemWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QColor background = mDefinition.backgroundColor();
    if (isDown())
        background = background.darker(115);
    else if (mHovered && mDefinition.hoverHighlight())
        background = background.lighter(115);
    painter.fillRect(rect(), background);

    if (!mIcon.isNull()) {
        // The icon keeps its size unless it is larger than half the tile.
        const QSize room = size() / 2;
        QSize iconSize = mIcon.size();
        if (iconSize.width() > room.width() || iconSize.height() > room.height())
            iconSize.scale(room, Qt::KeepAspectRatio);
        QRect target(QPoint(0, 0), iconSize);
        target.moveCenter(rect().center());
        painter.drawPixmap(target, mIcon);
    }
}

void TuileItemWidget::enterEvent(QEvent* event)
{
    mHovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TuileItemWidget::leaveEvent(QEvent* event)
{
    mHovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}
