/*
 * Paints a list's row header with each row's picture in place of the usual header text. The
 * picture comes from the model's decoration for the row; paintSection() fits and centres it, then
 * asks shownAt() for a copy already scaled to that size. The scaled copies sit in the
 * application-wide QPixmapCache, while a static map shared by all headers remembers their keys.
 */
#include "DBViewHeader.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

#include <unordered_map>

DBViewHeader::DBViewHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent)
{
    setSectionResizeMode(QHeaderView::Fixed);
}

void DBViewHeader::setThumbnailSize(int size)
{
    mThumbnailSize = qMax(0, size);
    // Listeners get the size in effect: setting 0 or -5 emits 48, not the value passed.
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
    // No model, no decoration or one of another type, such as an icon, falls back to the standard
    // header painting.
    if (decoration.userType() != QMetaType::QPixmap) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    painter->save();
    const QBrush& behind = palette().base();
    painter->fillRect(rect, behind);
    const QPixmap pixmap = decoration.value<QPixmap>();
    // Fits the picture with a pixel left free on each side, keeping its proportions: a 100x60
    // picture in a 52x50 section is drawn 50x30, at x 1 and y 10.
    const QSize size = pixmap.size().scaled(rect.size() - QSize(2, 2), Qt::KeepAspectRatio);
    const QRect target(rect.center().x() - size.width() / 2 + 1, rect.center().y() - size.height() / 2 + 1,
                       size.width(), size.height());
    painter->drawPixmap(target, shownAt(pixmap, size, painter, behind));
    painter->restore();
}

QPixmap DBViewHeader::shownAt(const QPixmap& pixmap, const QSize& size, const QPainter* painter, const QBrush& behind)
{
    // Scaled at each paint otherwise: drawn once scaled, as the painter would scale it (the
    // same pixels picked or blended), into a transparent picture or over the fill.
    const bool opaque = behind.style() == Qt::SolidPattern && behind.color().alpha() == 255;
    const QTransform transform = painter->deviceTransform();
    // A scaled copy matches direct drawing only on whole device pixels, unscaled and fully opaque;
    // a fractional offset would blend the pixels differently.
    if ((pixmap.size() == size && !opaque) || pixmap.isNull() || size.isEmpty() || transform.type() > QTransform::TxTranslate
        || transform.dx() != qRound(transform.dx()) || transform.dy() != qRound(transform.dy())
        || painter->device()->devicePixelRatioF() != 1.0 || pixmap.devicePixelRatioF() != 1.0 || painter->opacity() != 1.0
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return pixmap;
    // The pictures' keys in the pixmap cache (a picture replaced has a new cache key; the keys
    // are forgotten all at once beyond a few pages').
    struct Key
    {
        qint64 picture;
        QSize size;
        int hints;
        QRgb behind;
        bool operator==(const Key& other) const
        {
            return picture == other.picture && size == other.size && hints == other.hints && behind == other.behind;
        }
    };
    struct KeyHash
    {
        uint operator()(const Key& key) const
        {
            return uint(qHash(key.picture) ^ uint(key.size.width() << 16) ^ uint(key.size.height()) ^ uint(key.hints << 24) ^ key.behind);
        }
    };
    static std::unordered_map<Key, QPixmapCache::Key, KeyHash> keys;
    // The 0 for a fill that is not opaque cannot clash with an opaque colour, whose alpha is 255.
    const Key key {pixmap.cacheKey(), size, int(painter->renderHints()), opaque ? behind.color().rgba() : 0};
    QPixmap shown;
    const auto found = keys.find(key);
    // The cache may have evicted a picture whose key is still held; it is then drawn again and its
    // key replaced.
    if (found != keys.end() && QPixmapCache::find(found->second, &shown))
        return shown;
    shown = QPixmap(size);
    shown.fill(opaque ? behind.color() : QColor(Qt::transparent));
    QPainter drawn(&shown);
    drawn.setRenderHints(painter->renderHints());
    drawn.drawPixmap(QRect(QPoint(0, 0), size), pixmap);
    // Ended before the pixmap is shared with the cache, as copying one still being painted on
    // makes a deep copy.
    drawn.end();
    if (keys.size() >= 4096)
        keys.clear();
    keys[key] = QPixmapCache::insert(shown);
    return shown;
}
