#include "DBViewHeader.h"

#include <QPainter>
#include <QPixmap>

DBViewHeader::DBViewHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent)
{
    setSectionResizeMode(QHeaderView::Fixed);
}

void DBViewHeader::setThumbnailSize(int size)
{
    mThumbnailSize = qMax(0, size);
    emit thumbnailSizeChanged(effectiveThumbnailSize());
}

int DBViewHeader::effectiveThumbnailSize() const
{
    return mThumbnailSize > 0 ? mThumbnailSize : DEFAULT_THUMBNAIL_SIZE;
}

QSize DBViewHeader::sizeHint() const
{
    if (orientation() == Qt::Vertical && minimumWidth() == maximumWidth())
        return QSize(minimumWidth(), defaultSectionSize());
    return QHeaderView::sizeHint();
}

void DBViewHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    const QVariant decoration = model() ? model()->headerData(logicalIndex, orientation(), Qt::DecorationRole) : QVariant();
    if (decoration.userType() != QMetaType::QPixmap) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    painter->save();
    painter->fillRect(rect, palette().base());
    const QPixmap pixmap = decoration.value<QPixmap>();
    const QSize size = pixmap.size().scaled(rect.size() - QSize(2, 2), Qt::KeepAspectRatio);
    const QRect target(rect.center().x() - size.width() / 2 + 1, rect.center().y() - size.height() / 2 + 1,
                       size.width(), size.height());
    painter->drawPixmap(target, pixmap);
    painter->restore();
}
