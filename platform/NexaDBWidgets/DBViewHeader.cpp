#include "DBViewHeader.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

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
    painter->drawPixmap(target, shownAt(pixmap, size, painter));
    painter->restore();
}

QPixmap DBViewHeader::shownAt(const QPixmap& pixmap, const QSize& size, const QPainter* painter)
{
    // Scaled at each paint otherwise: drawn once scaled into a transparent picture, as the
    // painter would scale it (the same pixels picked or blended, then laid over the section).
    const QTransform transform = painter->deviceTransform();
    if (pixmap.size() == size || pixmap.isNull() || size.isEmpty() || transform.type() > QTransform::TxTranslate
        || transform.dx() != qRound(transform.dx()) || transform.dy() != qRound(transform.dy())
        || painter->device()->devicePixelRatioF() != 1.0 || pixmap.devicePixelRatioF() != 1.0 || painter->opacity() != 1.0
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return pixmap;
    const QString key = QStringLiteral("nexadb_shown_%1_%2x%3_%4")
                            .arg(pixmap.cacheKey())
                            .arg(size.width())
                            .arg(size.height())
                            .arg(int(painter->renderHints()));
    QPixmap shown;
    if (QPixmapCache::find(key, &shown))
        return shown;
    shown = QPixmap(size);
    shown.fill(Qt::transparent);
    QPainter scaled(&shown);
    scaled.setRenderHints(painter->renderHints());
    scaled.drawPixmap(QRect(QPoint(0, 0), size), pixmap);
    scaled.end();
    QPixmapCache::insert(key, shown);
    return shown;
}
